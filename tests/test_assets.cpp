// The built-in vector library: its table, the form of its SVG documents, and
// that each drawing renders. The renders are also written to
// build/test-output/assets/ with contact sheets for looking at.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "render_test_util.h"
#include "vantrelo/core.h"

using namespace vantrelo;

namespace {

// Borrows the text without copying it, so the characters must outlive the span. The table's SVG
// text is passed straight to the renderer this way.
std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The fonts are loaded on the first call and kept in a function-local static, so later tests and
// every contact sheet label share one set.
const RenderFonts& fonts() {
    static RenderFonts f = load_render_fonts();
    return f;
}

// One expected table entry, filled by position in expected_rows(), so the order of the fields
// matters.
struct Row {
    std::string id, name;
    AssetCategory category;
    std::uint8_t speech;
};

// The library in its documented order.
std::vector<Row> expected_rows() {
    // These seven rows take indices 0 to 6 and the speech rows follow, which is why other tests
    // reach speech n at index 6 + n. Their ids carry no extension, while the speech ids end in
    // ".svg".
    std::vector<Row> rows = {
        {"vector/starburst_bam", "BAM! Starburst", 1, 0},
        {"vector/starburst_red", "Action Burst", 1, 0},
        {"vector/smoke_wisp", "Smoke Wisps", 1, 0},
        {"vector/speed_divider", "Comic Divider", 2, 0},
        {"vector/badge_1", "Badge #1", 2, 0},
        {"vector/badge_2", "Badge #2", 2, 0},
        {"vector/badge_3", "Badge #3", 2, 0},
    };
    for (int n = 1; n <= 48; ++n)
        rows.push_back(
            {"speech/modern/speech_" + std::to_string(n) + ".svg", "Speech " + std::to_string(n), 0, 1});
    return rows;
}

// A number attribute of the root element, or -1.
double root_attribute(std::string_view svg, std::string_view name) {
    // Cutting at the first '>' keeps attributes of inner elements out of the search. This relies
    // on the root tag coming first in the document, which the document test checks separately.
    const std::string_view root = svg.substr(0, svg.find('>'));
    // The leading space makes the name match as a whole: looking up "width" does not stop at
    // "stroke-width". The key also takes in the opening quote, so the value starts right behind
    // it.
    const std::string key = " " + std::string(name) + "=\"";
    const auto at = root.find(key);
    if (at == std::string_view::npos) return -1;
    // stod stops at the closing quote, so the rest of the tag does no harm. A value that does not
    // start with a number would throw.
    return std::stod(std::string(root.substr(at + key.size())));
}

// The -1 defaults mark a missing box. A real box starts at 0 and has positive sides, so the checks
// on these fields fail instead of passing by accident.
struct ViewBox {
    double x = -1, y = -1, width = -1, height = -1;
};

ViewBox view_box(std::string_view svg) {
    const std::string_view root = svg.substr(0, svg.find('>'));
    const auto at = root.find(" viewBox=\"");
    ViewBox box;
    if (at == std::string_view::npos) return box;
    // The 10 skips the length of the search key, from its leading space to the opening quote. The
    // std::string copy supplies the terminating null that sscanf needs and a string_view lacks.
    // Numbers that cannot be read leave their fields at -1.
    std::sscanf(std::string(root.substr(at + 10)).c_str(), "%lf %lf %lf %lf", &box.x, &box.y, &box.width,
                &box.height);
    return box;
}

// Pixels with any coverage, as a fraction of the image.
double covered_fraction(const RgbaImage& image) {
    std::size_t covered = 0;
    // Pixels are four bytes each with alpha last, so starting at 3 and stepping by 4 visits only
    // alpha. Even an alpha of 1 counts as covered.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) covered += image.pixels[i] > 0;
    // The lower bound of 1 makes an empty image give 0 instead of dividing by zero. Widening to
    // size_t before multiplying keeps the area from overflowing 32 bits.
    return double(covered) / double(std::max<std::size_t>(1, std::size_t(image.width) * image.height));
}

// Pixels with any coverage on the outermost rows and columns: art cut off by its view box.
int edge_coverage(const RgbaImage& image) {
    int covered = 0;
    for (std::uint32_t y = 0; y < image.height; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x) {
            // The four conditions are joined by "or", so a corner pixel counts once. Adding 1 to x
            // and y avoids subtracting from an unsigned size.
            const bool edge = x == 0 || y == 0 || x + 1 == image.width || y + 1 == image.height;
            if (edge) covered += image.pixels[(std::size_t(y) * image.width + x) * 4 + 3] > 0;
        }
    return covered;
}

// Turns an id into a flat file name: "speech/modern/speech_1.svg" becomes
// "speech_modern_speech_1". Without replacing the slashes, the id would name nested directories.
std::string file_name(const BuiltinAsset& asset) {
    std::string name(asset.id);
    std::replace(name.begin(), name.end(), '/', '_');
    if (name.ends_with(".svg")) name.resize(name.size() - 4);
    return name;
}

// Images tiled into cells with a label under each, for looking at many renders at once.
class ContactSheet {
  public:
    ContactSheet(std::string name, std::uint32_t columns, std::uint32_t cell_w, std::uint32_t cell_h,
                 std::uint32_t count)
        : name_(std::move(name)), columns_(columns), cell_w_(cell_w), cell_h_(cell_h) {
        // Rounds up so a partly filled last row still gets room: 55 images in 8 columns give (55 +
        // 7) / 8 = 7 rows. The column count must not be zero.
        const std::uint32_t rows = (count + columns - 1) / columns;
        // Each cell brings one gap and the extra kGap closes the far edge. For 8 columns of 140
        // the width is 8 * 150 + 10 = 1210.
        sheet_ = test::blank(columns * (cell_w + kGap) + kGap, rows * (cell_h + kLabel + kGap) + kGap);
        cairo_t* cr = cairo_create(sheet_.surface());
        cairo_set_source_rgb(cr, 0.82, 0.84, 0.87);
        cairo_paint(cr);
        cairo_destroy(cr);
    }

    // Fills the sheet row by row, using count_ as the next free cell. In the 8-column thumbnail
    // sheet the ninth image has count_ 8, so it lands at x = 10 and y = 10 + 138 = 148. Callers
    // must not add more images than the count given to the constructor, as the sheet does not
    // grow.
    void add(const RgbaImage& image, std::string_view label) {
        const float x = float(kGap + (count_ % columns_) * (cell_w_ + kGap));
        const float y = float(kGap + (count_ / columns_) * (cell_h_ + kLabel + kGap));
        cairo_t* cr = cairo_create(sheet_.surface());
        cairo_set_source_rgb(cr, 0.97, 0.98, 0.99);
        cairo_rectangle(cr, x, y, cell_w_, cell_h_);
        cairo_fill(cr);
        cairo_destroy(cr);
        // Centred at its own size: a smaller image is not blown up.
        const float w = float(image.width), h = float(image.height);
        // Half the spare space goes on each side: a 110 x 110 thumbnail in a 140 x 110 cell is
        // moved 15 to the right and 0 down.
        draw_photo_fitted(sheet_, image, x + (float(cell_w_) - w) / 2, y + (float(cell_h_) - h) / 2, w, h,
                          true, 1, 0, 0, 0, 0, 0, nullptr);
        layout_text_block(sheet_, fonts().red_hat_text(), label, 13, x, y + float(cell_h_) + 2,
                          float(cell_w_), float(kLabel), parse_hex_color("#1F2328"), true, 0, 0, 0);
        ++count_;
    }

    void write() { test::write_png(sheet_, "assets/" + name_); }

  private:
    static constexpr std::uint32_t kGap = 10, kLabel = 18;
    std::string name_;
    std::uint32_t columns_, cell_w_, cell_h_;
    std::uint32_t count_ = 0;
    Pixmap sheet_;
};

#if !defined(__SANITIZE_ADDRESS__)
constexpr bool kWritePictures = true;
#else
// The sanitizer build checks the drawing; the pictures are for looking at.
constexpr bool kWritePictures = false;
#endif

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this helper; the
// calling test records the failure and carries on.
void write_image(const RgbaImage& image, const std::string& name) {
    if (!kWritePictures) return;
    auto p = Pixmap::create(image.width, image.height);
    ASSERT_TRUE(p);
    draw_photo_fitted(*p, image, 0, 0, float(image.width), float(image.height), true, 1, 0, 0, 0, 0, 0,
                      nullptr);
    std::filesystem::create_directories(test::output_dir() / "assets");
    test::write_png(*p, "assets/" + name);
}

}  // namespace

TEST(BuiltinAssets, TableHoldsTheLibraryInOrder) {
    const auto rows = expected_rows();
    const auto assets = builtin_assets();
    // Both sizes are asserted before the loop, which indexes the two lists together. Adding an
    // asset therefore means updating the constant, the table and expected_rows().
    ASSERT_EQ(assets.size(), kBuiltinAssetCount);
    ASSERT_EQ(assets.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(assets[i].id, rows[i].id);
        EXPECT_EQ(assets[i].display_name, rows[i].name);
        // The casts to int make a mismatch print as a number, since gtest shows byte-sized values
        // as characters.
        EXPECT_EQ(int(assets[i].category), int(rows[i].category));
        EXPECT_EQ(int(assets[i].speech), int(rows[i].speech));
        EXPECT_FALSE(assets[i].svg.empty());
    }
}

TEST(BuiltinAssets, LookupById) {
    // Compares addresses, not contents: the lookup must return the table's own entry. A duplicated
    // id would fail here too, as one lookup cannot return both entries.
    for (const BuiltinAsset& asset : builtin_assets()) EXPECT_EQ(find_builtin_asset(asset.id), &asset);
    // Near misses that require an exact match: an empty id, numbers one past the end, an extension
    // added or dropped, and different letter case.
    for (std::string_view unknown : {"", "vector/badge_4", "speech/modern/speech_49.svg",
                                     "vector/badge_1.svg", "speech/modern/speech_1", "Vector/Badge_1"})
        EXPECT_EQ(find_builtin_asset(unknown), nullptr) << unknown;
}

TEST(BuiltinAssets, CategoriesKeepTableOrder) {
    struct Case {
        AssetCategory category;
        std::size_t count;
        std::string_view first, last;
    };
    // 255 asks for all categories, and its 55 is the sum 48 + 3 + 4 of the rows below. Values with
    // no assets, such as 3 and 254, must give an empty list.
    const Case cases[] = {
        {255, 55, "vector/starburst_bam", "speech/modern/speech_48.svg"},
        {0, 48, "speech/modern/speech_1.svg", "speech/modern/speech_48.svg"},
        {1, 3, "vector/starburst_bam", "vector/smoke_wisp"},
        {2, 4, "vector/speed_divider", "vector/badge_3"},
        {3, 0, "", ""},
        {254, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.category));
        const auto list = assets_in_category(c.category);
        ASSERT_EQ(list.size(), c.count);
        // front() and back() are undefined on an empty list, so empty categories stop here.
        if (c.count == 0) continue;
        EXPECT_EQ(list.front()->id, c.first);
        EXPECT_EQ(list.back()->id, c.last);
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));  // pointers into the table: table order
        for (const BuiltinAsset* a : list)
            EXPECT_TRUE(c.category == kAllAssetCategories || a->category == c.category);
    }
}

TEST(BuiltinAssets, SpeechFortyFiveToFortyEightShareTwoDrawings) {
    const auto assets = builtin_assets();
    // Speech numbers start at 1 and follow seven other entries: speech(1) is index 7 and
    // speech(48) is index 54.
    const auto speech = [&](int n) { return assets[6 + n]; };
    EXPECT_EQ(speech(45).svg, speech(46).svg);
    EXPECT_EQ(speech(47).svg, speech(48).svg);
    EXPECT_NE(speech(45).svg, speech(47).svg);
    EXPECT_NE(speech(45).id, speech(46).id);
    // Every other asset has a drawing of its own: 53 drawings in all.
    std::set<std::string_view> drawings;
    // The set compares the text itself, so equal documents collapse into one entry wherever they
    // are stored. Two shared pairs take 55 down to 53.
    for (const BuiltinAsset& a : assets) drawings.insert(a.svg);
    EXPECT_EQ(drawings.size(), 53u);
}

TEST(BuiltinAssetDocuments, AreSelfContainedSvgOfTheirOwnSize) {
    for (const BuiltinAsset& asset : builtin_assets()) {
        SCOPED_TRACE(asset.id);
        const std::string_view svg = asset.svg;
        EXPECT_TRUE(svg.starts_with("<svg ")) << "no byte-order mark, declaration or comment first";
        EXPECT_EQ(svg.find("<text"), std::string_view::npos);
        EXPECT_EQ(svg.find("<image"), std::string_view::npos);
        EXPECT_EQ(svg.find("href"), std::string_view::npos);
        EXPECT_EQ(svg.find("filter"), std::string_view::npos);
        // "<!" catches comments, DOCTYPE declarations and CDATA sections alike.
        EXPECT_EQ(svg.find("<!"), std::string_view::npos);
        // The namespace is the only address; paint servers are local.
        std::string rest(svg);
        const std::string ns = "xmlns=\"http://www.w3.org/2000/svg\"";
        ASSERT_NE(rest.find(ns), std::string::npos);
        // The namespace holds "://" itself, so it must go before the next search. Only one
        // occurrence is removed, and the assertion above keeps erase from being called with npos,
        // which would throw.
        rest.erase(rest.find(ns), ns.size());
        EXPECT_EQ(rest.find("://"), std::string::npos);
        for (auto at = rest.find("url("); at != std::string::npos; at = rest.find("url(", at + 1))
            EXPECT_EQ(rest.compare(at, 5, "url(#"), 0);
        EXPECT_TRUE(svg.ends_with("</svg>\n"));
        EXPECT_LT(svg.size(), 12'000u);

        const ViewBox box = view_box(svg);
        EXPECT_EQ(box.x, 0);
        EXPECT_EQ(box.y, 0);
        EXPECT_GT(box.width, 0);
        EXPECT_GT(box.height, 0);
        // Both numbers are parsed from decimal text, so equal text gives equal doubles and exact
        // comparison works. If both were missing, -1 would equal -1 here, but the positive size
        // checks above would already have failed.
        EXPECT_EQ(root_attribute(svg, "width"), box.width);
        EXPECT_EQ(root_attribute(svg, "height"), box.height);
    }
}

TEST(BuiltinAssetDocuments, NamedDrawingsHaveTheirListedViewBoxes) {
    struct Case {
        std::string_view id;
        double width, height;
    };
    const Case cases[] = {
        {"vector/starburst_bam", 320, 260}, {"vector/starburst_red", 320, 240},
        {"vector/smoke_wisp", 240, 240},    {"vector/speed_divider", 600, 24},
        {"vector/badge_1", 120, 120},       {"vector/badge_2", 120, 120},
        {"vector/badge_3", 120, 120},
    };
    for (const Case& c : cases) {
        const BuiltinAsset* asset = find_builtin_asset(c.id);
        ASSERT_NE(asset, nullptr) << c.id;
        const ViewBox box = view_box(asset->svg);
        EXPECT_EQ(box.width, c.width) << c.id;
        EXPECT_EQ(box.height, c.height) << c.id;
    }
}

TEST(BuiltinAssetDocuments, SpeechDrawingsAreNearTwentyTwoByThirteen) {
    for (const BuiltinAsset* asset : assets_in_category(kSpeechAssets)) {
        const ViewBox box = view_box(asset->svg);
        // 22 / 13 is about 1.692, so ratios from about 1.642 to 1.742 pass. A missing box gives -1
        // / -1 = 1 and fails.
        EXPECT_NEAR(box.width / box.height, 22.0 / 13.0, 0.05) << asset->id;
    }
}

// Each drawing at its own size and as the library's 140 x 110 thumbnail.
TEST(BuiltinAssetRenders, AtViewBoxAndThumbnailSize) {
    const auto assets = builtin_assets();
    ContactSheet thumbs("sheet_thumbnails", 8, 140, 110, std::uint32_t(assets.size()));
    ContactSheet named("sheet_named", 4, 320, 260, 7);
    ContactSheet speech1("sheet_speech_1", 4, 220, 130, 24), speech2("sheet_speech_2", 4, 220, 130, 24);
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const BuiltinAsset& asset = assets[i];
        SCOPED_TRACE(asset.id);
        const ViewBox box = view_box(asset.svg);
        const auto w = std::uint32_t(box.width), h = std::uint32_t(box.height);
        const auto full = render_svg_to_rgba(bytes_of(asset.svg), w, h);
        ASSERT_TRUE(full);
        // The box's sides are raised to 16, so the divider comes out larger.
        if (w >= 16 && h >= 16) {
            EXPECT_EQ(full->width, w);
            EXPECT_EQ(full->height, h);
        }
        EXPECT_GT(covered_fraction(*full), 0.1);
        // Not one border pixel may have any alpha, so a drawing has to leave a clear margin inside
        // its view box.
        EXPECT_EQ(edge_coverage(*full), 0);

        const auto thumb = render_svg_to_rgba(bytes_of(asset.svg), 140, 110);
        ASSERT_TRUE(thumb);
        // The drawing keeps its proportions, so one side fills the thumbnail and the other may
        // fall short. A 120 x 120 badge is limited by the height and comes out 110 x 110.
        EXPECT_TRUE((thumb->width == 140 && thumb->height <= 110) ||
                    (thumb->height == 110 && thumb->width <= 140))
            << thumb->width << " x " << thumb->height;
        EXPECT_GT(covered_fraction(*thumb), 0.1);

        // The checks above run in every build; only the picture output below is skipped.
        if (!kWritePictures) continue;
        write_image(*full, file_name(asset) + "_full");
        write_image(*thumb, file_name(asset) + "_thumb");
        thumbs.add(*thumb, asset.display_name);
        // The seven non-speech assets match the count given to the named sheet. Speech starts at
        // index 7, so indices 7 to 30 fill the first speech sheet and 31 to 54 the second, 24
        // each.
        if (!asset.speech) {
            named.add(*full, asset.display_name);
        } else {
            (i < 7 + 24 ? speech1 : speech2).add(*full, asset.display_name);
        }
    }
    if (!kWritePictures) return;
    thumbs.write();
    named.write();
    speech1.write();
    speech2.write();
}

// "HELLO!" goes on top of a speech drawing: its middle must be opaque and plain.
TEST(BuiltinAssetRenders, SpeechHasAnOpaqueClearCentre) {
    for (const BuiltinAsset* asset : assets_in_category(kSpeechAssets)) {
        SCOPED_TRACE(asset->id);
        const auto image = render_svg_to_rgba(bytes_of(asset->svg), 220, 130);
        ASSERT_TRUE(image);
        // The text box of a 220 x 130 balloon centres the words on the frame's middle.
        const std::uint32_t cx = image->width / 2, cy = image->height / 2;
        int bad = 0;
        // For a 220 x 130 image this covers columns 70 to 150 and rows 51 to 79. The subtractions
        // are unsigned, so the image must be at least 80 wide and 28 high for the loops to start
        // where intended.
        for (std::uint32_t y = cy - 14; y <= cy + 14; ++y)
            for (std::uint32_t x = cx - 40; x <= cx + 40; ++x) {
                const std::uint8_t* p = &image->pixels[(std::size_t(y) * image->width + x) * 4];
                // Weighted brightness from 0 to 255. White gives 255 and pure red about 76, so red
                // would count as bad while a light tint passes.
                const float luma = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
                if (p[3] != 255 || luma < 200) ++bad;
            }
        EXPECT_EQ(bad, 0);
    }
}

// A speech asset as the editor inserts it: a 220 x 130 balloon without tails
// of its own, carrying the drawing, with "HELLO!" drawn over it.
TEST(BuiltinAssetRenders, SpeechInsertedWithItsText) {
    constexpr float kScale = 1.5f;
    const auto speech = assets_in_category(kSpeechAssets);
    ContactSheet sheet1("sheet_inserted_1", 4, 330, 195, 24), sheet2("sheet_inserted_2", 4, 330, 195, 24);
    for (std::size_t i = 0; i < speech.size(); ++i) {
        const BuiltinAsset& asset = *speech[i];
        SCOPED_TRACE(asset.id);
        ComicElement e = new_element(ElementKind::Balloon, 110, 65);
        e.frame = {{0, 0}, {220, 130}};
        e.text = "HELLO!";
        e.balloonTails = std::vector<ComicBalloonTail>{};
        e.assetIdentifier = std::string(asset.id);
        // The SVG text is copied into a vector of its own, so the element's image data does not
        // point into the asset table.
        e.imageBytes = SharedBytes(std::vector<std::uint8_t>(asset.svg.begin(), asset.svg.end()));
        Pixmap p = test::blank(330, 195);
        {
            cairo_t* cr = cairo_create(p.surface());
            cairo_set_source_rgb(cr, 1.0, 0.992, 0.976);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        // The scale turns the 220 x 130 frame into exactly the 330 x 195 pixels of the pixmap.
        render_element(p, e, Affine::scale(kScale, kScale), kScale, fonts());
        // Ink of the text in the middle, paper round it.
        int ink = 0;
        // Divided by 1.5, this window is about x 73 to 147 and y 53 to 77, inside the area the
        // previous test requires to be light. Dark pixels found here therefore come from the text,
        // not from the drawing or the paper.
        for (std::uint32_t y = 80; y <= 115; ++y)
            for (std::uint32_t x = 110; x <= 220; ++x) ink += p.pixel(x, y).r < 90;
        EXPECT_GT(ink, 60);
        if (!kWritePictures) continue;
        // The sheet takes RgbaImage, so the pixmap is converted first. Here i counts speech assets
        // alone, so the split between sheets is at 24, not 31.
        const RgbaImage image = pixmap_to_rgba_image(p);
        (i < 24 ? sheet1 : sheet2).add(image, asset.display_name);
    }
    if (!kWritePictures) return;
    sheet1.write();
    sheet2.write();
}

// The other assets as stickers at the sizes the editor gives them, drawn fitted
// into their frames on a page.
TEST(BuiltinAssetRenders, OthersInsertedAsStickers) {
    constexpr float kScale = 2.0f;
    struct Case {
        std::string_view id;
        CanvasRect frame;
    };
    // Frames are in unscaled units and do not overlap. They also leave space above and below for
    // the empty rows checked later, as all stickers share one page.
    const Case cases[] = {
        {"vector/starburst_bam", {{20, 20}, {200, 160}}}, {"vector/starburst_red", {{240, 20}, {200, 160}}},
        {"vector/smoke_wisp", {{460, 20}, {200, 160}}},   {"vector/speed_divider", {{20, 210}, {420, 22}}},
        {"vector/badge_1", {{460, 200}, {76, 76}}},       {"vector/badge_2", {{540, 200}, {76, 76}}},
        {"vector/badge_3", {{620, 200}, {76, 76}}},
    };
    Pixmap page = test::blank(std::uint32_t(720 * kScale), std::uint32_t(300 * kScale));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const BuiltinAsset* asset = find_builtin_asset(c.id);
        ASSERT_NE(asset, nullptr);
        ComicElement e = new_element(ElementKind::Sticker, 0, 0);
        // Replaces the frame that came from new_element, so the position 0, 0 passed there does
        // not matter.
        e.frame = c.frame;
        e.assetIdentifier = std::string(asset->id);
        e.imageBytes = SharedBytes(std::vector<std::uint8_t>(asset->svg.begin(), asset->svg.end()));
        render_element(page, e, Affine::scale(kScale, kScale), kScale, fonts());
        // Fitted into its frame: covered pixels inside, none round it.
        const auto x0 = std::uint32_t(c.frame.origin.x * kScale),
                   y0 = std::uint32_t(c.frame.origin.y * kScale);
        const auto x1 = std::uint32_t((c.frame.origin.x + c.frame.size.width) * kScale);
        const auto y1 = std::uint32_t((c.frame.origin.y + c.frame.size.height) * kScale);
        int inside = 0;
        for (std::uint32_t y = y0; y < y1; ++y)
            for (std::uint32_t x = x0; x < x1; ++x) inside += page.pixel(x, y).a > 0;
        // At least an eighth of the frame must be covered. A badge frame is 152 x 152 pixels at
        // scale 2, so more than 2888 pixels are needed.
        EXPECT_GT(inside, int((x1 - x0) * (y1 - y0) / 8));
        for (std::uint32_t x = x0; x < x1; ++x) {
            // No background is painted in this test, so alpha shows only what was drawn. The rows
            // directly touching the frame, y0 - 1 and y1, are not checked. The unsigned y0 must be
            // at least 2; the smallest here is 40.
            EXPECT_EQ(page.pixel(x, y0 - 2).a, 0);
            EXPECT_EQ(page.pixel(x, y1 + 1).a, 0);
        }
    }
    if (kWritePictures) test::write_png(page, "assets/stickers_inserted");
}
