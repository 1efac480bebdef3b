// The stamps of cached textures: FNV-1a 64 over a text made from what the
// picture depends on. Photo bytes are never hashed: photo and artwork entries
// are tied to the shared byte buffer itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vantrelo/model.h"
#include "vantrelo/photo.h"

namespace vantrelo {

std::uint64_t fnv1a64(std::string_view bytes);

// "#FFFDF9:#ED302D:Some(Halftone):612:792"
std::string background_key_text(const ComicPage& page);
// Eleven photo settings joined by ":", e.g. "None:100:false:18:0:100:100:0:0:false:false".
std::string photo_key_text(const PhotoAdjustments& adjustments);

// The key text's hash xor the length of the element's compact JSON.
std::uint64_t photo_stamp(const ComicElement& element);
// The hash of the element's compact JSON, its origin left out (the preview
// does not depend on it), xor the length of its bytes.
std::uint64_t artwork_stamp(const ComicElement& element);

// Whether the page's background is a texture (a gradient or a texture other than none).
bool page_needs_background_texture(const ComicPage& page);
// Whether the canvas shows the element through a rendered preview.
bool element_needs_preview(const ComicElement& element);

// Pixels per page unit of an element preview: 1.5, lowered so that the preview
// with its 180-unit margins stays within 4096 pixels a side and 16 MP.
inline constexpr float kPreviewZoom = 1.5f;
inline constexpr float kPreviewMargin = 180.0f;
float preview_scale(const CanvasSize& size);

}  // namespace vantrelo
