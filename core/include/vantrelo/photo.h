// Photos: decoding element bytes (PNG, JPEG, WebP, BMP, SVG) into pixels and
// the photo pipeline (turns, mirroring, instant alpha, tone, filter).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "vantrelo/model.h"
#include "vantrelo/raster.h"

namespace vantrelo {

// The channel layout a decoder produced; 8 bits per channel, rows packed.
enum class PixelLayout : std::uint8_t { Gray8, GrayAlpha8, Rgb8, Rgba8 };

inline constexpr std::uint32_t channels_of(PixelLayout layout) {
    switch (layout) {
        case PixelLayout::Gray8:
            return 1;
        case PixelLayout::GrayAlpha8:
            return 2;
        case PixelLayout::Rgb8:
            return 3;
        case PixelLayout::Rgba8:
            return 4;
    }
    return 4;
}

// An image as the decoder produced it. SVG renders are always straight Rgba8.
struct DecodedImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    PixelLayout layout = PixelLayout::Rgba8;
    std::vector<std::uint8_t> pixels;  // width * height * channels_of(layout) bytes

    bool empty() const { return width == 0 || height == 0; }
    bool operator==(const DecodedImage&) const = default;
};

// Limits that keep hostile files (decompression bombs) harmless: such input
// simply does not decode.
inline constexpr std::uint32_t kMaxDecodedSide = 32767;
inline constexpr std::uint64_t kMaxDecodedPixels = 120'000'000;
inline constexpr std::uint64_t kMaxEncodedBytes = std::uint64_t(512) << 20;
inline constexpr std::uint32_t kMaxSvgBoxSide = 8192;

// The photo settings of one element with defaults filled in.
struct PhotoAdjustments {
    float filter_intensity = 1.0f;
    float instant_alpha_tolerance = 0.18f;
    float exposure = 0.0f;
    float contrast = 1.0f;
    float saturation = 1.0f;
    float warmth = 0.0f;
    std::int32_t quarter_turns = 0;
    ImageFilter filter = ImageFilter::None;
    bool instant_alpha = false;
    bool flip_horizontal = false;
    bool flip_vertical = false;

    bool operator==(const PhotoAdjustments&) const = default;
};

// Fills the adjustments from the element's optional photo fields (narrowed to float).
PhotoAdjustments photo_adjustments_from_element(const ComicElement& element);

// SVG text is rendered into the box (used only for SVG); anything else goes to
// the raster decoders. Nothing for bytes that do not decode.
std::optional<DecodedImage> decode_image_bytes(std::span<const std::uint8_t> bytes, std::uint32_t box_width,
                                               std::uint32_t box_height);

// Renders SVG bytes fitted into the box (each side raised to 16, capped at
// 8192), aspect kept, at 96 DPI. Never reads a file or URL: only data: images
// draw. The drawing happens in a worker process: a document that crashes it,
// runs past 5 s or is refused as hostile gives nothing, as one that does not
// parse. Safe to call from several threads at once.
std::optional<RgbaImage> render_svg_to_rgba(std::span<const std::uint8_t> bytes, std::uint32_t box_width,
                                            std::uint32_t box_height);

// The standard conversion to straight 8-bit RGBA (grey repeats, missing alpha is 255).
RgbaImage to_rgba_image(const DecodedImage& image);

// Area-averaging reduction to fit max_width x max_height, in the image's own
// layout; sides round half away and stay at least 1. Smaller images are returned as they are.
DecodedImage shrink_to_fit(const DecodedImage& image, std::uint32_t max_width, std::uint32_t max_height);

// Turns, mirroring, instant alpha, tone and filter, in that order. Never fails;
// an empty image passes through. The input is not changed.
RgbaImage process_element_photo(const DecodedImage& image, const PhotoAdjustments& adjustments);

// 0.299 R + 0.587 G + 0.114 B of the pixel at (x, y) clamped into the image,
// which must not be empty.
float pixel_luma(const RgbaImage& image, std::int32_t x, std::int32_t y);

// Sobel edge strength on luma with the border repeated: 0 on flat areas, up to about 1442.
float sobel_magnitude(const RgbaImage& image, std::uint32_t x, std::uint32_t y);

}  // namespace vantrelo
