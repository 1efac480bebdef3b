#include "render/flecks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vantrelo::render_detail {

namespace {

// Small discs: each pixel row is cut into this many strips; within a strip the disc's chord
// is covered exactly, so edges get 16 levels vertically and exact ones across.
constexpr int kStrips = 16;
// From this radius in pixels on, coverage follows the distance to the rim.
constexpr float kLargeDisc = 2.0f;

}  // namespace

DiscPainter::DiscPainter(Pixmap& pixmap) : pixmap_(pixmap) {
    if (!pixmap.valid()) return;
    data_ = pixmap.data();
    stride_ = pixmap.stride();
    width_ = int(pixmap.width());
    height_ = int(pixmap.height());
}

DiscPainter::~DiscPainter() {
    if (data_) pixmap_.mark_dirty();
}

void DiscPainter::fill(float cx, float cy, float r, RgbaColor colour, std::uint8_t alpha) {
    if (!data_ || alpha == 0) return;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || !(r > 0.0f)) return;
    // The disc's pixel box, clipped to the raster (in double: centres may lie far out).
    const double left = std::max(std::floor(double(cx) - r), 0.0);
    const double right = std::min(std::ceil(double(cx) + r), double(width_));
    const double top = std::max(std::floor(double(cy) - r), 0.0);
    const double bottom = std::min(std::ceil(double(cy) + r), double(height_));
    if (!(left < right) || !(top < bottom)) return;
    const int x0 = int(left), x1 = int(right), y0 = int(top), y1 = int(bottom);

    const float a = float(alpha) / 255.0f;
    const std::int32_t ink[3] = {colour.r, colour.g, colour.b};
    // Premultiplied source-over: dst + (ink - dst) x k on colours and alpha
    // towards 255, in 16-bit fixed point rounded to nearest like the
    // rasteriser's own blends. The result never has a colour above its alpha.
    auto blend = [&](std::uint8_t* row, int x, float k) {
        const std::int32_t f = std::int32_t(k * 65536.0f + 0.5f);
        std::uint32_t v;
        std::memcpy(&v, row + std::size_t(x) * 4, 4);
        const std::int32_t da = std::int32_t(v >> 24);
        const std::int32_t oa = da + (((255 - da) * f + 32768) >> 16);
        std::uint32_t out = std::uint32_t(oa) << 24;
        for (int c = 0; c < 3; ++c) {
            const int shift = 16 - 8 * c;
            const std::int32_t d = std::int32_t((v >> shift) & 0xFF);
            const std::int32_t o = std::clamp(d + (((ink[c] - d) * f + 32768) >> 16), 0, oa);
            out |= std::uint32_t(o) << shift;
        }
        std::memcpy(row + std::size_t(x) * 4, &out, 4);
    };

    if (r >= kLargeDisc) {
        // Coverage from the distance of the pixel's centre to the rim: a
        // one-pixel ramp, close to the covered area once the rim is gently curved.
        const float outer = r + 0.5f;
        for (int y = y0; y < y1; ++y) {
            const float dy = float(y) + 0.5f - cy;
            const float h2 = outer * outer - dy * dy;
            if (!(h2 > 0.0f)) continue;
            const float half = std::sqrt(h2);
            const int first = int(std::clamp(std::floor(cx - half - 0.5f), float(x0), float(x1)));
            const int end = int(std::clamp(std::ceil(cx + half + 0.5f), float(x0), float(x1)));
            // Pixels whose centre lies within r - 0.5 are wholly inside: no distance needed.
            int inner_first = end, inner_end = end;
            const float inner = r - 0.5f;
            if (const float i2 = inner * inner - dy * dy; i2 > 0.0f) {
                const float ih = std::sqrt(i2);
                inner_first = int(std::clamp(std::ceil(cx - ih - 0.5f), float(first), float(end)));
                inner_end =
                    int(std::clamp(std::floor(cx + ih - 0.5f) + 1.0f, float(inner_first), float(end)));
            }
            std::uint8_t* row = data_ + std::size_t(y) * stride_;
            for (int x = first; x < end; ++x) {
                if (x == inner_first) {
                    for (; x < inner_end; ++x) blend(row, x, a);
                    if (x >= end) break;
                }
                const float dx = float(x) + 0.5f - cx;
                const float k = std::clamp(outer - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f) * a;
                if (k > 0.0f) blend(row, x, k);
            }
        }
        return;
    }

    const float r2 = r * r;
    const std::size_t n = std::size_t(x1 - x0);
    coverage_.assign(n, 0.0f);
    runs_.assign(n + 1, 0);
    for (int y = y0; y < y1; ++y) {
        // Whole pixels of a strip's chord are counted through a difference
        // row (+1 where they start, -1 past their end); the two cut pixels at
        // its ends get their exact part.
        std::fill(coverage_.begin(), coverage_.end(), 0.0f);
        std::fill(runs_.begin(), runs_.end(), 0);
        bool any = false;
        auto add = [&](int x, float part) {
            if (x >= x0 && x < x1) coverage_[std::size_t(x - x0)] += part;
        };
        for (int s = 0; s < kStrips; ++s) {
            const float dy = float(y) + (float(s) + 0.5f) / float(kStrips) - cy;
            const float h2 = r2 - dy * dy;
            if (!(h2 > 0.0f)) continue;
            any = true;
            const float half = std::sqrt(h2);
            const float a0 = cx - half, a1 = cx + half;
            const float f0 = std::floor(a0), f1 = std::floor(a1);
            // Pixel indices limited to just beyond the box, so huge discs stay in int range.
            const int i0 = int(std::clamp(f0, float(x0 - 1), float(x1)));
            const int i1 = int(std::clamp(f1, float(x0 - 1), float(x1)));
            if (f0 == f1) {
                add(i0, a1 - a0);
                continue;
            }
            add(i0, f0 + 1.0f - a0);
            add(i1, a1 - f1);
            const int full_first = std::clamp(i0 + 1, x0, x1), full_end = std::clamp(i1, x0, x1);
            if (full_first < full_end) {
                ++runs_[std::size_t(full_first - x0)];
                --runs_[std::size_t(full_end - x0)];
            }
        }
        if (!any) continue;
        int run = 0;
        for (std::size_t i = 0; i < n; ++i) {
            run += runs_[i];
            coverage_[i] += float(run);
        }
        std::uint8_t* row = data_ + std::size_t(y) * stride_;
        for (int x = x0; x < x1; ++x) {
            const float k = std::min(coverage_[std::size_t(x - x0)] / float(kStrips), 1.0f) * a;
            if (k > 0.0f) blend(row, x, k);
        }
    }
}

}  // namespace vantrelo::render_detail
