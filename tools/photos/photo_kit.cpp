/*
 * Paints cairo building blocks for pictures and turns a finished surface into a photo-like WebP of
 * roughly a wanted size. The drawing helpers work on the caller's context, and those with random
 * detail advance the caller's generator, so the order of calls affects the result. A surface is
 * then copied into a float RGB image on a 0 to 255 scale, which is softened, bloomed, vignetted
 * and grained in place. That stage leaves values unclamped; the encoder rounds and clamps them
 * once, then tries several qualities to get near the target.
 */
#include "photo_kit.h"

#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace photos {

// Takes 0xRRGGBB and gives channels from 0 to 1; bits above the low 24 are ignored.
Rgb hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

// Gives a at t = 0 and b at t = 1. t is not clamped, so values outside that range extrapolate.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A factor above 1 can push a channel past 1; cairo clamps it when the colour is set as a source.
Rgb scale(Rgb c, double k) {
    return {c.r * k, c.g * k, c.b * k};
}

void set_source(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// The last coordinate is the bottom edge, not a height. Stop positions run from 0 at y0 to 1 at
// y1, and the gradient line has no horizontal extent, so the colour depends on y alone.
void fill_vertical_gradient(cairo_t* cr, double x, double y0, double w, double y1,
                            const std::vector<Stop>& stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    for (const Stop& s : stops) cairo_pattern_add_color_stop_rgb(p, s.at, s.color.r, s.color.g, s.color.b);
    cairo_rectangle(cr, x, y0, w, y1 - y0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Opacity falls quickly at first and reaches zero at the rim, so the disc shows no edge. With
// alpha 0.8 it is 0.36 at a quarter of the radius and 0.096 at 0.6. The context should have no
// current point on entry, or cairo_arc would join it to the circle with a line.
void glow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.25, c.r, c.g, c.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 0.6, c.r, c.g, c.b, alpha * 0.12);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void draw_windows(cairo_t* cr, Rng& rng, const WindowGrid& g) {
    static const Rgb kWarm[] = {hex(0xFFD27A), hex(0xFFC15E), hex(0xFFE3A3), hex(0xF7B267), hex(0xFFF1C9)};
    static const Rgb kCool[] = {hex(0xBFE3FF), hex(0xD8F0FF)};
    // Only whole cells are used, but at least one: a width of 100 with cells of 30 gives three
    // columns and leaves 10 units bare on the right.
    const int cols = std::max(1, int(g.w / g.cell_w));
    const int rows = std::max(1, int(g.h / g.cell_h));
    const double pane_w = g.cell_w * g.fill;
    // Panes fill a larger share of the cell's height than of its width, up to 0.85: a fill of 0.6
    // gives 0.75, and 0.8 is capped at 0.85.
    const double pane_h = g.cell_h * std::min(0.85, g.fill + 0.15);
    // Whole floors tend to be lit or dark together, as in real buildings.
    for (int r = 0; r < rows; ++r) {
        const double floor_bias = rng.uniform(-0.25, 0.25);
        for (int c = 0; c < cols; ++c) {
            const double x = g.x + c * g.cell_w + (g.cell_w - pane_w) / 2;
            const double y = g.y + r * g.cell_h + (g.cell_h - pane_h) / 2;
            // The bias can carry the probability out of range, so it is clamped: 0.9 + 0.25
            // becomes 1 and lights the whole floor. Lit and dark panes draw different numbers of
            // random values, so changing one pane's outcome alters the ones after it.
            if (rng.chance(std::clamp(g.lit + floor_bias, 0.0, 1.0))) {
                const Rgb warm = rng.chance(0.12) ? kCool[rng.range(0, 1)] : kWarm[rng.range(0, 4)];
                const double level = rng.uniform(0.55, 1.0);
                set_source(cr, scale(warm, level));
                cairo_rectangle(cr, x, y, pane_w, pane_h);
                cairo_fill(cr);
                // A blind or a curtain across part of the pane.
                if (rng.chance(0.4)) {
                    set_source(cr, scale(warm, level * 0.6));
                    // y is the pane's top, so the dimmer strip hangs down over 20 to 60 percent of
                    // its height.
                    cairo_rectangle(cr, x, y, pane_w, pane_h * rng.uniform(0.2, 0.6));
                    cairo_fill(cr);
                }
            } else {
                const Rgb dark = mix(g.dark, g.sky_reflection, rng.uniform(0.0, 0.45));
                set_source(cr, dark);
                cairo_rectangle(cr, x, y, pane_w, pane_h);
                cairo_fill(cr);
            }
        }
    }
}

void draw_bricks(cairo_t* cr, Rng& rng, double x, double y, double w, double h, double bw, double bh,
                 Rgb base, Rgb mortar) {
    // Mortar covers the whole area first; the joints are simply where the smaller bricks leave it
    // showing.
    set_source(cr, mortar);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    // At least one unit wide, so that small bricks keep visible joints: a height of 10 gives 1.4,
    // a height of 5 gives 1.
    const double joint = std::max(1.0, bh * 0.14);
    int course = 0;
    for (double by = y; by < y + h; by += bh, ++course) {
        // Odd courses start half a brick to the left, so vertical joints do not line up. Bricks
        // are not cut at the borders: with x = 0, w = 100 and bw = 40, even courses reach to about
        // 120 and odd ones start near -20. A caller that needs a sharp edge has to set a clip.
        const double shift = (course % 2) ? bw / 2 : 0;
        for (double bx = x - shift; bx < x + w; bx += bw) {
            const double k = rng.uniform(0.78, 1.12);
            Rgb c = scale(base, k);
            if (rng.chance(0.08)) c = mix(c, hex(0x3A2A24), 0.35);  // a soot-darkened brick
            set_source(cr, c);
            cairo_rectangle(cr, bx + joint / 2, by + joint / 2, bw - joint, bh - joint);
            cairo_fill(cr);
        }
    }
}

// Draws a one-colour silhouette facing right. (x, y) is the hip, where torso and legs meet, and
// all other measures are fractions of size. lean is in radians about the hip; a positive value
// tips the head forward.
void draw_courier(cairo_t* cr, double x, double y, double size, double lean, Rgb color, bool leaping) {
    const double s = size;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, lean);
    set_source(cr, color);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    // Torso and head.
    cairo_set_line_width(cr, s * 0.16);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, s * 0.06, -s * 0.42);
    // Stroking also clears the path, so the head's arc starts fresh with no line from the torso.
    cairo_stroke(cr);
    cairo_arc(cr, s * 0.1, -s * 0.56, s * 0.09, 0, 2 * M_PI);
    cairo_fill(cr);
    // Cap brim.
    cairo_set_line_width(cr, s * 0.035);
    cairo_move_to(cr, s * 0.08, -s * 0.62);
    cairo_line_to(cr, s * 0.24, -s * 0.6);
    cairo_stroke(cr);
    // Messenger bag on the back.
    cairo_rectangle(cr, -s * 0.2, -s * 0.36, s * 0.16, s * 0.22);
    cairo_fill(cr);
    // Legs: stretched wide in a leap, mid-stride otherwise.
    cairo_set_line_width(cr, s * 0.1);
    if (leaping) {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, s * 0.3, s * 0.12);
        cairo_line_to(cr, s * 0.42, s * 0.4);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, -s * 0.26, s * 0.22);
        cairo_line_to(cr, -s * 0.52, s * 0.26);
    } else {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, s * 0.2, s * 0.24);
        cairo_line_to(cr, s * 0.26, s * 0.5);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, -s * 0.12, s * 0.26);
        cairo_line_to(cr, -s * 0.32, s * 0.42);
    }
    cairo_stroke(cr);
    // Arms: one swung back, one holding the parcel forward.
    cairo_set_line_width(cr, s * 0.075);
    cairo_move_to(cr, s * 0.05, -s * 0.36);
    cairo_line_to(cr, -s * 0.14, -s * 0.22);
    cairo_line_to(cr, -s * 0.3, -s * 0.3);
    cairo_move_to(cr, s * 0.05, -s * 0.36);
    cairo_line_to(cr, s * 0.22, -s * 0.28);
    cairo_line_to(cr, s * 0.34, -s * 0.38);
    cairo_stroke(cr);
    cairo_rectangle(cr, s * 0.3, -s * 0.5, s * 0.18, s * 0.14);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Expects 32-bit pixels with red in bits 16 to 23, as in cairo's RGB24 and ARGB32 formats. The
// result holds its own copy of the data.
Image from_surface(cairo_surface_t* surface) {
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(surface);
    Image img;
    img.width = cairo_image_surface_get_width(surface);
    img.height = cairo_image_surface_get_height(surface);
    img.rgb.resize(std::size_t(img.width) * img.height * 3);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < img.height; ++y) {
        // Rows are located by the byte stride, which cairo may make longer than the visible
        // pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        float* out = &img.rgb[std::size_t(y) * img.width * 3];
        for (int x = 0; x < img.width; ++x) {
            const std::uint32_t p = row[x];  // opaque, so premultiplication changes nothing
            out[x * 3 + 0] = float((p >> 16) & 0xFF);
            out[x * 3 + 1] = float((p >> 8) & 0xFF);
            out[x * 3 + 2] = float(p & 0xFF);
        }
    }
    return img;
}

namespace {

// Three box passes approximate a Gaussian; runs on one channel-interleaved plane.
void box_blur(std::vector<float>& plane, int w, int h, int radius) {
    // A radius below 1 leaves the image unchanged.
    if (radius < 1) return;
    std::vector<float> tmp(plane.size());
    const float norm = 1.0f / float(2 * radius + 1);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            for (int c = 0; c < 3; ++c) {
                // A running sum holds the 2 * radius + 1 samples around x, so the cost per pixel
                // does not grow with the radius. Border pixels repeat beyond the edge: with radius
                // 1 the sum starts as p0 + p0 + p1, then adds p2 and drops one p0 for the next
                // column.
                float acc = 0;
                for (int k = -radius; k <= radius; ++k)
                    acc += plane[(std::size_t(y) * w + std::clamp(k, 0, w - 1)) * 3 + c];
                for (int x = 0; x < w; ++x) {
                    tmp[(std::size_t(y) * w + x) * 3 + c] = acc * norm;
                    const int add = std::min(x + radius + 1, w - 1);
                    const int sub = std::max(x - radius, 0);
                    acc +=
                        plane[(std::size_t(y) * w + add) * 3 + c] - plane[(std::size_t(y) * w + sub) * 3 + c];
                }
            }
        }
        // The vertical half reads tmp and writes back to plane, so each pass ends where the next
        // begins. Two buffers are needed because the sum later subtracts samples at positions
        // already written.
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                float acc = 0;
                for (int k = -radius; k <= radius; ++k)
                    acc += tmp[(std::size_t(std::clamp(k, 0, h - 1)) * w + x) * 3 + c];
                for (int y = 0; y < h; ++y) {
                    plane[(std::size_t(y) * w + x) * 3 + c] = acc * norm;
                    const int add = std::min(y + radius + 1, h - 1);
                    const int sub = std::max(y - radius, 0);
                    acc += tmp[(std::size_t(add) * w + x) * 3 + c] - tmp[(std::size_t(sub) * w + x) * 3 + c];
                }
            }
        }
    }
}

// Coordinates outside the image take the border's value, and w and h must be at least 1. At fx =
// 2.25, column 2 weighs 0.75 and column 3 weighs 0.25.
float sample_bilinear(const std::vector<float>& plane, int w, int h, float fx, float fy, int c) {
    fx = std::clamp(fx, 0.0f, float(w - 1));
    fy = std::clamp(fy, 0.0f, float(h - 1));
    const int x0 = int(fx), y0 = int(fy);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float tx = fx - x0, ty = fy - y0;
    auto at = [&](int x, int y) { return plane[(std::size_t(y) * w + x) * 3 + c]; };
    return (at(x0, y0) * (1 - tx) + at(x1, y0) * tx) * (1 - ty) +
           (at(x0, y1) * (1 - tx) + at(x1, y1) * tx) * ty;
}

}  // namespace

// Changes the image in place. Grain comes last so that neither the softening nor the bloom smears
// it.
void apply_look(Image& img, const Look& look) {
    const int w = img.width, h = img.height;

    // Lens softness: a touch of a 3x3 blur, so edges are not vector-crisp.
    if (look.softness > 0) {
        std::vector<float> soft = img.rgb;
        box_blur(soft, w, h, 1);
        for (std::size_t i = 0; i < img.rgb.size(); ++i)
            img.rgb[i] = img.rgb[i] * (1 - look.softness) + soft[i] * look.softness;
    }

    // Bloom: the bright parts bleed light around them, worked at quarter size.
    const int f = 4;
    // Rounded up so that leftover pixels still get a cell: a height of 1081 gives 271 rows.
    const int bw = (w + f - 1) / f, bh = (h + f - 1) / f;
    std::vector<float> bright(std::size_t(bw) * bh * 3, 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const float v = img.rgb[(std::size_t(y) * w + x) * 3 + c];
                // Averages each 4x4 block's excess over the threshold, separately per channel, so
                // coloured lights bleed in their own hue. With a threshold of 185, one channel at
                // 225 adds 40 / 16 = 2.5.
                bright[(std::size_t(y / f) * bw + x / f) * 3 + c] +=
                    std::max(0.0f, v - look.bloom_threshold) / float(f * f);
            }
    // Copied before the first blur, since both the tight and the wide halo start from the same
    // unblurred light. For a 1920-pixel width bw is 480, giving radii of 2 and 10.
    std::vector<float> wide = bright;
    box_blur(bright, bw, bh, std::max(2, bw / 200));
    box_blur(wide, bw, bh, std::max(4, bw / 45));

    std::mt19937 engine(look.seed);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    const float cx = w / 2.0f, cy = h / 2.0f;
    const float max_r2 = cx * cx + cy * cy;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float* p = &img.rgb[(std::size_t(y) * w + x) * 3];
            // Maps pixel centres to cell centres; without the half-pixel terms the bloom would sit
            // off its source. x = 2 maps to 0.125, while x = 0 maps to -0.375 and is clamped to
            // the border.
            const float fx = (x + 0.5f) / f - 0.5f, fy = (y + 0.5f) / f - 0.5f;
            for (int c = 0; c < 3; ++c) {
                const float b = sample_bilinear(bright, bw, bh, fx, fy, c) * 2.2f +
                                sample_bilinear(wide, bw, bh, fx, fy, c) * 1.4f;
                p[c] += b * look.bloom_strength;
            }
            const float dx = x - cx, dy = y - cy;
            const float r2 = (dx * dx + dy * dy) / max_r2;
            // r2 runs from 0 at the centre to 1 at the corners, where the factor is 1 - 1.2 *
            // vignette: a setting of 0.25 leaves 70 percent of the light.
            const float v = 1.0f - look.vignette * r2 * r2 * 0.9f - look.vignette * r2 * 0.3f;
            const float lum = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
            // Grain is strongest in the mid-tones and fades in deep shadow and highlight.
            const float t = std::clamp(lum / 255.0f, 0.0f, 1.0f);
            // The factor is 1.0 at mid-grey and 0.45 at pure black or white.
            const float amount = look.grain * (0.45f + 2.2f * t * (1 - t));
            const float g = noise(engine) * amount;
            // g is shared by the three channels and changes only brightness, while the extra draw
            // per channel adds a slight colour speckle.
            for (int c = 0; c < 3; ++c) p[c] = p[c] * v + g + noise(engine) * look.chroma_grain;
        }
    }
}

std::vector<std::uint8_t> encode_webp(const Image& img, std::size_t target, int min_q, int max_q,
                                      int* chosen) {
    // The conversion to bytes happens once, so each quality tried starts from identical pixels.
    std::vector<std::uint8_t> rgb(img.rgb.size());
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = std::uint8_t(std::clamp(std::lround(img.rgb[i]), 0L, 255L));

    auto encode = [&](int quality) {
        WebPConfig config;
        WebPConfigInit(&config);
        config.quality = float(quality);
        config.method = 6;
        WebPPicture pic;
        WebPPictureInit(&pic);
        pic.width = img.width;
        pic.height = img.height;
        WebPMemoryWriter writer;
        WebPMemoryWriterInit(&writer);
        pic.writer = WebPMemoryWrite;
        pic.custom_ptr = &writer;
        std::vector<std::uint8_t> out;
        // On failure out stays empty, which is how the search below recognises it. The data is
        // copied before the writer's buffer is released.
        if (WebPPictureImportRGB(&pic, rgb.data(), img.width * 3) && WebPEncode(&config, &pic))
            out.assign(writer.mem, writer.mem + writer.size);
        WebPPictureFree(&pic);
        WebPMemoryWriterClear(&writer);
        return out;
    };

    // Size grows with quality, so a bisection finds the neighbours of the target.
    int lo = min_q, hi = max_q;
    std::vector<std::uint8_t> best;
    int best_q = lo;
    auto consider = [&](int q, std::vector<std::uint8_t> bytes) {
        // Subtracts the smaller from the larger, since the unsigned difference would otherwise
        // wrap. On a tie the earlier result stays.
        auto dist = [&](std::size_t n) { return n > target ? n - target : target - n; };
        if (best.empty() || dist(bytes.size()) < dist(best.size())) best = std::move(bytes), best_q = q;
    };
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        std::vector<std::uint8_t> bytes = encode(mid);
        // A failed encode ends the search but keeps the best result so far; if the first one
        // fails, the result is empty.
        if (bytes.empty()) break;
        // Read before the move below, which gives the buffer away.
        const std::size_t n = bytes.size();
        consider(mid, std::move(bytes));
        if (n < target)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    if (chosen) *chosen = best_q;
    return best;
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the test so that the file is closed even after a short write. Its
    // result counts too, because buffered data may fail only when flushed.
    return std::fclose(f) == 0 && ok;
}

}  // namespace photos
