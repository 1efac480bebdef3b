// PNG files of the editor: the embedded window icon read in, screenshots written out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/png_image.h"
#include "vantrelo/embedded.h"

namespace vantrelo::platform {
namespace {

namespace fs = std::filesystem;

// Checks PNG decoding and writing through real files in the test output folder. The tests decode
// the embedded icon, feed in damaged bytes, and write small images that are then loaded back
// through this helper and the decoder. A file that can't be opened gives an empty vector here, so
// a caller sees a failed decode or comparison instead of an exception.
std::vector<std::uint8_t> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngImage, TheEmbeddedIconIs512SquareRgba) {
    const auto icon = decode_png_rgba(embedded_file("icon/vantrelo-512.png"));
    ASSERT_TRUE(icon) << icon.error();
    EXPECT_EQ(icon->width, 512u);
    EXPECT_EQ(icon->height, 512u);
    // Has to stop the test on failure, because the two lookups below index into this buffer.
    ASSERT_EQ(icon->pixels.size(), 512u * 512u * 4u);
    // Drawn on a transparent square: a corner is clear, the balloon's middle is opaque.
    EXPECT_EQ(icon->pixels[3], 0);
    // Row 256, column 256: (256 * 512 + 256) * 4 + 3 = 525315, the alpha byte of that pixel.
    EXPECT_EQ(icon->pixels[(256u * 512u + 256u) * 4u + 3u], 255);
}

TEST(PngImage, BytesThatAreNotAWholePngFail) {
    const auto icon = embedded_file("icon/vantrelo-512.png");
    const std::vector<std::uint8_t> whole(icon.begin(), icon.end());
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
        {"the signature alone", {whole.begin(), whole.begin() + 8}},
        {"cut in the middle", {whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decode_png_rgba(c.bytes));
    }
}

TEST(PngImage, WrittenPixelsReadBackExactly) {
    const fs::path folder = fs::path(VANTRELO_TEST_OUTPUT_DIR) / "editor_png";
    fs::create_directories(folder);
    RgbaImage image{3, 2, {}};
    // The six pixels all differ, alpha included: i = 5 gives {5, 200, 200, 250}. Swapped rows or
    // channels, or alpha multiplied into the colours, would therefore show.
    for (std::uint8_t i = 0; i < 6; ++i)
        image.pixels.insert(image.pixels.end(), {i, std::uint8_t(40 * i), 200, std::uint8_t(255 - i)});
    const fs::path path = folder / "round_trip.png";
    ASSERT_TRUE(write_png_rgba(image, path));
    const auto back = decode_png_rgba(read_file(path));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, image);
    EXPECT_FALSE(fs::exists(folder / "round_trip.png.partial"));
}

TEST(PngImage, AFailedWriteLeavesTheOldFileAndNoPartOfTheNew) {
    const fs::path folder = fs::path(VANTRELO_TEST_OUTPUT_DIR) / "editor_png_fail";
    // Leftovers of an earlier run would spoil the entry count at the end.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const RgbaImage good{1, 1, {1, 2, 3, 255}};
    const fs::path path = folder / "shot.png";
    ASSERT_TRUE(write_png_rgba(good, path));
    const auto before = read_file(path);

    EXPECT_FALSE(write_png_rgba(RgbaImage{2, 2, {1, 2, 3}}, path));  // pixels shorter than the size
    EXPECT_FALSE(write_png_rgba(RgbaImage{}, path));
    EXPECT_FALSE(write_png_rgba(good, folder / "missing" / "shot.png"));
    EXPECT_EQ(read_file(path), before);
    // Just shot.png may remain; a leftover partial file or a created "missing" folder would make
    // it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace vantrelo::platform
