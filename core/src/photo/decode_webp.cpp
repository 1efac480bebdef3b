// WebP through libwebp. An animated file decodes to its first frame, composed
// on the animation canvas the way a viewer shows it before playing.
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <memory>

#include "photo/decoders.h"

namespace vantrelo::detail {
namespace {

std::optional<DecodedImage> decode_first_frame(std::span<const std::uint8_t> bytes) {
    // Only points at the caller's bytes, which must stay alive as long as the decoder.
    WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return std::nullopt;
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    // The deleter frees the decoder on every return below.
    std::unique_ptr<WebPAnimDecoder, decltype(&WebPAnimDecoderDelete)> decoder(
        WebPAnimDecoderNew(&data, &options), WebPAnimDecoderDelete);
    if (!decoder) return std::nullopt;
    WebPAnimInfo info;
    if (!WebPAnimDecoderGetInfo(decoder.get(), &info)) return std::nullopt;
    if (!within_decode_limits(info.canvas_width, info.canvas_height)) return std::nullopt;
    std::uint8_t* frame = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &frame, &timestamp) || !frame) return std::nullopt;
    DecodedImage image;
    image.width = info.canvas_width;
    image.height = info.canvas_height;
    image.layout = PixelLayout::Rgba8;
    // The frame belongs to the decoder and goes away with it, so the pixels are copied out before
    // returning.
    image.pixels.assign(frame, frame + std::size_t(image.width) * image.height * 4);
    return image;
}

}  // namespace

bool looks_like_webp(std::span<const std::uint8_t> bytes) {
    // The length test comes first because the second tag ends at byte 12. Bytes 4 to 7 hold the
    // RIFF size and are not compared.
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WEBP", 4) == 0;
}

std::optional<DecodedImage> decode_webp(std::span<const std::uint8_t> bytes) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return std::nullopt;
    // Reads only the header into config.input; no pixels are decoded yet.
    if (WebPGetFeatures(bytes.data(), bytes.size(), &config.input) != VP8_STATUS_OK) return std::nullopt;
    // For an animation these are the canvas size: checked before the
    // animation decoder allocates its canvas.
    const int w = config.input.width, h = config.input.height;
    if (w <= 0 || h <= 0 || !within_decode_limits(std::uint64_t(w), std::uint64_t(h))) return std::nullopt;
    if (config.input.has_animation) return decode_first_frame(bytes);

    DecodedImage image;
    image.width = std::uint32_t(w);
    image.height = std::uint32_t(h);
    // Without alpha three bytes per pixel suffice: 3,000,000 instead of 4,000,000 for 1000x1000.
    image.layout = config.input.has_alpha ? PixelLayout::Rgba8 : PixelLayout::Rgb8;
    const std::size_t stride = std::size_t(w) * channels_of(image.layout);
    image.pixels.resize(stride * std::size_t(h));

    // Must agree with the layout chosen above, since the stride and the buffer size were computed
    // from it.
    config.output.colorspace = config.input.has_alpha ? MODE_RGBA : MODE_RGB;
    // libwebp writes straight into image.pixels, so the vector must not be resized between here
    // and the end of decoding.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.pixels.data();
    config.output.u.RGBA.stride = int(stride);
    config.output.u.RGBA.size = image.pixels.size();
    config.options.use_threads = 1;
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    // Runs before the status check so that success and failure both release what the buffer owns.
    // External memory is not freed by this, so the pixels stay valid.
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) return std::nullopt;
    return image;
}

}  // namespace vantrelo::detail
