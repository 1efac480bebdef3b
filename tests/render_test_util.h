// Helpers shared by the renderer's pixel tests.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "export/png_writer.h"
#include "vantrelo/core.h"

namespace vantrelo::test {

inline ::testing::AssertionResult near_pixel(const Pixmap& p, std::uint32_t x, std::uint32_t y,
                                             Pixmap::Premultiplied want, int tolerance = 1) {
    const auto got = p.pixel(x, y);
    const int d = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b),
                            std::abs(got.a - want.a)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is (" << int(got.r) << ", " << int(got.g) << ", "
           << int(got.b) << ", " << int(got.a) << "), want (" << int(want.r) << ", " << int(want.g) << ", "
           << int(want.b) << ", " << int(want.a) << ")";
}

// Premultiplied value of a straight colour channel over transparent: c * a / 255.
inline std::uint8_t pm(int c, int a) {
    return std::uint8_t(c * a / 255);
}

inline Pixmap blank(std::uint32_t w, std::uint32_t h) {
    auto p = Pixmap::create(w, h);
    EXPECT_TRUE(p);
    return std::move(*p);
}

inline std::filesystem::path output_dir() {
    std::filesystem::path dir = VANTRELO_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(dir);
    return dir;
}

// Writes the raster to build/test-output/<name>.png for looking at.
// The export's fast writer: cairo's own takes several times longer.
inline void write_png(const Pixmap& p, const std::string& name) {
    const std::filesystem::path path = output_dir() / (name + ".png");
    const auto written = export_detail::write_png_file(p, path);
    EXPECT_TRUE(written) << path << ": " << (written ? "" : written.error());
}

}  // namespace vantrelo::test
