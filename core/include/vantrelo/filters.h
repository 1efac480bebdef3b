// The seventeen photo filters, blended with the unfiltered photo by an intensity.
#pragma once

#include "vantrelo/model.h"
#include "vantrelo/raster.h"

namespace vantrelo {

// Returns a new image of the same size: each colour channel moves towards the
// filter's target by clamp(intensity, 0, 1); alpha is never changed. None, or
// an intensity of 0.001 or less, gives an unchanged copy.
RgbaImage apply_photo_filter(const RgbaImage& image, ImageFilter filter, float intensity);

}  // namespace vantrelo
