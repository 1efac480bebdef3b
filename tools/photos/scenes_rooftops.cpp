// The skyline and the rooftop: dusk sky, layered buildings, the courier.
#include <cmath>

#include "photo_kit.h"
#include "scenes.h"

namespace photos {

namespace {

// One row of buildings, filled in by position in the two scenes and read by skyline_layer. Rows
// are painted from far to near, so a nearer one hides the feet of those behind. Heights are pixels
// and y grows downward, so `top_min` is the tallest roof: with h = 1000 the near skyline row has
// tops from 440 to 700. Lower bounds come first, as the random ranges require.
struct SkylineLayer {
    double top_min, top_max;  // range of roof heights (y)
    double width_min, width_max;
    Rgb color;
    double window_lit;  // 0: no windows drawn
    double window_size;
    bool details;  // water towers, antennas, stepped tops
};

void dusk_sky(cairo_t* cr, double w, double horizon) {
    // The fourth number is a bottom y, not a height; the two agree here because the sky starts at
    // 0. Stops are fractions of that span, so the warm bands follow `horizon`.
    fill_vertical_gradient(cr, 0, 0, w, horizon,
                           {{0.0, hex(0x121735)},
                            {0.3, hex(0x2C2A5E)},
                            {0.55, hex(0x6B3F78)},
                            {0.78, hex(0xC9626A)},
                            {0.92, hex(0xF08F5C)},
                            {1.0, hex(0xF9B56E)}});
}

// Long thin clouds lit from below by the sun that has just set.
void clouds(cairo_t* cr, Rng& rng, double w, double y_min, double y_max, int count) {
    for (int i = 0; i < count; ++i) {
        const double cy = rng.uniform(y_min, y_max);
        const double cx = rng.uniform(-0.1, 1.1) * w;
        const double len = rng.uniform(0.12, 0.4) * w;
        // Runs from 0 at the top of the band to 1 at the bottom and sets how far the colour moves
        // toward orange. In a band from 120 to 550, a cloud at 335 gets 0.5. The band must not be
        // empty.
        const double t = (cy - y_min) / (y_max - y_min);
        const Rgb lit = mix(hex(0x8E5A8C), hex(0xF4A27A), t);
        for (int k = 0; k < 9; ++k) {
            cairo_save(cr);
            cairo_translate(cr, cx + rng.uniform(-0.5, 0.5) * len, cy + rng.uniform(-6, 6));
            cairo_scale(cr, len * rng.uniform(0.15, 0.35), rng.uniform(4, 11));
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            // The path survives this restore with its stretched shape, but a source colour set
            // earlier would be lost. Colouring and filling therefore come after it.
            cairo_restore(cr);
            set_source(cr, mix(lit, hex(0xFFD2A0), rng.uniform(0, 0.3)), rng.uniform(0.12, 0.3));
            cairo_fill(cr);
        }
    }
}

// Stacks legs, tank and pointed cap upward from `roof`, with `x` as the left edge and the parts
// sized as fractions of `size`. A size of 40 gives 22 for the legs, 36 for the tank and 18 for the
// cap, 76 in all. Source colour and line width stay changed on return.
void water_tower(cairo_t* cr, double x, double roof, double size, Rgb color, Rgb rim) {
    const double tank_w = size, tank_h = size * 0.9;
    const double legs = size * 0.55;
    set_source(cr, color);
    cairo_set_line_width(cr, size * 0.06);
    for (double lx : {0.12, 0.88}) {
        cairo_move_to(cr, x + tank_w * lx, roof);
        cairo_line_to(cr, x + tank_w * (lx < 0.5 ? 0.2 : 0.8), roof - legs);
    }
    cairo_move_to(cr, x + tank_w * 0.16, roof - legs * 0.5);
    cairo_line_to(cr, x + tank_w * 0.84, roof - legs * 0.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, x + tank_w * 0.08, roof - legs - tank_h, tank_w * 0.84, tank_h);
    cairo_fill(cr);
    cairo_move_to(cr, x, roof - legs - tank_h);
    cairo_line_to(cr, x + tank_w / 2, roof - legs - tank_h - size * 0.45);
    cairo_line_to(cr, x + tank_w, roof - legs - tank_h);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Hoops and the sunset catching the right edge of the staves.
    set_source(cr, rim, 0.35);
    // Distant towers need the one pixel minimum: at size 28 the factor alone gives 0.56.
    cairo_set_line_width(cr, std::max(1.0, size * 0.02));
    for (double hy : {0.2, 0.5, 0.8}) {
        cairo_move_to(cr, x + tank_w * 0.08, roof - legs - tank_h * hy);
        cairo_line_to(cr, x + tank_w * 0.92, roof - legs - tank_h * hy);
    }
    cairo_stroke(cr);
    set_source(cr, rim, 0.5);
    cairo_rectangle(cr, x + tank_w * 0.86, roof - legs - tank_h, tank_w * 0.06, tank_h);
    cairo_fill(cr);
}

// Places blocks from left to right, each running from a random top down to `h`. That is the image
// height in the skyline but a line just below the horizon in the rooftop scene, and crowns and
// antennas scale with it. `beacons` may be null; otherwise positions are appended for
// beacon_lights. An added or dropped random draw changes the blocks and layers that follow.
void skyline_layer(cairo_t* cr, Rng& rng, double w, double h, const SkylineLayer& layer, Rgb sky_near,
                   std::vector<std::pair<double, double>>* beacons) {
    // Starting off the left edge lets the frame cut through the first block. `width_min` must be
    // above 0 for the loop to be sure of advancing.
    double x = -rng.uniform(0, layer.width_max);
    while (x < w) {
        const double bw = rng.uniform(layer.width_min, layer.width_max);
        const double top = rng.uniform(layer.top_min, layer.top_max);
        const Rgb c = scale(layer.color, rng.uniform(0.85, 1.12));
        set_source(cr, c);
        cairo_rectangle(cr, x, top, bw, h - top);
        cairo_fill(cr);
        if (layer.details) {
            if (rng.chance(0.35)) {  // a stepped crown
                const double sw = bw * rng.uniform(0.4, 0.7);
                const double sh = rng.uniform(0.02, 0.06) * h;
                cairo_rectangle(cr, x + (bw - sw) / 2, top - sh, sw, sh);
                cairo_fill(cr);
                if (rng.chance(0.5)) {
                    const double ax = x + bw / 2;
                    cairo_set_line_width(cr, 2.5);
                    cairo_move_to(cr, ax, top - sh);
                    cairo_line_to(cr, ax, top - sh - rng.uniform(0.04, 0.1) * h);
                    cairo_stroke(cr);
                    if (beacons) beacons->push_back({ax, top - sh - rng.uniform(0.04, 0.1) * h});
                }
            } else if (rng.chance(0.3) && bw > 70) {
                water_tower(cr, x + rng.uniform(0.1, 0.5) * bw, top, rng.uniform(28, 46), c, hex(0xF29A5E));
            }
            // Sunset rim along the roof line.
            set_source(cr, hex(0xF5A066), 0.35);
            cairo_rectangle(cr, x, top, bw, 2);
            cairo_fill(cr);
        }
        if (layer.window_lit > 0) {
            const double cell = layer.window_size;
            // Filled by position: area, pitch, pane share, lit chance, then the two colours.
            // Margins are 0.6 of a cell at the sides and one cell under the roof, so an 11 pixel
            // cell on a block 70 wide leaves 56.8 for windows.
            WindowGrid g{x + cell * 0.6, top + cell, bw - cell * 1.2,  h - top - cell, cell,
                         cell * 1.35,    0.55,       layer.window_lit, scale(c, 0.8),  sky_near};
            draw_windows(cr, rng, g);
        }
        x += bw + (rng.chance(0.25) ? rng.uniform(4, 30) : 0);
    }
}

void birds(cairo_t* cr, Rng& rng, double cx, double cy, double spread, int count, Rgb color) {
    set_source(cr, color, 0.85);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        const double x = cx + rng.normal(spread), y = cy + rng.normal(spread * 0.35);
        const double s = rng.uniform(5, 10);
        cairo_move_to(cr, x - s, y - s * 0.3);
        // Two mirrored curves meet at the body (x, y), below the wing tips. For s = 10 the tips
        // are 10 to either side and 3 higher, with control points 6 higher to arch the wings.
        cairo_curve_to(cr, x - s * 0.5, y - s * 0.6, x - s * 0.2, y - s * 0.3, x, y);
        cairo_curve_to(cr, x + s * 0.2, y - s * 0.3, x + s * 0.5, y - s * 0.6, x + s, y - s * 0.3);
        cairo_stroke(cr);
    }
}

// Called once the building rows are done, so no nearer block hides a lamp. The bright core goes
// over its own glow.
void beacon_lights(cairo_t* cr, const std::vector<std::pair<double, double>>& beacons) {
    for (auto [bx, by] : beacons) {
        glow(cr, bx, by, 16, hex(0xFF3B30), 0.8);
        set_source(cr, hex(0xFFB0A0));
        cairo_arc(cr, bx, by, 2.5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

}  // namespace

// Paints strictly back to front, since each step covers what is under it: sky, sun, birds, three
// rows of buildings, near roofs, courier. The caller owns the returned surface and releases it
// with cairo_surface_destroy; only the drawing context is released here.
cairo_surface_t* draw_skyline(int width, int height) {
    const double w = width, h = height;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(s);
    // The fixed seed repeats the picture from run to run of one build. Reordering steps that draw
    // from `rng` changes it, even where they do not overlap on the surface.
    Rng rng(1001);
    const double horizon = h * 0.8;

    dusk_sky(cr, w, horizon + 2);
    clouds(cr, rng, w, h * 0.12, h * 0.55, 14);
    // The sun sits just above the far rooftops; its glow reaches half the sky.
    const double sun_x = w * 0.6, sun_y = h * 0.5;
    glow(cr, sun_x, sun_y, h * 0.9, hex(0xFF9A55), 0.55);
    glow(cr, sun_x, sun_y, h * 0.22, hex(0xFFD08A), 0.8);
    set_source(cr, hex(0xFFE9C0));
    cairo_arc(cr, sun_x, sun_y, h * 0.045, 0, 2 * M_PI);
    cairo_fill(cr);
    birds(cr, rng, w * 0.3, h * 0.26, 60, 7, hex(0x1A1530));

    std::vector<std::pair<double, double>> beacons;
    const Rgb haze = hex(0xE88D6A);
    skyline_layer(cr, rng, w, h, {h * 0.6, h * 0.74, 40, 110, mix(hex(0x6E4A7C), haze, 0.35), 0.18, 7, false},
                  haze, nullptr);
    skyline_layer(cr, rng, w, h, {h * 0.4, h * 0.66, 70, 170, hex(0x3C2E55), 0.26, 11, true}, hex(0x8C5A80),
                  &beacons);
    // A low band of haze where the streets glow between the blocks.
    cairo_pattern_t* band = cairo_pattern_create_linear(0, h * 0.62, 0, h * 0.86);
    // Alpha starts at 0 so the band has no visible upper edge, and peaks at 0.7 of the span, y =
    // 0.788h. Lying between the middle and near rows, it veils the first and leaves the second
    // dark.
    cairo_pattern_add_color_stop_rgba(band, 0, 0.94, 0.54, 0.36, 0);
    cairo_pattern_add_color_stop_rgba(band, 0.7, 0.94, 0.54, 0.36, 0.4);
    cairo_pattern_add_color_stop_rgba(band, 1, 0.9, 0.48, 0.33, 0.2);
    cairo_rectangle(cr, 0, h * 0.62, w, h * 0.24);
    cairo_set_source(cr, band);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    skyline_layer(cr, rng, w, h, {h * 0.44, h * 0.7, 110, 260, hex(0x1E1A33), 0.3, 15, true}, hex(0x5E4770),
                  &beacons);
    beacon_lights(cr, beacons);

    // The two rooftops of the jump, with the gap of the street between them.
    const Rgb roof = hex(0x0E0C18);
    set_source(cr, roof);
    cairo_move_to(cr, 0, h * 0.8);
    cairo_line_to(cr, w * 0.43, h * 0.82);
    cairo_line_to(cr, w * 0.43, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, w * 0.6, h * 0.86);
    cairo_line_to(cr, w, h * 0.84);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, w * 0.6, h);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The lit edges repeat the top corners of the two roofs just filled, so a changed slope must
    // be changed in both places.
    set_source(cr, hex(0xF4A26A), 0.55);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 0, h * 0.8);
    cairo_line_to(cr, w * 0.43, h * 0.82);
    cairo_move_to(cr, w * 0.6, h * 0.86);
    cairo_line_to(cr, w, h * 0.84);
    cairo_stroke(cr);
    // Roof clutter: a vent stack and a bulkhead on the near roofs.
    set_source(cr, roof);
    // The bases reach the sloping roof line or go below it, so nothing floats: the left roof is at
    // about 0.804h where the first block starts, and that block ends at 0.81h.
    cairo_rectangle(cr, w * 0.08, h * 0.72, w * 0.07, h * 0.09);
    cairo_rectangle(cr, w * 0.24, h * 0.77, w * 0.012, h * 0.05);
    cairo_rectangle(cr, w * 0.8, h * 0.75, w * 0.1, h * 0.1);
    cairo_fill(cr);
    glow(cr, w * 0.85, h * 0.79, 40, hex(0xFFC873), 0.9);
    set_source(cr, hex(0xFFD995));
    cairo_rectangle(cr, w * 0.835, h * 0.775, w * 0.03, h * 0.03);
    cairo_fill(cr);

    // The courier in mid-leap across the gap, against the sun.
    draw_courier(cr, w * 0.52, h * 0.6, h * 0.15, -0.25, hex(0x0A0812), true);
    // Motion streaks behind the jump.
    set_source(cr, hex(0xFFE2B0), 0.35);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 5; ++i) {
        const double y = h * (0.6 + i * 0.018);
        cairo_move_to(cr, w * (0.36 + i * 0.01), y);
        cairo_line_to(cr, w * 0.47, y - h * 0.01);
    }
    cairo_stroke(cr);

    cairo_destroy(cr);
    return s;
}

// Works back to front like draw_skyline, and the caller owns the result in the same way. Sky and
// buildings end near 0.47h, where the wall from 0.455h to 0.52h hides their lower edge; the deck
// continues from the wall's foot. These heights have to move together.
cairo_surface_t* draw_rooftop(int width, int height) {
    const double w = width, h = height;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(s);
    Rng rng(2002);
    const double horizon = h * 0.47;

    dusk_sky(cr, w, horizon);
    clouds(cr, rng, w, h * 0.06, h * 0.34, 10);
    glow(cr, w * 0.3, horizon, w * 0.8, hex(0xFF9A55), 0.45);
    std::vector<std::pair<double, double>> beacons;
    skyline_layer(cr, rng, w, horizon + 4, {h * 0.36, h * 0.44, 40, 110, hex(0x5E4272), 0.2, 7, false},
                  hex(0xE08A6A), nullptr);
    skyline_layer(cr, rng, w, horizon + 4, {h * 0.28, h * 0.42, 70, 160, hex(0x2A2140), 0.32, 10, true},
                  hex(0x7A5580), &beacons);
    beacon_lights(cr, beacons);

    // Parapet: a brick wall with a concrete coping that catches the last light.
    const double wall_top = h * 0.455, wall_bottom = h * 0.52;
    draw_bricks(cr, rng, 0, wall_top, w, wall_bottom - wall_top, 46, 15, hex(0x5A3A38), hex(0x3A2C30));
    set_source(cr, hex(0x8A7A80));
    cairo_rectangle(cr, 0, wall_top - 12, w, 14);
    cairo_fill(cr);
    set_source(cr, hex(0xF6B27A), 0.6);
    cairo_rectangle(cr, 0, wall_top - 12, w, 3);
    cairo_fill(cr);

    // The roof deck in perspective: tar, seams running to the vanishing point, gravel.
    const double vx = w * 0.52, vy = h * 0.4;
    fill_vertical_gradient(cr, 0, wall_bottom, w, h,
                           {{0, hex(0x4A3E4C)}, {0.5, hex(0x332B38)}, {1, hex(0x211C27)}});
    set_source(cr, hex(0x1A151F), 0.6);
    cairo_set_line_width(cr, 3);
    for (int i = -8; i <= 8; ++i) {
        const double bx = vx + i * w * 0.22;
        // How far down from the vanishing point to the bottom edge the wall stands: (0.52 - 0.4) /
        // (1 - 0.4) = 0.2. A seam 0.44w off centre at the bottom thus starts 0.088w off centre at
        // the wall, which makes the seams converge.
        const double t = (wall_bottom - vy) / (h - vy);
        cairo_move_to(cr, vx + (bx - vx) * t, wall_bottom);
        cairo_line_to(cr, bx, h);
    }
    cairo_stroke(cr);
    for (int i = 0; i < 26000; ++i) {
        // A power below 1 moves stones toward the viewer: 0.5 becomes about 0.57. `depth` is 0.2
        // at the wall and 1 at the bottom, so stones grow from 2.1 by 1.4 pixels to 4.5 by 3.
        const double y = wall_bottom + (h - wall_bottom) * std::pow(rng.uniform(0, 1), 0.8);
        const double depth = (y - vy) / (h - vy);
        const double x = rng.uniform(0, w);
        set_source(cr, rng.chance(0.5) ? hex(0x6A5C66) : hex(0x15111A), rng.uniform(0.3, 0.7));
        cairo_rectangle(cr, x, y, 1.5 + depth * 3, 1 + depth * 2);
        cairo_fill(cr);
    }
    // A puddle holding the sky.
    cairo_save(cr);
    cairo_translate(cr, w * 0.42, h * 0.8);
    cairo_scale(cr, w * 0.22, h * 0.035);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    // The ellipse path is still current after the scaling is undone. This second save encloses the
    // clip made from it, so that the clip can be lifted after the gravel.
    cairo_save(cr);
    cairo_clip(cr);
    // The gradient ends and the gravel ranges below are the ellipse's own bounds, 0.765h to 0.835h
    // and 0.2w to 0.64w. The clip cuts off stones that land in the corners.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, h * 0.765, 0, h * 0.835);
    cairo_pattern_add_color_stop_rgba(sky, 0, 0.95, 0.6, 0.4, 0.55);
    cairo_pattern_add_color_stop_rgba(sky, 1, 0.3, 0.22, 0.42, 0.35);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // Gravel breaking through the thin water.
    for (int i = 0; i < 1800; ++i) {
        set_source(cr, hex(0x2A2230), rng.uniform(0.2, 0.6));
        cairo_rectangle(cr, w * rng.uniform(0.2, 0.64), h * rng.uniform(0.765, 0.835), 4, 2.5);
        cairo_fill(cr);
    }
    cairo_restore(cr);

    // Water tower on the left, silhouetted.
    water_tower(cr, w * 0.04, h * 0.62, w * 0.26, hex(0x1A1422), hex(0xF4A26A));
    // Stair bulkhead on the right with a door and a bare bulb.
    const Rgb block = hex(0x2B2330);
    set_source(cr, block);
    cairo_rectangle(cr, w * 0.68, h * 0.36, w * 0.34, h * 0.31);
    cairo_fill(cr);
    draw_bricks(cr, rng, w * 0.68, h * 0.37, w * 0.34, h * 0.3, 40, 14, hex(0x4A3236), hex(0x2A2028));
    set_source(cr, hex(0x1A1418));
    cairo_rectangle(cr, w * 0.74, h * 0.47, w * 0.14, h * 0.2);
    cairo_fill(cr);
    set_source(cr, hex(0xFFB35C), 0.85);
    cairo_rectangle(cr, w * 0.872, h * 0.472, w * 0.008, h * 0.198);  // light through the door gap
    cairo_fill(cr);
    glow(cr, w * 0.81, h * 0.445, w * 0.28, hex(0xFFB766), 0.55);
    set_source(cr, hex(0xFFF4D8));
    cairo_arc(cr, w * 0.81, h * 0.445, 9, 0, 2 * M_PI);
    cairo_fill(cr);
    // Its pool of light on the deck.
    cairo_save(cr);
    cairo_translate(cr, w * 0.8, h * 0.7);
    cairo_scale(cr, w * 0.3, h * 0.06);
    // A unit circle under the same scaling as the path, so both flatten into one ellipse. The fill
    // must come before the restore, which would drop this source.
    cairo_pattern_t* pool = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(pool, 0, 1, 0.72, 0.4, 0.45);
    cairo_pattern_add_color_stop_rgba(pool, 1, 1, 0.72, 0.4, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_set_source(cr, pool);
    cairo_fill(cr);
    cairo_pattern_destroy(pool);
    cairo_restore(cr);

    // Air-conditioning units with fan grilles.
    for (int i = 0; i < 2; ++i) {
        const double ax = w * (0.34 + i * 0.17), ay = h * (0.56 + i * 0.02), aw = w * 0.13, ah = h * 0.06;
        set_source(cr, hex(0x5C5866));
        cairo_rectangle(cr, ax, ay, aw, ah);
        cairo_fill(cr);
        set_source(cr, hex(0x7E7A88));
        cairo_rectangle(cr, ax, ay, aw, ah * 0.18);
        cairo_fill(cr);
        set_source(cr, hex(0x25222C));
        cairo_arc(cr, ax + aw / 2, ay + ah * 0.6, ah * 0.32, 0, 2 * M_PI);
        cairo_fill(cr);
    }

    // String lights from the tower to the bulkhead.
    const double x0 = w * 0.2, y0 = h * 0.37, x1 = w * 0.7, y1 = h * 0.4;
    set_source(cr, hex(0x100C14));
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, w * 0.35, h * 0.45, w * 0.55, h * 0.46, x1, y1);
    cairo_stroke(cr);
    for (int i = 1; i < 14; ++i) {
        // Evaluates the wire's cubic curve at even steps, leaving out both ends. The control
        // points must match the cairo_curve_to above, or the bulbs leave the wire. At i = 7, t =
        // 0.5 gives (0.45w, 0.4375h), and the bulb hangs 8 pixels lower.
        const double t = i / 14.0, u = 1 - t;
        const double bx =
            u * u * u * x0 + 3 * u * u * t * w * 0.35 + 3 * u * t * t * w * 0.55 + t * t * t * x1;
        const double by =
            u * u * u * y0 + 3 * u * u * t * h * 0.45 + 3 * u * t * t * h * 0.46 + t * t * t * y1;
        glow(cr, bx, by + 8, 30, hex(0xFFC470), 0.6);
        set_source(cr, hex(0xFFF0C8));
        cairo_arc(cr, bx, by + 8, 5, 0, 2 * M_PI);
        cairo_fill(cr);
    }

    // The courier sprinting along the parapet toward the next roof.
    draw_courier(cr, w * 0.46, h * 0.47, h * 0.1, -0.18, hex(0x0C0A12), false);

    cairo_destroy(cr);
    return s;
}

}  // namespace photos
