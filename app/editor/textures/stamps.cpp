/*
 * Turns pages and elements into 64-bit stamps that tell whether a cached picture still matches its
 * content, and decides which of them need a rendered texture and at what scale. The stamps hash a
 * text of settings or the element's JSON; photo bytes enter by their length alone, so a caller
 * must also compare the buffers. The functions share no state and leave their arguments unchanged.
 */
#include "editor/textures/stamps.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "vantrelo/json.h"
#include "vantrelo/numeric.h"

namespace vantrelo {

namespace {

const char* filter_debug_name(ImageFilter f) {
    static const char* const names[] = {"None",        "Comic",    "Noir",      "Process", "Posterize",
                                        "LineArt",     "Halftone", "DotScreen", "Sepia",   "Chrome",
                                        "Instant",     "Tonal",    "Bloom",     "Gloom",   "Pixellate",
                                        "Crystallize", "EdgeWork", "Vignette"};
    const auto i = std::size_t(f);
    // A value past the table reads as "None", so it shares its key text with the real None.
    return i < std::size(names) ? names[i] : "None";
}

std::string texture_debug_name(const std::optional<PageTexture>& t) {
    if (!t) return "None";
    static const char* const names[] = {"None", "Newsprint", "Grunge", "Halftone", "RadialSwirl"};
    const auto i = std::size_t(*t);
    return fmt::format("Some({})", i < std::size(names) ? names[i] : "None");
}

const char* flag(bool b) {
    return b ? "true" : "false";
}

// Settings enter the key in hundredths, so 0.25 gives 25 and much finer changes may leave the text
// the same.
std::int32_t percent(float v) {
    return sat_i32(v * 100.0f);
}

}  // namespace

std::uint64_t fnv1a64(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        // The cast keeps a negative char from being sign-extended, which would flip the upper 56
        // bits of the hash as well.
        h ^= std::uint8_t(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string background_key_text(const ComicPage& page) {
    return fmt::format("{}:{}:{}:{}:{}", page.backgroundHex, page.backgroundGradientEndHex.value_or(""),
                       texture_debug_name(page.texture), sat_i32(float(page.width)),
                       sat_i32(float(page.height)));
}

std::string photo_key_text(const PhotoAdjustments& a) {
    return fmt::format("{}:{}:{}:{}:{}:{}:{}:{}:{}:{}:{}", filter_debug_name(a.filter),
                       percent(a.filter_intensity), flag(a.instant_alpha), percent(a.instant_alpha_tolerance),
                       percent(a.exposure), percent(a.contrast), percent(a.saturation), percent(a.warmth),
                       a.quarter_turns, flag(a.flip_horizontal), flag(a.flip_vertical));
}

std::uint64_t photo_stamp(const ComicElement& element) {
    // The JSON's length makes the stamp change with some edits that the photo settings don't
    // cover.
    return fnv1a64(photo_key_text(photo_adjustments_from_element(element))) ^
           std::uint64_t(write_comic_element_json(element).size());
}

std::uint64_t artwork_stamp(const ComicElement& element) {
    const std::uint64_t bytes = element.imageBytes ? element.imageBytes->size() : 0;
    // The preview draws the element at its margin, wherever it stands on the
    // page: moving it must not render it again (a drag would every frame).
    ComicElement placed = element;
    placed.frame.origin = {0, 0};
    // Only the copy loses its photo, which keeps the bytes out of the JSON; their length was read
    // above.
    placed.imageBytes.reset();
    return fnv1a64(write_comic_element_json(placed)) ^ bytes;
}

bool page_needs_background_texture(const ComicPage& page) {
    return page.backgroundGradientEndHex.has_value() || (page.texture && *page.texture != PageTexture::None);
}

bool element_needs_preview(const ComicElement& e) {
    switch (e.kind) {
        case ElementKind::Balloon:
        case ElementKind::Caption:
        case ElementKind::Lettering:
            return true;
        case ElementKind::Panel:
            // A panel with none of these features goes without a preview, though its photo can
            // still have a texture.
            return e.freeformPoints.has_value() || (e.fillPattern && *e.fillPattern != FillPattern::None) ||
                   (e.artwork && (e.artwork->shadow || e.artwork->gradientEndHex.has_value()));
        case ElementKind::Image:
        case ElementKind::Sticker:
            return false;
    }
    return false;
}

float preview_scale(const CanvasSize& size) {
    // Page units of the whole preview; a negative or broken size counts as none.
    const double w = std::max(std::isfinite(size.width) ? size.width : 0.0, 0.0) + 2.0 * kPreviewMargin;
    // The margins make each side at least 360 units, so the divisions below never meet zero. An
    // element of 3640 x 640 becomes 4000 x 1000: 4096 / 4000 = 1.024 is the smallest limit, and
    // with the 0.999 the long side comes to about 4092 pixels.
    const double h = std::max(std::isfinite(size.height) ? size.height : 0.0, 0.0) + 2.0 * kPreviewMargin;
    constexpr double kMaxSide = 4096.0, kMaxPixels = 16.0 * 1024 * 1024;
    const double s =
        std::min({double(kPreviewZoom), kMaxSide / w, kMaxSide / h, std::sqrt(kMaxPixels / (w * h))});
    // A lowered scale keeps a little room, so the rounding of the sides stays within the limits.
    return s < kPreviewZoom ? float(s * 0.999) : kPreviewZoom;
}

}  // namespace vantrelo
