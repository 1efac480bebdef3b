// Checked numeric helpers shared by every renderer: saturating conversions,
// rounding halves away from zero, NaN-ignoring min and max.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace vantrelo {

inline constexpr float kPiF = 3.14159265f;
inline constexpr float kTwoPiF = 6.2831855f;
inline constexpr double kPi = 3.14159265358979323846;

// Round half away from zero (std::round does exactly this).
inline float round_half_away(float v) {
    return std::round(v);
}
inline double round_half_away(double v) {
    return std::round(v);
}

// Float to u8 with saturation and truncation; NaN gives 0.
inline std::uint8_t sat_u8(float v) {
    if (!(v > 0.0f)) return 0;  // NaN and negatives
    if (v >= 255.0f) return 255;
    return static_cast<std::uint8_t>(v);
}

// Float to u32 with saturation and truncation; NaN gives 0.
inline std::uint32_t sat_u32(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 4294967296.0f) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(v);
}
inline std::uint32_t sat_u32(double v) {
    if (!(v > 0.0)) return 0;
    if (v >= 4294967295.0) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(v);
}
inline std::int32_t sat_i32(float v) {
    if (std::isnan(v)) return 0;
    if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    if (v >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

// min / max that return the other operand when one is NaN.
inline float nan_min(float a, float b) {
    return std::fmin(a, b);
}
inline float nan_max(float a, float b) {
    return std::fmax(a, b);
}
inline double nan_min(double a, double b) {
    return std::fmin(a, b);
}
inline double nan_max(double a, double b) {
    return std::fmax(a, b);
}

// Clamp to [lo, hi] that maps NaN to lo, so a NaN opacity or coverage paints nothing.
inline float clampf(float v, float lo, float hi) {
    return v > lo ? (v < hi ? v : hi) : lo;
}
inline double clampd(double v, double lo, double hi) {
    return v > lo ? (v < hi ? v : hi) : lo;
}

// Sum of unsigned sizes that saturates instead of wrapping.
inline std::uint64_t sat_add(std::uint64_t a, std::uint64_t b) {
    std::uint64_t s = a + b;
    return s < a ? std::numeric_limits<std::uint64_t>::max() : s;
}
inline std::uint64_t sat_mul(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a)
        return std::numeric_limits<std::uint64_t>::max();
    return a * b;
}

}  // namespace vantrelo
