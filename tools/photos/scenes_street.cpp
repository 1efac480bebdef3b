// The street seen from a roof's edge and the lit doorway at the end of the run.
#include <cmath>

#include "photo_kit.h"
#include "scenes.h"

namespace photos {

namespace {

// Adds an ellipse to the current path and leaves painting to the caller. The scaling is undone
// before returning, so a later stroke keeps an even width. Call it with no open path, because the
// arc would be joined to an existing point by a line. Both radii must be non-zero: cairo puts the
// context in an error state for a zero scale, and later drawing has no effect.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Adds four quarter circles clockwise from the top right, and cairo joins them with the straight
// sides. The new sub-path prevents a line from an earlier point. `r` must not exceed half the
// shorter side, or the corners overlap.
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Scattered stipple: asphalt, concrete, gravel.
void stipple(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count, Rgb light, Rgb dark,
             double size) {
    // Specks are filled one by one because each has its own colour and opacity. One may stick out
    // by up to `size` at the right and bottom.
    for (int i = 0; i < count; ++i) {
        set_source(cr, rng.chance(0.5) ? light : dark, rng.uniform(0.15, 0.45));
        cairo_rectangle(cr, x + rng.uniform(0, w), y + rng.uniform(0, h), size, size);
        cairo_fill(cr);
    }
}

// A light cone on the ground: from (x, y) toward `dir` (radians), `length` long.
void light_cone(cairo_t* cr, double x, double y, double dir, double length, double spread, Rgb color,
                double alpha) {
    // Turns the axes so that +x is the beam direction, which lets the shape and its gradient be
    // written without trigonometry. The beam is 8 pixels wide at the lamp and twice `spread` at
    // the end, where it has faded to nothing.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, dir);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, length, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0);
    cairo_move_to(cr, 0, -4);
    cairo_line_to(cr, length, -spread);
    cairo_line_to(cr, length, spread);
    cairo_line_to(cr, 0, 4);
    cairo_close_path(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// A car seen from above, heading right when `dir` is +1, left when -1.
void car(cairo_t* cr, Rng& rng, double cx, double cy, double len, int dir, Rgb paint, bool lights) {
    // A car 180 long is 81 wide, and its beams reach 288 pixels, opening to about 113. They are
    // painted first so that the body covers where they begin.
    const double wid = len * 0.45;
    const double x = cx - len / 2, y = cy - wid / 2;
    if (lights) {
        light_cone(cr, cx + dir * len * 0.48, cy - wid * 0.3, dir > 0 ? 0 : M_PI, len * 1.6, wid * 0.7,
                   hex(0xFFF1C2), 0.35);
        light_cone(cr, cx + dir * len * 0.48, cy + wid * 0.3, dir > 0 ? 0 : M_PI, len * 1.6, wid * 0.7,
                   hex(0xFFF1C2), 0.35);
    }
    // Shadow, body, glass, roof.
    set_source(cr, hex(0x0A0B10), 0.5);
    rounded_rect(cr, x + 5, y + 7, len, wid, wid * 0.3);
    cairo_fill(cr);
    set_source(cr, paint);
    rounded_rect(cr, x, y, len, wid, wid * 0.3);
    cairo_fill(cr);
    set_source(cr, hex(0x151821));
    // Places the windscreen toward the front for either heading. The roof painted next covers its
    // rear part: heading right, the glass spans 0.58 to 0.82 of the length and the roof ends at
    // 0.64.
    const double front = dir > 0 ? x + len * 0.58 : x + len * 0.18;
    rounded_rect(cr, front, y + wid * 0.1, len * 0.24, wid * 0.8, wid * 0.12);
    cairo_fill(cr);
    set_source(cr, scale(paint, 1.15));
    rounded_rect(cr, x + len * 0.3, y + wid * 0.14, len * 0.34, wid * 0.72, wid * 0.1);
    cairo_fill(cr);
    set_source(cr, hex(0xFFFFFF), 0.18);  // sky sheen across the roof
    cairo_rectangle(cr, x + len * 0.32, y + wid * 0.16, len * 0.3, wid * 0.12);
    cairo_fill(cr);
    // Lamps.
    const double head_x = dir > 0 ? x + len - 4 : x + 4;
    const double tail_x = dir > 0 ? x + 4 : x + len - 4;
    // Lamps sit 0.32 of the width to each side of the centre line. `lights` switches the headlamps
    // and beams; the tail lamps glow either way.
    for (double s : {-0.32, 0.32}) {
        if (lights) {
            set_source(cr, hex(0xFFF8E0));
            cairo_arc(cr, head_x, cy + s * wid, 4, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        glow(cr, tail_x, cy + s * wid, 26, hex(0xFF2A22), 0.75);
        set_source(cr, hex(0xFF5A4A));
        cairo_arc(cr, tail_x, cy + s * wid, 3.5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    (void)rng;
}

// Lays an offset shadow, then overlapping clumps of leaves. Clumps lie up to 0.8r out with radii
// up to 0.38r, so the crown can reach 1.18r from the centre.
void tree_canopy(cairo_t* cr, Rng& rng, double cx, double cy, double r) {
    set_source(cr, hex(0x05070A), 0.45);
    ellipse(cr, cx + r * 0.25, cy + r * 0.3, r, r * 0.95);
    cairo_fill(cr);
    for (int i = 0; i < 40; ++i) {
        // The square root spreads clumps evenly over the disc, where a plain uniform distance
        // would crowd the middle. A draw of 0.25 gives half the radius, or 0.4r after the factor.
        const double a = rng.uniform(0, 2 * M_PI), d = r * std::sqrt(rng.uniform(0, 1)) * 0.8;
        const Rgb leaf = mix(hex(0x1C3326), hex(0x3E5E3C), rng.uniform(0, 1));
        set_source(cr, leaf, 0.85);
        cairo_arc(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * rng.uniform(0.2, 0.38), 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

}  // namespace

// Paints a plan view from the ground up: pavement, road and markings, lamp light, cars, trees,
// people, then the roof edge nearest the viewer and two colour washes. `road_top` and
// `road_bottom` position the layers between. The caller owns the surface and must destroy it.
cairo_surface_t* draw_street_from_above(int width, int height) {
    const double w = width, h = height;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(s);
    Rng rng(3003);

    const double road_top = h * 0.3, road_bottom = h * 0.72;
    // Sidewalks with slabs.
    set_source(cr, hex(0x4C4B5A));
    cairo_paint(cr);
    stipple(cr, rng, 0, 0, w, h, 30000, hex(0x75728A), hex(0x2A2A36), 1.5);
    set_source(cr, hex(0x34333F), 0.8);
    cairo_set_line_width(cr, 2);
    // Joints of the lower pavement are shifted by half a slab. Both pavements go into one path and
    // one stroke, so the translucent lines do not darken where they cross.
    for (double x = 0; x < w; x += 64) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, road_top);
        cairo_move_to(cr, x + 32, road_bottom);
        cairo_line_to(cr, x + 32, h);
    }
    for (double y = 16; y < road_top; y += 64) cairo_move_to(cr, 0, y), cairo_line_to(cr, w, y);
    for (double y = road_bottom + 40; y < h; y += 64) cairo_move_to(cr, 0, y), cairo_line_to(cr, w, y);
    cairo_stroke(cr);

    // Asphalt, curbs, markings.
    fill_vertical_gradient(cr, 0, road_top, w, road_bottom,
                           {{0, hex(0x262832)}, {0.5, hex(0x2D2F3A)}, {1, hex(0x24262F)}});
    stipple(cr, rng, 0, road_top, w, road_bottom - road_top, 60000, hex(0x4A4C5A), hex(0x15161C), 1.6);
    set_source(cr, hex(0x8A8796));
    cairo_rectangle(cr, 0, road_top - 8, w, 8);
    cairo_rectangle(cr, 0, road_bottom, w, 8);
    cairo_fill(cr);
    const double mid = (road_top + road_bottom) / 2;
    set_source(cr, hex(0xD9A93A), 0.85);
    cairo_rectangle(cr, 0, mid - 7, w, 4);
    cairo_rectangle(cr, 0, mid + 3, w, 4);
    cairo_fill(cr);
    set_source(cr, hex(0xD8D6E0), 0.75);
    for (double x = 20; x < w; x += 120) {
        // Dashes of 56 alternate with gaps of 64, and the lower row is shifted by 60 so that the
        // two rows interleave.
        cairo_rectangle(cr, x, road_top + (mid - road_top) / 2 - 3, 56, 5);
        cairo_rectangle(cr, x + 60, mid + (road_bottom - mid) / 2 - 3, 56, 5);
    }
    cairo_fill(cr);
    // The crosswalk, worn in places.
    const double zebra_x = w * 0.6;
    for (double y = road_top + 10; y < road_bottom - 10; y += 34) {
        set_source(cr, hex(0xE2E0EA), rng.uniform(0.6, 0.85));
        cairo_rectangle(cr, zebra_x, y, w * 0.07, 20);
        cairo_fill(cr);
    }
    stipple(cr, rng, zebra_x, road_top, w * 0.07, road_bottom - road_top, 3000, hex(0x3A3C48), hex(0x2A2C36),
            3);

    // Street lamps: pools of warm light on both sidewalks.
    for (double x = w * 0.1; x < w; x += w * 0.3) {
        // Lower lamps stand half a spacing, 0.15w, to the right of the upper ones. The lamp heads
        // painted after the trees repeat these positions and must move with them.
        glow(cr, x, road_top - 30, h * 0.26, hex(0xFFB867), 0.55);
        glow(cr, x + w * 0.15, road_bottom + 30, h * 0.26, hex(0xFFB867), 0.55);
    }

    // Traffic: leftward in the upper lanes, rightward in the lower ones.
    const Rgb paints[] = {hex(0x9A2B2B), hex(0x2B4E7A), hex(0xC9C4B8), hex(0x1F2128),
                          hex(0xD8A33C), hex(0x56606E), hex(0x335C4A)};
    double x = w * 0.05;
    while (x < w) {
        // `range` includes both ends, so 0 to 6 covers the seven paints exactly. Changing the list
        // means changing this pick and the two further down.
        car(cr, rng, x, road_top + (mid - road_top) * 0.5, rng.uniform(150, 190), -1, paints[rng.range(0, 6)],
            true);
        x += rng.uniform(260, 420);
    }
    x = w * 0.15;
    while (x < w) {
        // Skips a car whose centre is within 140 pixels of the crosswalk's middle. Half a car is
        // at most 95, so those drawn stay 45 or more away from that middle. `x` advances either
        // way, and the row resumes beyond the gap.
        if (std::abs(x - zebra_x - w * 0.035) > 140)
            car(cr, rng, x, mid + (road_bottom - mid) * 0.5, rng.uniform(150, 190), 1,
                paints[rng.range(0, 6)], true);
        x += rng.uniform(280, 460);
    }

    // Trees and lamp heads above everything at street level.
    for (double tx = w * 0.22; tx < w; tx += w * 0.3) tree_canopy(cr, rng, tx, road_top - 60, 62);
    for (double tx = w * 0.07; tx < w; tx += w * 0.3) tree_canopy(cr, rng, tx, road_bottom + 70, 66);
    for (double lx = w * 0.1; lx < w; lx += w * 0.3) {
        set_source(cr, hex(0xFFF3D6));
        // Both circles share one path. The line that joins them is retraced when the fill closes
        // the shape, so it encloses no area and leaves no mark.
        cairo_arc(cr, lx, road_top - 30, 7, 0, 2 * M_PI);
        cairo_arc(cr, lx + w * 0.15, road_bottom + 30, 7, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // People on the pavement: heads and shoulders from above, with long shadows.
    for (int i = 0; i < 14; ++i) {
        const double px = rng.uniform(0, w);
        // Picks one pavement, then a height clear of the curb and above the foreground roof. The
        // lower range needs an image at least 143 pixels tall, since 0.72h + 20 must not pass
        // 0.86h.
        const double py =
            rng.chance(0.5) ? rng.uniform(h * 0.06, road_top - 20) : rng.uniform(road_bottom + 20, h * 0.86);
        set_source(cr, hex(0x0A0B10), 0.45);
        ellipse(cr, px + 18, py + 10, 22, 7);
        cairo_fill(cr);
        set_source(cr, paints[rng.range(0, 6)]);
        ellipse(cr, px, py, 11, 7);
        cairo_fill(cr);
        set_source(cr, hex(0x2A1E18));
        cairo_arc(cr, px, py, 5, 0, 2 * M_PI);
        cairo_fill(cr);
    }

    // The edge of the roof the courier looks down from, in the foreground.
    const Rgb roof = hex(0x16131D);
    set_source(cr, roof);
    cairo_move_to(cr, 0, h * 0.88);
    cairo_line_to(cr, w * 0.55, h * 0.9);
    cairo_line_to(cr, w * 0.62, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    cairo_fill(cr);
    set_source(cr, hex(0x6E6678));
    cairo_set_line_width(cr, 10);
    // Follows three corners of the roof just filled, and the highlight after it runs 0.005h
    // higher. All three shapes must change together.
    cairo_move_to(cr, 0, h * 0.88);
    cairo_line_to(cr, w * 0.55, h * 0.9);
    cairo_line_to(cr, w * 0.62, h);
    cairo_stroke(cr);
    set_source(cr, hex(0xF1A670), 0.5);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 0, h * 0.875);
    cairo_line_to(cr, w * 0.55, h * 0.895);
    cairo_stroke(cr);
    // Dusk: a cool wash over the whole street, lamps untouched by it below.
    set_source(cr, hex(0x2A3A7A), 0.22);
    cairo_paint(cr);
    set_source(cr, hex(0xFF9A55), 0.06);
    cairo_paint(cr);

    cairo_destroy(cr);
    return s;
}

// Paints the facade first, then its openings and the light inside, and after them what stands in
// front: figure, frame, lamp, steps, parcel and plant. Fractions of the size place the main parts,
// while many details use fixed pixel offsets. The caller owns the surface.
cairo_surface_t* draw_lit_doorway(int width, int height) {
    const double w = width, h = height;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(s);
    Rng rng(4004);

    const double door_x = w * 0.36, door_w = w * 0.28, door_top = h * 0.36, door_bottom = h * 0.78;
    const double step_bottom = h * 0.9;

    // Brick facade under the blue of late dusk.
    draw_bricks(cr, rng, 0, 0, w, step_bottom, 96, 34, hex(0x8A4E3E), hex(0x5A4A46));
    // The blue wash comes before the windows and the door, so it cools the bricks without dulling
    // the warm light.
    set_source(cr, hex(0x1C2A5C), 0.5);
    cairo_rectangle(cr, 0, 0, w, step_bottom);
    cairo_fill(cr);
    // Pavement.
    fill_vertical_gradient(cr, 0, step_bottom, w, h, {{0, hex(0x3A3B4A)}, {1, hex(0x2A2B38)}});
    stipple(cr, rng, 0, step_bottom, w, h - step_bottom, 25000, hex(0x62637A), hex(0x1A1B24), 2);

    // Two windows beside the door, curtains glowing.
    for (double wx : {w * 0.07, w * 0.75}) {
        const double wy = h * 0.4, ww = w * 0.18, wh = h * 0.22;
        set_source(cr, hex(0x3A302C));
        cairo_rectangle(cr, wx - 16, wy - 16, ww + 32, wh + 32);
        cairo_fill(cr);
        fill_vertical_gradient(cr, wx, wy, ww, wy + wh, {{0, hex(0xF2A850)}, {1, hex(0xD9823C)}});
        set_source(cr, hex(0xB8642E), 0.6);  // curtain folds
        for (double fx = wx; fx < wx + ww; fx += ww / 9) {
            cairo_rectangle(cr, fx, wy, ww / 28, wh);
        }
        cairo_fill(cr);
        set_source(cr, hex(0x2A221E));
        cairo_rectangle(cr, wx + ww / 2 - 6, wy, 12, wh);
        cairo_rectangle(cr, wx, wy + wh / 2 - 6, ww, 12);
        cairo_fill(cr);
        set_source(cr, hex(0xA8A4A8));
        cairo_rectangle(cr, wx - 28, wy + wh + 16, ww + 56, 26);  // sill
        cairo_fill(cr);
    }

    // The doorway: stone surround, transom, interior light.
    set_source(cr, hex(0x8D8A90));
    cairo_rectangle(cr, door_x - 60, door_top - 190, door_w + 120, door_bottom - door_top + 190);
    cairo_fill(cr);
    // The surround was painted over the wall's wash, so the stone gets its own here, weaker and
    // limited to the same rectangle.
    set_source(cr, hex(0x1F2A50), 0.4);
    cairo_rectangle(cr, door_x - 60, door_top - 190, door_w + 120, door_bottom - door_top + 190);
    cairo_fill(cr);
    fill_vertical_gradient(cr, door_x, door_top - 150, door_w, door_top - 20,
                           {{0, hex(0xFFD68A)}, {1, hex(0xF5B461)}});
    set_source(cr, hex(0x3A2A20));
    // Bars at one, two and three quarters of the width, 130 tall to match the glass from 150 to 20
    // above the door.
    for (int i = 1; i < 4; ++i) cairo_rectangle(cr, door_x + door_w * i / 4 - 5, door_top - 150, 10, 130);
    cairo_rectangle(cr, door_x, door_top - 22, door_w, 22);
    cairo_fill(cr);
    // Inside: a warm hallway going back, floorboards and a lamp.
    fill_vertical_gradient(cr, door_x, door_top, door_w, door_bottom,
                           {{0, hex(0xFFD894)}, {0.6, hex(0xF6B469)}, {1, hex(0xC9803F)}});
    set_source(cr, hex(0xA8602C), 0.5);
    const double hall_vx = door_x + door_w * 0.55, hall_vy = door_top + (door_bottom - door_top) * 0.45;
    cairo_move_to(cr, door_x, door_bottom);
    cairo_line_to(cr, hall_vx - door_w * 0.15, hall_vy + 60);
    cairo_line_to(cr, hall_vx + door_w * 0.15, hall_vy + 60);
    cairo_line_to(cr, door_x + door_w, door_bottom);
    cairo_close_path(cr);
    cairo_fill(cr);
    glow(cr, hall_vx, hall_vy - 80, door_w * 0.5, hex(0xFFF2C8), 0.8);
    // The open door leaf, swung inward on the left.
    set_source(cr, hex(0x5A2E22));
    // The free edge is 40 lower at the top and 30 higher at the bottom, so the leaf seems to turn
    // away. The lit strip along it is therefore 70 shorter than the opening.
    cairo_move_to(cr, door_x, door_top);
    cairo_line_to(cr, door_x + door_w * 0.22, door_top + 40);
    cairo_line_to(cr, door_x + door_w * 0.22, door_bottom - 30);
    cairo_line_to(cr, door_x, door_bottom);
    cairo_close_path(cr);
    cairo_fill(cr);
    set_source(cr, hex(0xFFCF8A), 0.5);
    cairo_rectangle(cr, door_x + door_w * 0.22 - 6, door_top + 40, 6, door_bottom - door_top - 70);
    cairo_fill(cr);

    // Someone waiting in the doorway, backlit.
    const double px = door_x + door_w * 0.6, feet = door_bottom - 6, ph = (door_bottom - door_top) * 0.78;
    const Rgb figure = hex(0x2A1A14);
    set_source(cr, figure);
    // Heights are shares of `ph` measured up from `feet`: shoulders at 0.8, top of the head at
    // 0.97. With h = 1000 the opening is 420 and `ph` about 328.
    cairo_move_to(cr, px - ph * 0.13, feet);
    cairo_curve_to(cr, px - ph * 0.16, feet - ph * 0.5, px - ph * 0.17, feet - ph * 0.72, px - ph * 0.1,
                   feet - ph * 0.8);
    cairo_line_to(cr, px + ph * 0.1, feet - ph * 0.8);
    cairo_curve_to(cr, px + ph * 0.17, feet - ph * 0.72, px + ph * 0.16, feet - ph * 0.5, px + ph * 0.13,
                   feet);
    cairo_close_path(cr);
    cairo_fill(cr);
    ellipse(cr, px, feet - ph * 0.89, ph * 0.065, ph * 0.08);
    cairo_fill(cr);
    set_source(cr, hex(0xFFD9A0), 0.35);  // rim of light on the shoulders
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, px - ph * 0.1, feet - ph * 0.8);
    cairo_line_to(cr, px + ph * 0.1, feet - ph * 0.8);
    cairo_stroke(cr);

    // Door frame.
    set_source(cr, hex(0x2E1E18));
    cairo_set_line_width(cr, 26);
    // A stroke is centred on its path, so moving the rectangle out by 13, half the line width,
    // sets the inner edge flush with the opening at the top and sides. The bottom line straddles
    // `door_bottom`, and the first step later covers its lower half.
    cairo_rectangle(cr, door_x - 13, door_top - 13, door_w + 26, door_bottom - door_top + 13);
    cairo_stroke(cr);

    // Wall lamp above the door.
    const double lamp_x = w * 0.5, lamp_y = door_top - 250;
    // The lamp hangs on fixed offsets and reaches up to lamp_y - 90. With h = 1000, `door_top` is
    // 360, so `lamp_y` is 110 and the bracket begins at 20; a much lower image would cut it off.
    glow(cr, lamp_x, lamp_y, w * 0.42, hex(0xFFB45E), 0.5);
    set_source(cr, hex(0x1A1412));
    cairo_rectangle(cr, lamp_x - 40, lamp_y - 70, 80, 16);
    cairo_rectangle(cr, lamp_x - 8, lamp_y - 90, 16, 30);
    cairo_fill(cr);
    set_source(cr, hex(0xFFF0C4));
    cairo_move_to(cr, lamp_x - 34, lamp_y - 54);
    cairo_line_to(cr, lamp_x + 34, lamp_y - 54);
    cairo_line_to(cr, lamp_x + 24, lamp_y + 30);
    cairo_line_to(cr, lamp_x - 24, lamp_y + 30);
    cairo_close_path(cr);
    cairo_fill(cr);
    set_source(cr, hex(0x1A1412));
    cairo_rectangle(cr, lamp_x - 30, lamp_y + 28, 60, 12);
    cairo_fill(cr);

    // Three steps, lit by the doorway.
    for (int i = 0; i < 3; ++i) {
        // Each step takes a third of the span, 0.04h, and is wider than the one above: `grow` adds
        // 40, 110, then 180 on each side beyond the surround.
        const double sy = door_bottom + i * (step_bottom - door_bottom) / 3;
        const double grow = 40 + i * 70;
        const double sh = (step_bottom - door_bottom) / 3;
        fill_vertical_gradient(cr, door_x - 60 - grow, sy, door_w + 120 + 2 * grow, sy + sh,
                               {{0, hex(0xB49A88)}, {0.3, hex(0x7E7280)}, {1, hex(0x4E4A5A)}});
        stipple(cr, rng, door_x - 60 - grow, sy, door_w + 120 + 2 * grow, sh, 2500, hex(0xD0C0B0),
                hex(0x3A3644), 2);
    }
    // Spill of light over the steps and pavement.
    cairo_pattern_t* spill = cairo_pattern_create_linear(0, door_bottom, 0, h);
    cairo_pattern_add_color_stop_rgba(spill, 0, 1, 0.78, 0.45, 0.55);
    cairo_pattern_add_color_stop_rgba(spill, 1, 1, 0.72, 0.4, 0.05);
    // Widens by 0.2w on either side on its way down. Painted after the steps and before the
    // parcel, it tints the first and not the second.
    cairo_move_to(cr, door_x, door_bottom);
    cairo_line_to(cr, door_x + door_w, door_bottom);
    cairo_line_to(cr, door_x + door_w + w * 0.2, h);
    cairo_line_to(cr, door_x - w * 0.2, h);
    cairo_close_path(cr);
    cairo_set_source(cr, spill);
    cairo_fill(cr);
    cairo_pattern_destroy(spill);

    // The parcel, delivered: cardboard, tape and a label.
    const double bx = door_x + door_w * 0.05, by = door_bottom - 8, bw = door_w * 0.36, bh = door_w * 0.26;
    set_source(cr, hex(0x0A0808), 0.5);
    ellipse(cr, bx + bw * 0.6, by + 10, bw * 0.7, 18);
    cairo_fill(cr);
    set_source(cr, hex(0xB98A55));
    cairo_rectangle(cr, bx, by - bh, bw, bh);
    cairo_fill(cr);
    set_source(cr, hex(0xD6A86C));
    // Top and side faces are pushed back by the same offset, 0.2 of the width to the right and 40
    // up. They share corners with the front, so the offset must stay equal in both.
    cairo_move_to(cr, bx, by - bh);
    cairo_line_to(cr, bx + bw * 0.2, by - bh - 40);
    cairo_line_to(cr, bx + bw * 1.2, by - bh - 40);
    cairo_line_to(cr, bx + bw, by - bh);
    cairo_close_path(cr);
    cairo_fill(cr);
    set_source(cr, hex(0x8E6438));
    cairo_move_to(cr, bx + bw, by - bh);
    cairo_line_to(cr, bx + bw * 1.2, by - bh - 40);
    cairo_line_to(cr, bx + bw * 1.2, by - 40);
    cairo_line_to(cr, bx + bw, by);
    cairo_close_path(cr);
    cairo_fill(cr);
    set_source(cr, hex(0xE8D6A8), 0.9);
    cairo_rectangle(cr, bx + bw * 0.45, by - bh, bw * 0.1, bh);
    cairo_fill(cr);
    set_source(cr, hex(0xF4F1EA));
    cairo_rectangle(cr, bx + bw * 0.1, by - bh * 0.6, bw * 0.28, bh * 0.3);
    cairo_fill(cr);
    set_source(cr, hex(0xD62828));
    cairo_rectangle(cr, bx + bw * 0.12, by - bh * 0.56, bw * 0.24, bh * 0.06);
    cairo_fill(cr);

    // A potted plant by the steps.
    const double pot_x = w * 0.2, pot_y = step_bottom;
    set_source(cr, hex(0x7A3E2A));
    cairo_move_to(cr, pot_x - 70, pot_y - 160);
    cairo_line_to(cr, pot_x + 70, pot_y - 160);
    cairo_line_to(cr, pot_x + 50, pot_y);
    cairo_line_to(cr, pot_x - 50, pot_y);
    cairo_close_path(cr);
    cairo_fill(cr);
    for (int i = 0; i < 60; ++i) {
        // With y growing downward, these negative angles point up, and the limits keep leaves from
        // lying flat. The 0.6 factor puts leaf centres 48 to 144 pixels from a point 10 above the
        // pot's rim.
        const double a = rng.uniform(-M_PI * 0.95, -M_PI * 0.05);
        const double len = rng.uniform(80, 240);
        set_source(cr, mix(hex(0x1E3A28), hex(0x4C6A3E), rng.uniform(0, 1)), 0.9);
        ellipse(cr, pot_x + std::cos(a) * len * 0.6, pot_y - 170 + std::sin(a) * len * 0.6, 26, 12);
        cairo_fill(cr);
    }

    cairo_destroy(cr);
    return s;
}

}  // namespace photos
