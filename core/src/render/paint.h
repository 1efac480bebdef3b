// Guarded cairo drawing. cairo errors are sticky: once a context has failed it
// draws nothing more, so every value cairo may reject is checked here before
// the call, and marks that cannot reach the raster never get to cairo at all.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <span>

#include "vantrelo/model.h"
#include "vantrelo/path.h"
#include "vantrelo/raster.h"

namespace vantrelo::paint {

// One cairo context over a raster, for one element or one page step.
class Context {
  public:
    explicit Context(Pixmap& pixmap);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    cairo_t* cr() const { return cr_; }
    bool ok() const { return cr_ && cairo_status(cr_) == CAIRO_STATUS_SUCCESS; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    cairo_t* cr_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// Sets the transform; false (and nothing set) when it is not finite or not invertible.
bool set_transform(cairo_t* cr, const Affine& t);

// Red, green and blue of `colour` with the given alpha byte.
void set_colour(cairo_t* cr, RgbaColor colour, std::uint8_t alpha);

// Alpha byte of a mark: base alpha times a factor, clamped to 0..255 and truncated.
std::uint8_t scaled_alpha(float base_alpha, float factor);

// Largest factor by which `t` can stretch a length.
float max_stretch(const Affine& t);

// True when the path, once transformed and grown by `grow` pixels on every
// side, touches the raster, and all its coordinates are finite and small
// enough for cairo's fixed-point rasteriser.
bool mark_visible(const Path& path, const Affine& t, float grow, int width, int height);

// A solid fill (non-zero winding, anti-aliased, source-over).
void fill_path(const Context& ctx, const Path& path, RgbaColor colour, std::uint8_t alpha, const Affine& t);

// A fill with a two-stop linear gradient from p0 to p1 (path units), padded
// beyond the ends. False, with nothing drawn, when the gradient cannot be made
// (coincident or non-finite end points): callers then use a solid paint.
bool fill_linear_gradient(const Context& ctx, const Path& path, PointF p0, PointF p1, RgbaColor c0,
                          std::uint8_t a0, RgbaColor c1, std::uint8_t a1, const Affine& t);

struct StrokeOptions {
    float width = 1;
    cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
    cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
    float miter_limit = 4;
    std::span<const float> dashes;  // empty: solid; an unusable list is drawn solid
};

void stroke_path(const Context& ctx, const Path& path, RgbaColor colour, std::uint8_t alpha, const Affine& t,
                 const StrokeOptions& pen);

// Whether a path holds a contour long enough for the slow paths of cairo's
// rasteriser, which it then meets only a piece at a time or through masks.
bool is_long_path(const Path& path);

// Paints `colour` at `alpha` where the coverage that `draw_coverage` draws
// (opaque marks through `ctx`) lies inside `outline` under `t`. For long
// outlines, in place of a clip: cairo intersects a clip with every mark
// exactly, which for a contour of thousands of crossing edges takes minutes;
// here the two coverages are multiplied instead.
void paint_inside_path(const Context& ctx, const Path& outline, const Affine& t, RgbaColor colour,
                       std::uint8_t alpha, const std::function<void()>& draw_coverage);

// Intersects the current clip with the inside of `path` under `t`; false when
// it cannot be used, the clip then being left as it was.
bool clip_to_path(cairo_t* cr, const Path& path, const Affine& t);

}  // namespace vantrelo::paint
