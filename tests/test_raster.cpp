#include <gtest/gtest.h>

#include <cstring>

#include "vantrelo/core.h"

using namespace vantrelo;

TEST(Pixmap, RefusesSizesBeyondTheBudget) {
    for (auto [w, h] : {std::pair<std::uint32_t, std::uint32_t>{0, 10}, {32768, 10}, {10, 40000}, {20000, 20000}}) {
        auto p = Pixmap::create(w, h);
        ASSERT_FALSE(p) << w << "x" << h;
        EXPECT_EQ(p.error(), "Pixmap alloc failed");
    }
    auto ok = Pixmap::create(24, 24);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->pixel(3, 3), (Pixmap::Premultiplied{0, 0, 0, 0}));
}

TEST(Pixmap, UnpremultiplyTruncates) {
    auto p = Pixmap::create(3, 1);
    ASSERT_TRUE(p);
    std::uint8_t* d = p->data();
    const std::uint32_t px[3] = {0x80800000u | (64u << 8), 0xFF0A141Eu, 0x00112233u};  // (128,64,0,128), (10,20,30,255), alpha 0
    std::memcpy(d, px, sizeof px);
    p->mark_dirty();
    const auto rgba = unpremultiply_to_rgba(*p);
    const std::vector<std::uint8_t> want = {254, 127, 0, 128, 10, 20, 30, 255, 0, 0, 0, 0};
    EXPECT_EQ(rgba, want);
}

TEST(Affine, ThenAndInverse) {
    const Affine t = Affine::scale(2, 3).then(Affine::translate(5, 7));
    EXPECT_EQ(t.apply({1, 1}), (PointF{7, 10}));
    const auto inv = t.inverted();
    ASSERT_TRUE(inv);
    const PointF back = inv->apply({7, 10});
    EXPECT_FLOAT_EQ(back.x, 1);
    EXPECT_FLOAT_EQ(back.y, 1);
    EXPECT_FALSE(Affine::scale(0, 1).inverted());
}

TEST(Embedded, FontsAreBuiltIn) {
    EXPECT_GT(embedded_file("fonts/Bangers-Regular.ttf").size(), 1000u);
    EXPECT_TRUE(embedded_file("fonts/none.ttf").empty());
}
