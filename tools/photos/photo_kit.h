// Drawing helpers shared by the sample photo scenes: a seeded random source,
// colours, glows and facades on cairo, then the camera look (bloom, vignette,
// grain) and the lossy WebP encoding.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace photos {

struct Rgb {
    double r, g, b;
};

Rgb hex(std::uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb scale(Rgb c, double k);
void set_source(cairo_t* cr, Rgb c, double alpha = 1);

class Rng {
  public:
    explicit Rng(std::uint32_t seed) : engine_(seed) {}
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(engine_); }
    int range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }
    bool chance(double p) { return uniform(0, 1) < p; }
    double normal(double sigma) { return std::normal_distribution<double>(0, sigma)(engine_); }

  private:
    std::mt19937 engine_;
};

// A vertical gradient through the stops (position 0..1 from the top of y0..y1).
struct Stop {
    double at;
    Rgb color;
};
void fill_vertical_gradient(cairo_t* cr, double x, double y0, double w, double y1,
                            const std::vector<Stop>& stops);

// A soft radial light: full colour at the centre fading to nothing at `radius`.
void glow(cairo_t* cr, double cx, double cy, double radius, Rgb color, double alpha);

// A rectangle of lit and dark windows on a facade.
struct WindowGrid {
    double x, y, w, h;
    double cell_w, cell_h;  // pitch of one window
    double fill = 0.6;      // fraction of the cell a pane covers
    double lit = 0.35;      // chance a pane is lit
    Rgb dark;
    Rgb sky_reflection;
};
void draw_windows(cairo_t* cr, Rng& rng, const WindowGrid& grid);

// Brick courses with mortar and per-brick variation of `base`.
void draw_bricks(cairo_t* cr, Rng& rng, double x, double y, double w, double h, double brick_w,
                 double brick_h, Rgb base, Rgb mortar);

// A courier on the move, as a silhouette: `x, y` is the hip, `size` the body height.
void draw_courier(cairo_t* cr, double x, double y, double size, double lean, Rgb color, bool leaping);

// A straight RGB image with the camera look applied in place.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<float> rgb;  // 0..255 per channel, row after row
};
Image from_surface(cairo_surface_t* surface);

struct Look {
    float bloom_threshold = 200;
    float bloom_strength = 0.55f;
    float vignette = 0.35f;
    float grain = 7;         // standard deviation of luminance noise at mid grey
    float chroma_grain = 2;  // extra per-channel noise
    float softness = 0.25f;  // how much of a one-pixel blur is mixed in (lens softness)
    std::uint32_t seed = 1;
};
void apply_look(Image& image, const Look& look);

// Encodes at the quality between `min_quality` and `max_quality` whose size is
// nearest to `target_bytes`. One VP8 frame, no alpha, no metadata.
std::vector<std::uint8_t> encode_webp(const Image& image, std::size_t target_bytes, int min_quality,
                                      int max_quality, int* chosen_quality);

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace photos
