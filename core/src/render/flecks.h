// Small anti-aliased discs painted straight into a raster's pixels. The page
// textures scatter up to 18000 of them; one cairo fill each costs far more
// than the disc itself.
#pragma once

#include <cstdint>
#include <vector>

#include "vantrelo/model.h"
#include "vantrelo/raster.h"

namespace vantrelo::render_detail {

class DiscPainter {
  public:
    // Holds the raster's pixels until destroyed; draw nothing else into it meanwhile.
    explicit DiscPainter(Pixmap& pixmap);
    ~DiscPainter();
    DiscPainter(const DiscPainter&) = delete;
    DiscPainter& operator=(const DiscPainter&) = delete;

    // A disc of radius r about (cx, cy) in pixels, source-over in the colour's
    // red, green and blue at `alpha` times its coverage of each pixel.
    // Non-finite or non-positive sizes and discs off the raster draw nothing.
    void fill(float cx, float cy, float r, RgbaColor colour, std::uint8_t alpha);

  private:
    Pixmap& pixmap_;
    std::uint8_t* data_ = nullptr;
    std::size_t stride_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<float> coverage_;  // one row of the disc's box
    std::vector<int> runs_;        // whole-pixel runs of that row, as differences
};

}  // namespace vantrelo::render_detail
