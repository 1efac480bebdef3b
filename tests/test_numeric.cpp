/*
 * Pins the numeric helpers at the edges of their ranges, using tables of inputs and wanted
 * results. Out-of-range values stick at the nearest limit, and NaN becomes zero or the low bound,
 * except in rounding, which passes it on. Several tables are run through both the float and the
 * double overloads.
 */
#include "vantrelo/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrelo {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

TEST(Numeric, SaturatingConversions) {
    struct Case {
        float v;
        std::uint8_t u8;
        std::uint32_t u32;
        std::int32_t i32;
    };
    const Case cases[] = {
        {kNaN, 0, 0, 0},
        {-kInf, 0, 0, std::numeric_limits<std::int32_t>::min()},
        {-0.7f, 0, 0, 0},
        {0.0f, 0, 0, 0},
        {0.999f, 0, 0, 0},  // truncation, not rounding
        {254.99f, 254, 254, 254},
        {255.0f, 255, 255, 255},
        {255.5f, 255, 255, 255},
        {1e6f, 255, 1000000, 1000000},
        {4294967040.0f, 255, 4294967040u,
         std::numeric_limits<std::int32_t>::max()},  // largest float below 2^32
        {4294967296.0f, 255, std::numeric_limits<std::uint32_t>::max(),
         std::numeric_limits<std::int32_t>::max()},
        {-3e9f, 0, 0, std::numeric_limits<std::int32_t>::min()},
        {kInf, 255, std::numeric_limits<std::uint32_t>::max(), std::numeric_limits<std::int32_t>::max()},
    };
    // Widening a float to double is exact, so the double overload must agree with the same column.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(sat_u8(c.v), c.u8);
        EXPECT_EQ(sat_u32(c.v), c.u32);
        EXPECT_EQ(sat_u32(double(c.v)), c.u32);
        EXPECT_EQ(sat_i32(c.v), c.i32);
    }
    // These need double: floats just below 2^32 are 256 apart and can't hold such values.
    EXPECT_EQ(sat_u32(4294967295.5), std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(sat_u32(4294967294.9), 4294967294u);
}

TEST(Numeric, RoundsHalvesAwayFromZero) {
    struct Case {
        float v, rounded;
    };
    // 0.49999997f is the float just below one half; adding 0.5 to it in float gives 1, so a
    // floor(v + 0.5) approach would fail. 8388607.5f is the largest float with a fraction.
    const Case cases[] = {{0.5f, 1},    {-0.5f, -1},          {1.5f, 2},         {2.5f, 3},
                          {-2.5f, -3},  {0.49999997f, 0},     {-0.49999997f, 0}, {2.4999998f, 2},
                          {1e9f, 1e9f}, {8388607.5f, 8388608}};
    for (const Case& c : cases) {
        EXPECT_EQ(round_half_away(c.v), c.rounded) << c.v;
        EXPECT_EQ(round_half_away(double(c.v)), double(c.rounded)) << c.v;
    }
    // NaN is unequal to itself, so EXPECT_EQ can't be used.
    EXPECT_TRUE(std::isnan(round_half_away(kNaN)));
}

TEST(Numeric, MinMaxAndClampIgnoreNaN) {
    // Both argument orders are tried, because a plain comparison with NaN is false and would
    // favour one side.
    EXPECT_EQ(nan_min(kNaN, 3.0f), 3.0f);
    EXPECT_EQ(nan_min(3.0f, kNaN), 3.0f);
    EXPECT_EQ(nan_max(kNaN, -2.0f), -2.0f);
    EXPECT_EQ(nan_max(double(kNaN), 4.0), 4.0);
    EXPECT_EQ(nan_min(-1.0f, 2.0f), -1.0f);

    struct Case {
        float v, clamped;
    };
    // NaN goes to the low end: a NaN opacity or alpha paints nothing.
    const Case cases[] = {{kNaN, 0}, {-kInf, 0}, {-1, 0}, {0.25f, 0.25f}, {1, 1}, {7, 1}, {kInf, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(clampf(c.v, 0.0f, 1.0f), c.clamped) << c.v;
        EXPECT_EQ(clampd(double(c.v), 0.0, 1.0), double(c.clamped)) << c.v;
    }
}

TEST(Numeric, SaturatingSizes) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(sat_add(2, 3), 5u);
    // Wrapping arithmetic would give 3 here.
    EXPECT_EQ(sat_add(kMax - 1, 5), kMax);
    // The arguments are 32-bit but the product is 2^40, so it must be formed in 64 bits.
    EXPECT_EQ(sat_mul(1u << 20, 1u << 20), std::uint64_t(1) << 40);
    EXPECT_EQ(sat_mul(std::uint64_t(1) << 40, std::uint64_t(1) << 40), kMax);
    EXPECT_EQ(sat_mul(0, kMax), 0u);
}

}  // namespace
}  // namespace vantrelo
