// Draws the application icon: a comic speech balloon in the brand colour with a
// bold "V", an ink outline and a patch of halftone dots. Run by hand; the PNG it
// writes is committed under assets/icon/.
//
//   vantrelo_make_icon assets/icon/vantrelo-512.png
#include <cairo.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kSize = 512;
constexpr double kPi = 3.14159265358979323846;

void set_hex(cairo_t* cr, unsigned rgb, double alpha = 1.0) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha);
}

// Balloon body with its tail, as one closed outline.
void balloon_path(cairo_t* cr) {
    const double cx = 262, cy = 228, rx = 214, ry = 170;
    cairo_new_path(cr);
    // The ellipse is walked clockwise from the tail's left root round to its right
    // root; the tail then runs down to its tip and back to the left root.
    const double left_root = 118.0 * kPi / 180.0;
    const double right_root = 82.0 * kPi / 180.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, left_root, right_root + 2 * kPi);
    cairo_restore(cr);
    cairo_curve_to(cr, 250, 430, 150, 480, 70, 494);
    cairo_curve_to(cr, 130, 450, 160, 420, cx + rx * std::cos(left_root), cy + ry * std::sin(left_root));
    cairo_close_path(cr);
}

void letter_v(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 166, 122);
    cairo_line_to(cr, 226, 122);
    cairo_line_to(cr, 264, 262);
    cairo_line_to(cr, 304, 122);
    cairo_line_to(cr, 364, 122);
    cairo_line_to(cr, 294, 336);
    cairo_line_to(cr, 236, 336);
    cairo_close_path(cr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s out.png\n", argv[0]);
        return 2;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    // Drop shadow: the balloon offset down and right in ink at low alpha.
    cairo_save(cr);
    cairo_translate(cr, 10, 12);
    balloon_path(cr);
    set_hex(cr, 0x1F2328, 0.28);
    cairo_fill(cr);
    cairo_restore(cr);

    // Body: brand colour, lighter towards the top left.
    balloon_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(80, 60, 420, 420);
    cairo_pattern_add_color_stop_rgb(body, 0, 1.0, 0.55, 0.45);
    cairo_pattern_add_color_stop_rgb(body, 0.55, 0xFF / 255.0, 0x6B / 255.0, 0x57 / 255.0);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.96, 0.40, 0.32);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);

    // Halftone dots in the lower right, clipped to the balloon.
    cairo_save(cr);
    cairo_clip(cr);
    set_hex(cr, 0xB8402F, 0.55);
    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 16; ++col) {
            const double x = 250 + col * 18 + (row % 2) * 9;
            const double y = 210 + row * 16;
            const double d = std::hypot(x - 470, y - 420);
            const double r = std::fmax(0.0, 7.5 - d / 38.0);
            if (r > 0.6) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y, r, 0, 2 * kPi);
            }
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);

    // Ink outline.
    balloon_path(cr);
    set_hex(cr, 0x1F2328);
    cairo_set_line_width(cr, 18);
    cairo_stroke(cr);

    // Glossy highlight along the upper left of the body.
    cairo_save(cr);
    cairo_translate(cr, 262, 228);
    cairo_scale(cr, 178, 136);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 200 * kPi / 180, 250 * kPi / 180);
    cairo_restore(cr);
    set_hex(cr, 0xFFFFFF, 0.75);
    cairo_set_line_width(cr, 14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);

    // The "V": ink shadow, then white with an ink outline.
    cairo_save(cr);
    cairo_translate(cr, 8, 9);
    letter_v(cr);
    set_hex(cr, 0x1F2328);
    cairo_fill(cr);
    cairo_restore(cr);
    letter_v(cr);
    set_hex(cr, 0xFFFFFF);
    cairo_fill_preserve(cr);
    set_hex(cr, 0x1F2328);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);

    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[1], cairo_status_to_string(status));
        return 1;
    }
    return 0;
}
