// Checks made before librsvg sees a document, for what it is known to get
// wrong on small hostile files: entity expansion, huge element counts,
// convolution kernels and turbulence octaves beyond any real drawing, enormous
// font sizes and embedded images that declare more pixels than the library's
// decoders accept. What slips through is still bounded by the worker process's
// memory and time limits; this only spares the restart or the wait.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

namespace vantrelo::svg_worker {

inline constexpr std::uint64_t kMaxEntityExpansion = std::uint64_t(4) << 20;  // bytes of replacement text
inline constexpr std::uint64_t kMaxElements = 300'000;
inline constexpr std::uint32_t kMaxConvolveOrder = 16;
inline constexpr std::uint32_t kMaxTurbulenceOctaves = 16;
inline constexpr double kMaxFontSizePx = 100'000.0;
inline constexpr std::uint64_t kMaxEmbeddedImagePixels = 120'000'000;
inline constexpr int kMaxEmbeddedSvgDepth = 3;

// Nothing when the document may be drawn, else why not.
std::expected<void, std::string> screen_svg(std::span<const std::uint8_t> bytes);

}  // namespace vantrelo::svg_worker
