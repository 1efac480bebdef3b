// Uploading rendered pictures as textures.
#pragma once

#include <optional>

#include "editor/host.h"
#include "vantrelo/raster.h"

namespace vantrelo {

// Gives every fully transparent texel next to a visible one the mean colour of
// its visible neighbours (alpha stays 0), so linear filtering at a transparent
// edge blends towards the picture's own colour instead of black.
void bleed_into_transparent_texels(RgbaImage& image);

// Bleeds and uploads; nothing when the host refuses the texture.
std::optional<TextureHandle> upload_picture(EditorHost& host, RgbaImage image);

}  // namespace vantrelo
