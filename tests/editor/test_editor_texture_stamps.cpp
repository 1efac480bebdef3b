// The texture caches' stamps and the picture preparation before upload.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/textures/stamps.h"
#include "editor/textures/texture_upload.h"
#include "vantrelo/json.h"

namespace vantrelo {
namespace {

// Pins the hash, the key texts and the stamps made from pages and elements, then the preview's
// scale limits and the colour spread into transparent pixels. A stamp is a number that must differ
// when a picture's look changes and may stay equal when it does not. The stamp tests alter one
// element step by step, so each expectation depends on the state the lines above have left.
TEST(TextureStamps, Fnv1a64) {
    EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(fnv1a64("foobar"), 0x85944171f73967e8ull);
}

TEST(TextureStamps, BackgroundKeyText) {
    ComicPage page = new_page(1);
    page.width = 612.9;
    page.height = 792;
    page.backgroundHex = "#FFFDF9";
    page.backgroundGradientEndHex = "#ED302D";
    page.texture = PageTexture::Halftone;
    // The width 612.9 appears as 612, so the fraction is dropped and not rounded.
    EXPECT_EQ(background_key_text(page), "#FFFDF9:#ED302D:Some(Halftone):612:792");
    EXPECT_TRUE(page_needs_background_texture(page));
    page.backgroundGradientEndHex.reset();
    page.texture = PageTexture::None;
    page.width = std::nan("");
    page.height = 1e20;
    // The gap between the colons is the missing gradient colour. NaN becomes 0 and 1e20 is held at
    // the largest 32-bit int.
    EXPECT_EQ(background_key_text(page), "#FFFDF9::Some(None):0:2147483647");
    EXPECT_FALSE(page_needs_background_texture(page)) << "texture none without a gradient is a plain fill";
    page.texture.reset();
    // An unset texture gives "None" while a texture chosen as none gives "Some(None)", so the two
    // have different keys.
    EXPECT_EQ(background_key_text(page), "#FFFDF9::None:0:2147483647");
}

TEST(TextureStamps, PhotoKeyTextAndItsRounding) {
    ComicElement e = new_element(ElementKind::Panel, 100, 100);
    EXPECT_EQ(photo_key_text(photo_adjustments_from_element(e)),
              "None:100:false:18:0:100:100:0:0:false:false");
    e.imageFilter = ImageFilter::EdgeWork;
    e.imageRotationQuarterTurns = -1;
    e.imageFlipVertical = true;
    e.imageExposure = -0.25;
    // Fractions are written as whole percents, so an exposure of -0.25 reads -25. The rotation of
    // -1 stays -1 and is not turned into 3.
    EXPECT_EQ(photo_key_text(photo_adjustments_from_element(e)),
              "EdgeWork:100:false:18:-25:100:100:0:-1:false:true");

    // 0.504 and 0.505 both give 50 and the same JSON length: same stamp; 0.514 differs.
    e.imageFilterIntensity = 0.504;
    const std::uint64_t a = photo_stamp(e);
    e.imageFilterIntensity = 0.505;
    EXPECT_EQ(photo_stamp(e), a);
    // All three intensities have three decimals and thus equally long JSON. The new stamp
    // therefore comes from the percentage, now 51.
    e.imageFilterIntensity = 0.514;
    EXPECT_NE(photo_stamp(e), a);
}

TEST(TextureStamps, MovingKeepsThePreviewAndThePhotoUnlessTheJsonLengthChanges) {
    ComicElement e = new_element(ElementKind::Panel, 0, 0);
    e.frame.origin = {99.5, 40};
    const std::uint64_t photo = photo_stamp(e), art = artwork_stamp(e);
    // 98.5 has as many characters as 99.5, so the JSON keeps its length. The move to 100.5 below
    // adds one, and the photo stamp changes with it.
    e.frame.origin.x = 98.5;
    EXPECT_EQ(photo_stamp(e), photo);
    EXPECT_EQ(artwork_stamp(e), art) << "the preview does not depend on where the element stands";
    e.frame.origin.x = 100.5;
    EXPECT_NE(photo_stamp(e), photo);
    EXPECT_EQ(artwork_stamp(e), art);
    e.frame.size.width += 1;
    EXPECT_NE(artwork_stamp(e), art);
    // Puts the size back, so that the next difference can come only from the text.
    e.frame.size.width -= 1;
    e.text = "changed";
    EXPECT_NE(artwork_stamp(e), art);
    // The bytes' length enters the preview stamp, never their content.
    ComicElement with_bytes = e;
    attach_element_photo(with_bytes, std::vector<std::uint8_t>{1, 2, 3});
    ComicElement other_bytes = e;
    attach_element_photo(other_bytes, std::vector<std::uint8_t>{4, 5, 6});
    EXPECT_EQ(artwork_stamp(with_bytes), artwork_stamp(other_bytes));
    ComicElement at_zero = e;
    at_zero.frame.origin = {0, 0};
    // The stamp is the hash of the JSON with the origin at zero, combined by XOR with the photo's
    // byte count, here 3.
    EXPECT_EQ(artwork_stamp(with_bytes), fnv1a64(write_comic_element_json(at_zero)) ^ 3u);
}

TEST(TextureStamps, PreviewKindsAndScale) {
    struct Case {
        ElementKind kind;
        bool decorated;
        bool preview;
    } cases[] = {{ElementKind::Balloon, false, true},   {ElementKind::Caption, false, true},
                 {ElementKind::Lettering, false, true}, {ElementKind::Panel, false, false},
                 {ElementKind::Panel, true, true},      {ElementKind::Image, true, false},
                 {ElementKind::Sticker, true, false}};
    for (const Case& c : cases) {
        ComicElement e = new_element(c.kind, 0, 0);
        // Clears any artwork the new element may carry, so that only the kind and the fill pattern
        // decide.
        e.artwork.reset();
        if (c.decorated) e.fillPattern = FillPattern::Halftone;
        EXPECT_EQ(element_needs_preview(e), c.preview) << int(c.kind);
    }
    ComicElement panel = new_element(ElementKind::Panel, 0, 0);
    panel.artwork.reset();
    panel.fillPattern = FillPattern::None;
    EXPECT_FALSE(element_needs_preview(panel));
    panel.artwork = default_artwork();
    // A shadow is enough on its own, as the fill pattern is still None.
    panel.artwork->shadow = true;
    EXPECT_TRUE(element_needs_preview(panel));

    EXPECT_FLOAT_EQ(preview_scale({200, 100}), 1.5f);
    // Far resizes keep within 4096 a side and 16 MP.
    for (const CanvasSize size :
         {CanvasSize{3000, 100}, CanvasSize{100, 50000}, CanvasSize{2500, 2500}, CanvasSize{1e9, 1e9}}) {
        const float s = preview_scale(size);
        // Sizes are checked with 360 added and rounded up to whole pixels. At the scale of 1.5, a
        // side of 2500 would give 2860 * 1.5 = 4290, over the limit.
        const double w = std::ceil((size.width + 360) * s), h = std::ceil((size.height + 360) * s);
        EXPECT_LE(w, 4096) << size.width;
        EXPECT_LE(h, 4096) << size.height;
        // 4096 * 4096 is exactly 16 * 1024 * 1024, so a square at the side limit just fits.
        EXPECT_LE(w * h, 16.0 * 1024 * 1024);
    }
}

TEST(TextureUpload, TransparentTexelsTakeTheirNeighboursColour) {
    // 3 x 1: red opaque, transparent black, blue half transparent.
    RgbaImage image{3, 2, {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    bleed_into_transparent_texels(image);
    // The gap between red and blue takes their plain average, 255 / 2 = 127 in both channels,
    // although blue is only half opaque. The alpha values stay as they were, so nothing new
    // becomes visible.
    const std::vector<std::uint8_t> expected = {255, 0, 0, 255, 127, 0, 127, 0, 0, 0, 255, 128,
                                                255, 0, 0, 0,   127, 0, 127, 0, 0, 0, 255, 0};
    EXPECT_EQ(image.pixels, expected);
    // A picture with nothing visible stays as it is.
    RgbaImage clear{2, 2, std::vector<std::uint8_t>(16, 0)};
    bleed_into_transparent_texels(clear);
    EXPECT_EQ(clear.pixels, std::vector<std::uint8_t>(16, 0));
}

}  // namespace
}  // namespace vantrelo
