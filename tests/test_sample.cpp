/*
 * Pins down the built-in sample comic and the embedded photos it uses. The photos are checked
 * twice, by a small header reader written here and by the library's own decoder, so the two must
 * agree on the dimensions. The project tests then compare fields, frames and styles with literal
 * values, finding elements by their index in the page. Ids and times change from call to call, so
 * comparing two projects needs the helpers that collect ids and copy them across.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "vantrelo/embedded.h"
#include "vantrelo/photo.h"
#include "vantrelo/sample.h"

namespace vantrelo {
namespace {

// Reads four bytes, lowest first. Each byte is widened before the shift, because a byte promoted
// to int and shifted by 24 could reach the sign bit. The caller must make sure that at + 3 is
// inside the span.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// Result of the header reader. ok turns true only after the last check has passed; until then
// error holds the reason for the failure.
struct Vp8Info {
    bool ok = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string error;
};

// Reads a simple lossy WebP: RIFF, WEBP, exactly one "VP8 " chunk (no alpha,
// no extended header, no metadata), a key frame and its 14-bit dimensions.
Vp8Info read_vp8_header(std::span<const std::uint8_t> b) {
    Vp8Info info;
    // 30 bytes cover the 12-byte RIFF header, the 8-byte chunk header and the 10 bytes of frame
    // header, so the fixed indices below, up to b[29], stay in range. The comma expression stores
    // the reason and then returns info.
    if (b.size() < 30) return info.error = "too short", info;
    if (std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WEBP")
        return info.error = "not RIFF/WEBP", info;
    // The RIFF size leaves out the first 8 bytes, which are the tag and the size field itself.
    if (le32(b, 4) + 8 != b.size()) return info.error = "RIFF size does not cover the file", info;
    if (std::string(b.begin() + 12, b.begin() + 16) != "VP8 ")
        return info.error = "first chunk is not VP8", info;
    const std::uint32_t chunk = le32(b, 16);
    // The payload starts at byte 20 and an odd length is padded with one byte: a chunk of 101
    // bytes must end the file at 20 + 101 + 1 = 122. Anything after that would be a further chunk.
    if (20 + chunk + (chunk & 1) != b.size()) return info.error = "more than one chunk", info;
    // The frame tag is three bytes, lowest first, and its lowest bit is 0 for a key frame. This
    // has to be tested before the start code and the dimensions, which only key frames carry.
    const std::uint32_t tag = b[20] | b[21] << 8 | b[22] << 16;
    if (tag & 1) return info.error = "not a key frame", info;
    if (b[23] != 0x9d || b[24] != 0x01 || b[25] != 0x2a) return info.error = "bad start code", info;
    // The top two bits of each 16-bit field hold a scaling hint, so the mask keeps the 14 bits of
    // size. For example, bytes 80 07 read as 0x0780, which is 1920.
    info.width = (b[26] | b[27] << 8) & 0x3fff;
    info.height = (b[28] | b[29] << 8) & 0x3fff;
    info.ok = true;
    return info;
}

TEST(SamplePhotos, AreSingleFrameLossyWebpOfTheirSizes) {
    struct Case {
        const char* name;
        std::uint32_t width, height;
    };
    const Case cases[] = {
        {"photos/rooftop-express-1.webp", 1920, 1081},
        {"photos/rooftop-express-2.webp", 1440, 1800},
        {"photos/rooftop-express-3.webp", 1600, 1067},
        {"photos/rooftop-express-4.webp", 1920, 2400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = embedded_file(c.name);
        ASSERT_FALSE(bytes.empty());
        // Photos of this size at a normal quality; a broken encode would be tiny.
        EXPECT_GT(bytes.size(), 200'000u);
        EXPECT_LT(bytes.size(), 600'000u);
        const Vp8Info info = read_vp8_header(bytes);
        ASSERT_TRUE(info.ok) << info.error;
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        // The decoded size must equal the photo's own size, not the 64 x 64 passed in.
        const auto decoded = decode_image_bytes(bytes, 64, 64);
        ASSERT_TRUE(decoded) << "the photo decodes";
        EXPECT_EQ(decoded->width, c.width);
        EXPECT_EQ(decoded->height, c.height);
    }
}

// Every id in the project, in document order.
std::vector<Uuid> all_ids(const ComicProject& p) {
    std::vector<Uuid> ids{p.id};
    for (const ComicPage& page : p.pages) {
        ids.push_back(page.id);
        for (const ComicElement& e : page.elements) {
            ids.push_back(e.id);
            // An element without a tail list adds just its own id.
            if (e.balloonTails)
                for (const ComicBalloonTail& t : *e.balloonTails) ids.push_back(t.id);
        }
    }
    return ids;
}

// Copies `from`'s ids into `to`, element by element, so only content is compared.
void copy_ids(const ComicProject& from, ComicProject& to) {
    to.id = from.id;
    // The times are copied too, since the clock can move on between two calls.
    to.createdAt = from.createdAt;
    to.modifiedAt = from.modifiedAt;
    // Walks the sizes of `to` and indexes `from` with them, so both projects must have the same
    // structure.
    for (std::size_t p = 0; p < to.pages.size(); ++p) {
        to.pages[p].id = from.pages[p].id;
        for (std::size_t i = 0; i < to.pages[p].elements.size(); ++i) {
            ComicElement& e = to.pages[p].elements[i];
            const ComicElement& f = from.pages[p].elements[i];
            e.id = f.id;
            // If just one side has tails, nothing is copied and the later comparison reports the
            // difference.
            if (e.balloonTails && f.balloonTails)
                for (std::size_t t = 0; t < e.balloonTails->size(); ++t)
                    (*e.balloonTails)[t].id = (*f.balloonTails)[t].id;
        }
    }
}

TEST(SampleProject, TwoCallsDifferOnlyInIdsAndTimes) {
    const ComicProject a = sample_project();
    const ComicProject b = sample_project();
    const auto ids_a = all_ids(a), ids_b = all_ids(b);
    // Unequal counts mean different structures, which copy_ids cannot walk, so the test stops
    // here.
    ASSERT_EQ(ids_a.size(), ids_b.size());
    std::set<Uuid> seen(ids_a.begin(), ids_a.end());
    seen.insert(ids_b.begin(), ids_b.end());
    // The set drops duplicates, so an id repeated inside one project or shared by both makes it
    // too small. With 14 ids in each, it must hold 28.
    EXPECT_EQ(seen.size(), ids_a.size() * 2) << "every id is new";

    ComicProject b_with_a_ids = b;
    copy_ids(a, b_with_a_ids);
    // The photo buffers are separate objects, so this passes only if image bytes compare by
    // content.
    EXPECT_EQ(a, b_with_a_ids);
    // Each call has its own copy of the photo bytes.
    EXPECT_NE(a.pages[0].elements[0].imageBytes->identity(), b.pages[0].elements[0].imageBytes->identity());
}

TEST(SampleProject, ProjectFields) {
    const ComicProject p = sample_project();
    EXPECT_EQ(p.formatVersion, 2u);
    EXPECT_EQ(p.title, "Rooftop Express");
    EXPECT_EQ(p.createdAt, p.modifiedAt);
    // A lower bound is enough to rule out a time that was left at zero.
    EXPECT_GT(p.createdAt.seconds, 1'700'000'000);
    ASSERT_EQ(p.pages.size(), 1u);
    const ComicPage& page = p.pages[0];
    EXPECT_EQ(page.name, "Rooftop Express");
    // 11 x 8.5 inches in landscape, at 72 units to the inch.
    EXPECT_EQ(page.width, 792);
    EXPECT_EQ(page.height, 612);
    EXPECT_EQ(page.backgroundHex, "#FFFDF5");
    EXPECT_FALSE(page.backgroundGradientEndHex);
    EXPECT_EQ(page.texture, PageTexture::None);
    EXPECT_EQ(page.bleed, 0);
    EXPECT_EQ(page.safeAreaInset, 18);
}

TEST(SampleProject, ElementsInOrderWithTheirFrames) {
    struct Row {
        ElementKind kind;
        double x, y, w, h;
        const char* text;
        const char* fill;
        double stroke_width;
    };
    // The four panels come first, so the lettering, captions and balloons are painted over them.
    // Their frames leave gaps of 12 and margins of 28: 28 + 468 = 496, the next panel starts at
    // 508 and ends at 764, and 792 - 764 = 28. The tests below pick elements by these positions,
    // so a reordering must be followed there.
    const Row rows[] = {
        {ElementKind::Panel, 28, 86, 468, 256, "", "#E9EEF5", 3},
        {ElementKind::Panel, 508, 86, 256, 256, "", "#DDE7F5", 3},
        {ElementKind::Panel, 28, 354, 468, 230, "", "#F0E7DC", 3},
        {ElementKind::Panel, 508, 354, 256, 230, "", "#E5E7EB", 3},
        {ElementKind::Lettering, 36, 14, 420, 62, "ROOFTOP EXPRESS", "#FFE064", 3.2},
        {ElementKind::Caption, 508, 22, 256, 46, "ONE LAST DELIVERY.", "#D62828", 2.5},
        {ElementKind::Balloon, 48, 102, 160, 66, "MOVE, PIP!", "#FFFFFF", 2.5},
        {ElementKind::Lettering, 340, 266, 148, 68, "WHOOSH!", "#FFE064", 3},
        {ElementKind::Caption, 42, 368, 204, 44, "THE CITY WON'T WAIT.", "#147A64", 2.5},
        {ElementKind::Balloon, 560, 366, 152, 68, "WELCOME\nHOME.", "#FFFFFF", 2.5},
    };
    const ComicPage page = sample_page();
    // A fatal check, because the loop indexes the page by the table's length.
    ASSERT_EQ(page.elements.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i + 1);
        const ComicElement& e = page.elements[i];
        const Row& r = rows[i];
        EXPECT_EQ(e.kind, r.kind);
        EXPECT_EQ(e.frame, (CanvasRect{{r.x, r.y}, {r.w, r.h}}));
        EXPECT_EQ(e.text, r.text);
        EXPECT_EQ(e.fillHex, r.fill);
        EXPECT_EQ(e.strokeWidth, r.stroke_width);
        EXPECT_EQ(e.imageBytes.has_value(), i < 4) << "only the panels carry photos";
        // The photos travel inside the project as bytes, so no element may refer to one by path.
        EXPECT_FALSE(e.imageStoragePath);
    }
    // 7 letters, one newline and 5 more characters: the line break is a single character, not a
    // backslash and an n.
    EXPECT_EQ(page.elements[9].text.size(), 13u);
}

TEST(SampleProject, PanelsHoldTheEmbeddedPhotos) {
    const ComicPage page = sample_page();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ComicElement& e = page.elements[i];
        // File names count from 1, so panel 0 holds photo 1.
        const auto stored = embedded_file("photos/rooftop-express-" + std::to_string(i + 1) + ".webp");
        ASSERT_TRUE(e.imageBytes);
        // A span has no equality operator, hence the copy into a vector. The panel must keep the
        // encoded file byte for byte, not decoded pixels.
        EXPECT_EQ(e.imageBytes->bytes(), std::vector<std::uint8_t>(stored.begin(), stored.end()));
        EXPECT_EQ(e.imageScale, 1);
        EXPECT_EQ(e.imageOffsetX, 0);
        EXPECT_EQ(e.imageOffsetY, 0);
        EXPECT_EQ(e.imageContentMode, ImageContentMode::Fill);
        EXPECT_EQ(e.imageFilter, ImageFilter::None);
    }
}

TEST(SampleProject, LetteringCaptionsAndBalloons) {
    const ComicPage page = sample_page();
    const ComicElement& title = page.elements[4];
    EXPECT_EQ(title.strokeHex, "#101216");
    EXPECT_EQ(title.fontSize, 46);
    EXPECT_EQ(title.rotationDegrees, 0);
    // Exact comparison of fractions works here because the same literal is stored unchanged; a
    // computed value could differ in its last bits.
    EXPECT_EQ(title.letteringWarp, 0.12);
    EXPECT_EQ(title.letteringDepth, 4);
    EXPECT_EQ(title.artwork->gradientEndHex, "#FF9F1C");
    EXPECT_EQ(title.fontName, "Bangers-Regular");
    EXPECT_EQ(title.letteringMode, LetteringMode::Path);
    EXPECT_EQ(title.letteringShear, 0.14);
    EXPECT_EQ(title.artwork->shape, BalloonShape::Headline);

    const ComicElement& whoosh = page.elements[7];
    EXPECT_EQ(whoosh.fontSize, 34);
    EXPECT_EQ(whoosh.rotationDegrees, -6);
    EXPECT_EQ(whoosh.letteringWarp, 0.22);
    EXPECT_EQ(whoosh.letteringDepth, 4);
    EXPECT_EQ(whoosh.artwork->gradientEndHex, "#FF6B57");

    const ComicElement& cap1 = page.elements[5];
    const ComicElement& cap2 = page.elements[8];
    EXPECT_EQ(cap1.artwork->shape, BalloonShape::Box);
    EXPECT_EQ(cap2.artwork->shape, BalloonShape::Slant);
    // The two captions share everything checked in this loop; they differ in shape, font size,
    // fill and text.
    for (const ComicElement* c : {&cap1, &cap2}) {
        EXPECT_EQ(c->strokeHex, "#101216");
        EXPECT_EQ(c->fontName, "BebasNeue-Regular");
        EXPECT_EQ(c->artwork->textHex, "#FFFFFF");
        EXPECT_TRUE(c->artwork->shadow);
        EXPECT_EQ(c->cornerRadius, 4);
        EXPECT_EQ(c->decorativeCapEnabled, true);
    }
    EXPECT_EQ(cap1.fontSize, 21);
    EXPECT_EQ(cap2.fontSize, 19);

    // Holds what differs between the two balloons; the values written directly in the loop are
    // common to both.
    struct TailRow {
        std::size_t index;
        double font_size, bend;
        CanvasPoint tip;
    };
    for (const TailRow& r : {TailRow{6, 14, 0.25, {1.12, 1.38}}, TailRow{9, 13, -0.2, {0.42, 1.38}}}) {
        SCOPED_TRACE(r.index);
        const ComicElement& b = page.elements[r.index];
        EXPECT_EQ(b.fontSize, r.font_size);
        EXPECT_EQ(b.fontName, "RedHatText");
        EXPECT_EQ(b.strokeHex, "#1F2328");
        EXPECT_EQ(b.cornerRadius, 18);
        EXPECT_EQ(b.artwork->shape, BalloonShape::Oval);
        EXPECT_TRUE(b.artwork->shadow);
        EXPECT_EQ(b.artwork->bridgeBend, 0.15);
        // The same 0.28 is expected as the length in the tail list, so a change to one has to be
        // made to the other.
        EXPECT_EQ(b.balloonTailLength, 0.28) << "legacy tail fields stay";
        ASSERT_TRUE(b.balloonTails);
        ASSERT_EQ(b.balloonTails->size(), 1u);
        const ComicBalloonTail& t = b.balloonTails->front();
        EXPECT_EQ(t.anchor, 0.38);
        EXPECT_EQ(t.length, 0.28);
        EXPECT_EQ(t.width, 0.24);
        EXPECT_EQ(t.bend, r.bend);
        EXPECT_FALSE(t.isReversed);
        EXPECT_EQ(t.style, TailStyle::Curved);
        EXPECT_EQ(t.tip, r.tip);
    }
}

}  // namespace
}  // namespace vantrelo
