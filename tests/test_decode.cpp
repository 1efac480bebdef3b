/*
 * Checks the image decoders by encoding small pictures with the fixtures, decoding them and
 * comparing size, layout and pixels: exactly for lossless formats, by mean error for lossy ones. A
 * second group patches or builds headers that claim huge sizes and checks that they are refused,
 * in several cases also that the peak memory of the process hardly grows. The SVG group renders
 * text into a box and checks fitting, straight alpha, the refusal to load linked files, and
 * recognition by the first bytes. The last test covers shrinking a decoded image.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "photo/decoders.h"
#include "photo_fixtures.h"
#include "vantrelo/photo.h"

using namespace vantrelo;
namespace fx = vantrelo::fixtures;

namespace {

// The result only points into the string, so the string has to outlive it.
std::span<const std::uint8_t> as_bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The two numbers are the box an SVG is fitted into; raster images in these tests come back at
// their own size, a 3 x 2 PNG as 3 x 2.
std::optional<DecodedImage> decode(const fx::Bytes& b) {
    return decode_image_bytes(b, 1024, 1024);
}

// A 3 x 2 picture with six distinct colours.
const std::uint8_t kRgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 200, 100, 50, 255, 255, 255};

std::vector<std::uint8_t> rgba_of(const DecodedImage& d) {
    return to_rgba_image(d).pixels;
}

// ru_maxrss is in KiB on Linux and is a high-water mark: it does not fall when memory is freed. A
// difference between two readings therefore shows only growth beyond the highest use so far.
long peak_rss_kib() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

TEST(DecodePng, EightAndSixteenBitColour) {
    auto s = fx::png_layout(3, 2, PNG_COLOR_TYPE_RGB, 8);
    s.rows = kRgb;
    auto d = decode(fx::encode_png(s));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->width, 3u);
    EXPECT_EQ(d->height, 2u);
    EXPECT_EQ(d->layout, PixelLayout::Rgb8);
    EXPECT_EQ(d->pixels, std::vector<std::uint8_t>(std::begin(kRgb), std::end(kRgb)));

    // 16-bit samples k * 257 scale exactly to k; alpha is kept.
    std::vector<std::uint8_t> rows;
    // For example 257 * 128 is 0x8080, whose two bytes are both 128. With such samples, rounding
    // and simply keeping the high byte give the same result, so the expected values are exact.
    const std::uint16_t samples[] = {0, 257 * 128, 65535, 257 * 7, 257 * 200, 257 * 1, 257 * 99, 257 * 250};
    // PNG stores 16-bit samples with the high byte first.
    for (auto v : samples) rows.push_back(std::uint8_t(v >> 8)), rows.push_back(std::uint8_t(v));
    auto s16 = fx::png_layout(2, 1, PNG_COLOR_TYPE_RGBA, 16);
    s16.rows = rows.data();
    auto d16 = decode(fx::encode_png(s16));
    ASSERT_TRUE(d16);
    EXPECT_EQ(d16->layout, PixelLayout::Rgba8);
    EXPECT_EQ(d16->pixels, (std::vector<std::uint8_t>{0, 128, 255, 7, 200, 1, 99, 250}));

    // Interlaced files decode to the same pixels.
    s.interlaced = true;
    // The layout still points at kRgb, so only the order in which the file stores the pixels has
    // changed.
    auto di = decode(fx::encode_png(s));
    ASSERT_TRUE(di);
    EXPECT_EQ(di->pixels, d->pixels);
}

TEST(DecodePng, GreyAndPaletteWithTransparency) {
    // Grey with a transparent grey value becomes grey + alpha.
    const std::uint8_t grey[] = {10, 99, 200, 99};
    auto g = fx::png_layout(4, 1, PNG_COLOR_TYPE_GRAY, 8);
    g.rows = grey;
    // The transparent value is matched exactly: both pixels of 99 get alpha 0, while 10 and 200
    // get 255. The colour under alpha 0 stays 99.
    g.has_trns_color = true;
    g.trns_color.gray = 99;
    auto dg = decode(fx::encode_png(g));
    ASSERT_TRUE(dg);
    EXPECT_EQ(dg->layout, PixelLayout::GrayAlpha8);
    EXPECT_EQ(rgba_of(*dg),
              (std::vector<std::uint8_t>{10, 10, 10, 255, 99, 99, 99, 0, 200, 200, 200, 255, 99, 99, 99, 0}));

    // 2-bit grey expands to 8 bits.
    const std::uint8_t packed[] = {0b00011011};
    // The byte holds the samples 0, 1, 2 and 3 from its high bits down. Expanding 2 bits to 8
    // multiplies by 85, so 3 becomes 255.
    auto g2 = fx::png_layout(4, 1, PNG_COLOR_TYPE_GRAY, 2);
    g2.rows = packed;
    auto d2 = decode(fx::encode_png(g2));
    ASSERT_TRUE(d2);
    EXPECT_EQ(d2->layout, PixelLayout::Gray8);
    EXPECT_EQ(d2->pixels, (std::vector<std::uint8_t>{0, 85, 170, 255}));

    // 4-bit palette with partial alpha entries.
    const std::uint8_t indices[] = {0x01, 0x23};
    auto p = fx::png_layout(4, 1, PNG_COLOR_TYPE_PALETTE, 4);
    p.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 8, 7}};
    // Two alpha values for four palette entries: entries without one are opaque, so the last two
    // pixels expect 255. The packed indices are 0, 1, 2, 3, with the high half of each byte first.
    p.trns_alpha = {0, 128};
    p.rows = indices;
    auto dp = decode(fx::encode_png(p));
    ASSERT_TRUE(dp);
    EXPECT_EQ(dp->layout, PixelLayout::Rgba8);
    EXPECT_EQ(dp->pixels,
              (std::vector<std::uint8_t>{255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255, 9, 8, 7, 255}));
}

TEST(DecodeJpeg, BaselineProgressiveAndGrey) {
    const auto photo = fx::synthetic_photo(64, 48, 3);
    for (bool progressive : {false, true}) {
        auto d = decode(fx::encode_jpeg(photo.data(), 64, 48, 95, progressive));
        ASSERT_TRUE(d) << progressive;
        EXPECT_EQ(d->width, 64u);
        EXPECT_EQ(d->height, 48u);
        EXPECT_EQ(d->layout, PixelLayout::Rgba8);
        double err = 0;
        for (std::size_t i = 0; i < 64 * 48; ++i) {
            // JPEG has no alpha, so the source steps by 3 bytes a pixel and the result by 4, with
            // the fourth byte filled in as 255.
            for (int c = 0; c < 3; ++c) err += std::abs(int(d->pixels[i * 4 + c]) - int(photo[i * 3 + c]));
            ASSERT_EQ(d->pixels[i * 4 + 3], 255);
        }
        // Compression loses detail, so the mean difference per colour sample is bounded instead of
        // asking for equality; 6 levels of 255 leave room for that but not for swapped channels or
        // shifted rows.
        EXPECT_LT(err / (64 * 48 * 3), 6.0) << progressive;
    }
    std::vector<std::uint8_t> flat(16 * 16, 77);
    auto g = decode(fx::encode_jpeg(flat.data(), 16, 16, 90, false, true));
    ASSERT_TRUE(g);
    EXPECT_NEAR(g->pixels[0], 77, 1);
    // In a flat grey picture this holds for either kind of layout: the two bytes are neighbouring
    // pixels in a grey one, and red and green of one pixel in a colour one.
    EXPECT_EQ(g->pixels[0], g->pixels[1]);
}

// With inverted storage each colour is the ink value times the black value over 255. The right
// block has 0, 255, 255 and black 128, so red is 0 * 128 / 255 = 0 and green and blue are 255 *
// 128 / 255 = 128.
TEST(DecodeJpeg, CmykAndYcckBecomeRgb) {
    // Two flat 8 x 8 blocks (stored inverted: 255 is no ink): white and a
    // half-black cyan, which is (0, 128, 128).
    std::vector<std::uint8_t> cmyk;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (x < 8)
                cmyk.insert(cmyk.end(), {255, 255, 255, 255});
            else
                cmyk.insert(cmyk.end(), {0, 255, 255, 128});
        }
    }
    for (bool ycck : {false, true}) {
        auto d = decode(fx::encode_cmyk_jpeg(cmyk.data(), 16, 8, ycck));
        ASSERT_TRUE(d) << ycck;
        ASSERT_EQ(d->layout, PixelLayout::Rgba8);
        // Column 3 and column 12 of row 3 lie inside the left and the right block, away from the
        // edge between them where compression could mix the colours.
        const std::uint8_t* white = d->pixels.data() + (3 * 16 + 3) * 4;
        const std::uint8_t* cyan = d->pixels.data() + (3 * 16 + 12) * 4;
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(white[c], 255, 2) << ycck;
        EXPECT_NEAR(cyan[0], 0, 2) << ycck;
        EXPECT_NEAR(cyan[1], 128, 2) << ycck;
        EXPECT_NEAR(cyan[2], 128, 2) << ycck;
        EXPECT_EQ(white[3], 255);
        EXPECT_EQ(cyan[3], 255);
    }
}

TEST(DecodeWebp, AnimationGivesItsFirstFrameOnTheCanvas) {
    // Encodes one frame of a single colour, losslessly, so the canvas can be compared with exact
    // values.
    const auto solid = [](std::uint32_t w, std::uint32_t h, std::array<std::uint8_t, 4> c) {
        std::vector<std::uint8_t> px;
        for (std::uint32_t i = 0; i < w * h; ++i) px.insert(px.end(), c.begin(), c.end());
        return fx::encode_webp(px.data(), w, h, true, true);
    };
    // The first frame covers only the lower right of a 6 x 4 canvas; the second would paint it all blue.
    const auto anim = fx::encode_animated_webp(
        6, 4, {{solid(4, 2, {255, 0, 0, 255}), 2, 2, 4, 2}, {solid(6, 4, {0, 0, 255, 255}), 0, 0, 6, 4}});
    auto d = decode(anim);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->width, 6u);
    EXPECT_EQ(d->height, 4u);
    ASSERT_EQ(d->layout, PixelLayout::Rgba8);
    // Frame one covers columns 2 to 5 of rows 2 and 3. The rest of the canvas must be transparent,
    // and blue must be 0 in every pixel, which fails if the second frame was drawn.
    for (std::uint32_t y = 0; y < 4; ++y) {
        for (std::uint32_t x = 0; x < 6; ++x) {
            const std::uint8_t* p = d->pixels.data() + (y * 6 + x) * 4;
            const bool inside = x >= 2 && y >= 2;
            EXPECT_EQ(p[3], inside ? 255 : 0) << x << "," << y;
            if (inside) {
                EXPECT_EQ(p[0], 255) << x << "," << y;
            }
            EXPECT_EQ(p[2], 0) << x << "," << y;
        }
    }
    // A canvas beyond the limits is refused before anything is decoded.
    auto big = fx::encode_animated_webp(20000, 20000, {{solid(4, 2, {255, 0, 0, 255}), 0, 0, 4, 2}});
    // The frame itself is only 4 x 2; it is the canvas of 400 million pixels that has to cause the
    // refusal.
    EXPECT_FALSE(decode(big));
}

TEST(DecodeWebp, LossyAndLossless) {
    const auto rgba = fx::synthetic_photo(40, 30, 4);
    auto lossless = decode(fx::encode_webp(rgba.data(), 40, 30, true, true));
    ASSERT_TRUE(lossless);
    EXPECT_EQ(lossless->layout, PixelLayout::Rgba8);
    // Lossless data must come back byte for byte, alpha included.
    EXPECT_EQ(lossless->pixels, rgba);

    const auto rgb = fx::synthetic_photo(40, 30, 3);
    auto lossy = decode(fx::encode_webp(rgb.data(), 40, 30, false, false, 95));
    ASSERT_TRUE(lossy);
    EXPECT_EQ(lossy->layout, PixelLayout::Rgb8);
    ASSERT_EQ(lossy->pixels.size(), rgb.size());
    double err = 0;
    for (std::size_t i = 0; i < rgb.size(); ++i) err += std::abs(int(lossy->pixels[i]) - int(rgb[i]));
    // The picture has 40 * 30 * 3 = 3600 samples, so the summed difference has to stay below
    // 28800.
    EXPECT_LT(err / double(rgb.size()), 8.0);
}

TEST(DecodeBmp, TwentyFourAndThirtyTwoBit) {
    auto d24 = decode(fx::encode_bmp(kRgb, 3, 2, false));
    ASSERT_TRUE(d24);
    EXPECT_EQ(d24->layout, PixelLayout::Rgb8);
    // A row of three 24-bit pixels is 9 bytes, which BMP pads to 12. Equality over both rows shows
    // that the padding is dropped, that the rows are in top-down order and that blue and red are
    // swapped back.
    EXPECT_EQ(d24->pixels, std::vector<std::uint8_t>(std::begin(kRgb), std::end(kRgb)));

    // Alpha runs from 0 to 255 here, so a decoder that ignores the fourth byte or treats it as
    // opaque fails the comparison.
    const std::uint8_t rgba[] = {1, 2, 3, 0, 40, 50, 60, 128, 200, 201, 202, 255, 7, 8, 9, 10};
    auto d32 = decode(fx::encode_bmp(rgba, 2, 2, true));
    ASSERT_TRUE(d32);
    EXPECT_EQ(d32->layout, PixelLayout::Rgba8);
    EXPECT_EQ(d32->pixels, std::vector<std::uint8_t>(std::begin(rgba), std::end(rgba)));
}

TEST(Decode, GarbageTruncatedAndEmptyGiveNothing) {
    auto s = fx::png_layout(3, 2, PNG_COLOR_TYPE_RGB, 8);
    s.rows = kRgb;
    const auto png = fx::encode_png(s);
    const auto photo = fx::synthetic_photo(32, 32, 3);
    const auto jpeg = fx::encode_jpeg(photo.data(), 32, 32, 80, false);
    const auto webp = fx::encode_webp(photo.data(), 32, 32, false, false);
    const auto bmp = fx::encode_bmp(kRgb, 3, 2, false);
    EXPECT_FALSE(decode({}));
    EXPECT_FALSE(decode(fx::Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}));
    EXPECT_FALSE(decode(fx::Bytes(100, 0xAB)));
    for (const fx::Bytes* whole : {&png, &webp, &bmp}) {
        // The cuts fall inside the signature, in the middle, and just before the end. For the PNG
        // the last cut removes only the checksum of the closing chunk, and even that must be
        // refused.
        for (std::size_t cut : {std::size_t(4), whole->size() / 2, whole->size() - 4}) {
            EXPECT_FALSE(decode(fx::Bytes(whole->begin(), whole->begin() + cut))) << cut;
        }
    }
    // libjpeg pads a truncated scan with grey rather than failing; a file cut
    // inside its header does not decode.
    EXPECT_FALSE(decode(fx::Bytes(jpeg.begin(), jpeg.begin() + 40)));
}

// ---------------------------------------------------------------------------
// Decompression bombs: the header is checked before any pixel memory exists.

namespace {

// High byte first, as PNG wants its numbers: 0x69000025 is appended as 69 00 00 25.
void put_be(fx::Bytes& b, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(std::uint8_t(v >> (8 * i)));
}

// Appends one chunk: length, four-letter type, data, checksum. The length counts only the data,
// while the checksum covers type and data but not the length, which is why start is taken after
// the length is written. The type must have at least four characters.
void png_chunk(fx::Bytes& b, const char* type, const fx::Bytes& data) {
    put_be(b, std::uint32_t(data.size()));
    const std::size_t start = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    put_be(b, std::uint32_t(crc32(0, b.data() + start, uInt(b.size() - start))));
}

// Builds a PNG whose chunks and checksums are in order but whose pixel data is far too short for
// the claimed size. A refusal therefore cannot come from a damaged header.
fx::Bytes bomb_png(std::uint32_t w, std::uint32_t h) {
    fx::Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    fx::Bytes ihdr;
    put_be(ihdr, w);
    put_be(ihdr, h);
    // Bit depth 8 and colour type 2 (RGB), then compression, filter and interlace, each 0.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    png_chunk(b, "IHDR", ihdr);
    // A few KiB of zeros deflate to a tiny stream; a real bomb continues for gigabytes.
    fx::Bytes zeros(1 << 16, 0), z(compressBound(uLong(zeros.size())));
    // On entry zn is the room in the buffer; compress2 replaces it with the bytes written, and the
    // resize drops the unused rest.
    uLongf zn = z.size();
    compress2(z.data(), &zn, zeros.data(), uLong(zeros.size()), 9);
    z.resize(zn);
    png_chunk(b, "IDAT", z);
    png_chunk(b, "IEND", {});
    return b;
}

}  // namespace

TEST(DecodeBombs, HugePngRefusedWithLittleMemory) {
    const long before = peak_rss_kib();
    // 100000 x 100000 is ten thousand million pixels, or 30 GB as RGB.
    EXPECT_FALSE(decode(bomb_png(100000, 100000)));
    // This one has only 262144 pixels, so it is the length of the side that gets it refused and
    // not the area.
    EXPECT_FALSE(decode(bomb_png(32768, 8)));      // one side too long
    EXPECT_FALSE(decode(bomb_png(12000, 12000)));  // 144 million pixels
    // Both sides are in KiB, so the limit is 64 MiB, far less than any buffer for the two large
    // pictures would need.
    EXPECT_LT(peak_rss_kib() - before, 64 * 1024);
}

// libpng allocates and clears a whole ancillary chunk before reading it: a
// tiny file must not make it take gigabytes.
TEST(DecodeBombs, HugeDeclaredPngChunkRefusedWithLittleMemory) {
    auto layout = fx::png_layout(3, 2, PNG_COLOR_TYPE_RGB, 8);
    layout.rows = kRgb;
    const fx::Bytes whole = fx::encode_png(layout);
    // A text chunk before the image data: small ones are read, one declaring
    // 1.7 GB (cut off, as in a crafted or broken file) is not.
    const std::size_t after_ihdr = 8 + 12 + 13;
    // The first 33 bytes are the 8-byte signature and the header chunk, which has 13 bytes of data
    // and 12 of length, type and checksum. A chunk inserted here comes before the image data.
    fx::Bytes with_text(whole.begin(), whole.begin() + after_ihdr);
    // A keyword, a zero byte and the text, as this chunk type requires. That it still decodes
    // shows that the refusal below is due to the declared size and not to the kind of chunk.
    png_chunk(with_text, "tEXt", fx::Bytes{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'});
    with_text.insert(with_text.end(), whole.begin() + after_ihdr, whole.end());
    EXPECT_TRUE(decode(with_text));

    fx::Bytes huge(whole.begin(), whole.begin() + after_ihdr);
    // The length is 1761607717, still below the 2^31 - 1 that PNG allows, so it is not invalid as
    // a number. Only four bytes of data follow it.
    put_be(huge, 0x69000025u);
    huge.insert(huge.end(), {'t', 'E', 'X', 't', 'a', 'b', 'c', 'd'});
    const long before = peak_rss_kib();
    EXPECT_FALSE(decode(huge));
    EXPECT_LT(peak_rss_kib() - before, 128 * 1024);
}

TEST(DecodeBombs, HugeJpegWebpBmpHeadersRefused) {
    const auto photo = fx::synthetic_photo(16, 16, 3);
    auto jpeg = fx::encode_jpeg(photo.data(), 16, 16, 80, false);
    // Looks for the baseline frame header. After the two marker bytes come two of length and one
    // of precision, so height starts at i + 5 and width at i + 7. The loop bound keeps i + 8
    // inside the file.
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = 30000 >> 8, jpeg[i + 6] = 30000 & 0xFF;  // height
            jpeg[i + 7] = 30000 >> 8, jpeg[i + 8] = 30000 & 0xFF;  // width
            break;
        }
    }
    auto webp = fx::encode_webp(photo.data(), 16, 16, false, true);
    // The offsets below hold only for a lossless file without an extended header: the chunk name
    // at 12, its size at 16, the signature byte at 20 and the packed size from 21.
    ASSERT_EQ(std::string(webp.begin() + 12, webp.begin() + 16), "VP8L");
    // 14-bit width - 1 and height - 1 after the signature byte: 16384 x 16384.
    std::uint32_t bits = webp[21] | (webp[22] << 8) | (webp[23] << 16) | (webp[24] << 24);
    // Clears the low 28 bits and sets both 14-bit fields to 16383, which stands for 16384. The top
    // four bits, the alpha flag and the version, stay as encoded.
    bits = (bits & ~0x0FFFFFFFu) | 0x3FFF | (0x3FFFu << 14);
    for (int i = 0; i < 4; ++i) webp[21 + i] = std::uint8_t(bits >> (8 * i));
    auto bmp = fx::encode_bmp(photo.data(), 16, 16, false);
    fx::Bytes big;
    fx::put_le(big, 30000, 4);
    // BMP keeps its width at offset 18 and its height at 22, four bytes each with the low byte
    // first.
    std::copy(big.begin(), big.end(), bmp.begin() + 18);
    std::copy(big.begin(), big.end(), bmp.begin() + 22);

    // Read after the fixtures are built, so that the memory used by the encoders is already part
    // of the starting value.
    const long before = peak_rss_kib();
    EXPECT_FALSE(decode(jpeg));
    EXPECT_FALSE(decode(webp));
    EXPECT_FALSE(decode(bmp));
    EXPECT_LT(peak_rss_kib() - before, 64 * 1024);
}

// stb fills the rows a cut BMP lacks, so a tiny file claiming tens of
// millions of pixels would take seconds; such files must be refused at once,
// whatever compression value they carry (stb reads it as a signed number).
TEST(DecodeBombs, BmpClaimingMoreRowsThanItHoldsRefused) {
    const auto photo = fx::synthetic_photo(16, 16, 3);
    struct Case {
        std::uint32_t compression;
        std::uint32_t width, height;
    };
    // The first two cases claim about 61.9 million pixels over the data of a 16 x 16 picture. The
    // other three keep the true size, so there the compression value alone has to cause the
    // refusal.
    for (const Case c : {Case{0, 2341, 26427}, Case{0x85810085u, 2341, 26427}, Case{0x80000000u, 16, 16},
                         Case{1, 16, 16}, Case{6, 16, 16}}) {
        auto bmp = fx::encode_bmp(photo.data(), 16, 16, false);
        // Sixteen bytes that replace offsets 18 to 33 of the header: width, height, planes, bits
        // per pixel and compression. The order and the widths must match the BMP layout, since
        // they are copied over as one block.
        fx::Bytes field;
        fx::put_le(field, c.width, 4);
        fx::put_le(field, c.height, 4);
        fx::put_le(field, 1, 2);
        fx::put_le(field, 24, 2);
        fx::put_le(field, c.compression, 4);
        std::copy(field.begin(), field.end(), bmp.begin() + 18);
        EXPECT_FALSE(decode(bmp)) << std::hex << c.compression << std::dec << " " << c.width << "x"
                                  << c.height;
    }
    // The file that showed it: 36 bytes claiming 2341 x 26427.
    const fx::Bytes tiny = {0x42, 0x4d, 0xfd, 0x01, 0x2b, 0xff, 0x05, 0xde, 0xff, 0x21, 0x24, 0x00,
                            0x00, 0x00, 0x6c, 0x00, 0x00, 0x00, 0x25, 0x09, 0x00, 0x00, 0x3b, 0x67,
                            0x00, 0x00, 0x01, 0x00, 0x18, 0x00, 0x85, 0x00, 0x81, 0x85, 0x0b, 0x1d};
    EXPECT_FALSE(decode(tiny));
    // A whole file with the same header still decodes.
    EXPECT_TRUE(decode(fx::encode_bmp(photo.data(), 16, 16, false)));
}

TEST(DecodeBombs, ProgressiveJpegScanCountCapped) {
    const auto photo = fx::synthetic_photo(16, 16, 3);
    const auto jpeg = fx::encode_jpeg(photo.data(), 16, 16, 80, true);
    // Repeat the last scan: decoders accept the repeats (with a warning), so
    // only a cap stops a file made of thousands of them.
    std::size_t last_sos = 0;
    // Keeps the position of the last start-of-scan marker. Within compressed data a 0xFF byte is
    // followed by a zero or a restart marker, so this pair cannot turn up there by chance.
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) last_sos = i;
    }
    ASSERT_GT(last_sos, 0u);
    // Runs from the marker up to the two-byte end marker, so copies can be put one after another
    // and the file closed once at the end.
    const fx::Bytes scan(jpeg.begin() + last_sos, jpeg.end() - 2);
    const auto with_repeats = [&](int n) {
        fx::Bytes out(jpeg.begin(), jpeg.end() - 2);
        for (int i = 0; i < n; ++i) out.insert(out.end(), scan.begin(), scan.end());
        out.push_back(0xFF);
        out.push_back(0xD9);
        return out;
    };
    // The two counts only bracket the cap: 50 extra scans must pass and 2000 must not.
    EXPECT_TRUE(decode(with_repeats(50)));
    EXPECT_FALSE(decode(with_repeats(2000)));
}

// ---------------------------------------------------------------------------
// SVG

namespace {

// Declares the xlink prefix in each document, so a body may use xlink:href without being refused
// by the XML parser for an unknown prefix.
std::string svg(const std::string& attrs, const std::string& body = "") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" " + attrs +
           ">" + body + "</svg>";
}

// Sized in percent so that it fills the picture whatever size the attributes give.
const std::string kRedRect = "<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"#ff0000\"/>";

std::optional<RgbaImage> render(const std::string& text, std::uint32_t bw, std::uint32_t bh) {
    return render_svg_to_rgba(as_bytes(text), bw, bh);
}

// Looks only at each fourth byte, the alpha. An image without pixels also counts as transparent,
// so callers check first that rendering gave a result.
bool all_transparent(const RgbaImage& img) {
    for (std::size_t i = 3; i < img.pixels.size(); i += 4) {
        if (img.pixels[i] != 0) return false;
    }
    return true;
}

}  // namespace

TEST(Svg, SizeFittedIntoTheBox) {
    // The wanted size is the SVG's own size times the smaller of the two box ratios. For 100 x 50
    // in 140 x 110 that is min(1.4, 2.2) = 1.4, giving 140 x 70; for a 20 x 40 viewBox it is 110 /
    // 40 = 2.75, giving 55 x 110.
    struct Case {
        std::string attrs;
        std::uint32_t bw, bh, want_w, want_h;
    } cases[] = {
        {"width=\"100\" height=\"50\"", 140, 110, 140, 70},
        {"width=\"100px\" height=\"50px\"", 10, 10, 16, 8},           // box raised to 16 x 16
        {"width=\"100\" height=\"50\"", 100000, 100000, 8192, 4096},  // box capped
        {"width=\"1in\" height=\"10px\"", 960, 960, 960, 100},        // 96 per inch
        {"width=\"50mm\" height=\"25mm\"", 400, 400, 400, 200},
        {"width=\"100%\" height=\"100%\" viewBox=\"0 0 40 20\"", 140, 110, 140, 70},
        {"viewBox=\"0 0 20 40\"", 140, 110, 55, 110},
    };
    for (const auto& c : cases) {
        auto img = render(svg(c.attrs, kRedRect), c.bw, c.bh);
        ASSERT_TRUE(img) << c.attrs;
        EXPECT_EQ(img->width, c.want_w) << c.attrs;
        EXPECT_EQ(img->height, c.want_h) << c.attrs;
        // Offset of the centre pixel; for 140 x 70 that is row 35, column 70, so (35 * 140 + 70) *
        // 4 = 19880. Opaque red there shows that the drawing was scaled along with the canvas.
        const std::size_t mid = (std::size_t(img->height / 2) * img->width + img->width / 2) * 4;
        EXPECT_EQ(img->pixels[mid], 255) << c.attrs;
        EXPECT_EQ(img->pixels[mid + 1], 0) << c.attrs;
        EXPECT_EQ(img->pixels[mid + 3], 255) << c.attrs;
    }
    // Without width, height or viewBox there is no size to fit.
    EXPECT_FALSE(render(svg("", kRedRect), 140, 110));
    EXPECT_FALSE(render("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect", 140, 110));
    EXPECT_FALSE(render("not svg at all", 140, 110));
}

TEST(Svg, SemiTransparentPixelsComeOutStraight) {
    auto img = render(svg("width=\"4\" height=\"4\"",
                          "<rect width=\"4\" height=\"4\" fill=\"#ff8000\" "
                          "fill-opacity=\"0.5\"/>"),
                      16, 16);
    ASSERT_TRUE(img);
    const std::uint8_t* p = img->pixels.data();
    // Half opacity gives alpha 128. Premultiplied colours would read about 128 and 64 here;
    // straight ones keep the 255 and 128 of the fill.
    EXPECT_EQ(p[3], 128);
    EXPECT_NEAR(p[0], 255, 1);
    EXPECT_NEAR(p[1], 128, 2);
    EXPECT_EQ(p[2], 0);
}

TEST(Svg, OnlyDataImagesDraw) {
    const std::uint8_t blue[] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255};
    auto s = fx::png_layout(2, 2, PNG_COLOR_TYPE_RGB, 8);
    s.rows = blue;
    const auto png = fx::encode_png(s);
    const std::filesystem::path dir = VANTRELO_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "svg_linked_blue.png").string();
    // The stream is a temporary, so it is closed at the end of this statement and the file is
    // complete before it is linked to below.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));

    // Gives the link under both attribute names, so the result does not depend on which of them
    // the renderer reads.
    const auto with_image = [](const std::string& href) {
        return svg("width=\"20\" height=\"20\"",
                   "<image x=\"0\" y=\"0\" width=\"20\" height=\"20\" xlink:href=\"" + href + "\" href=\"" +
                       href + "\"/>");
    };
    // The same existing file as a plain path, as a URL and as a bare name, then a network address.
    // The picture must still render, only without the image.
    for (const std::string& href : std::vector<std::string>{file, "file://" + file, "svg_linked_blue.png",
                                                            "http://127.0.0.1:9/x.png"}) {
        auto img = render(with_image(href), 20, 20);
        ASSERT_TRUE(img) << href;
        EXPECT_TRUE(all_transparent(*img)) << href;
    }
    // The counterpart to the loop above: the same element does draw when the data is inside the
    // document, so the transparency there comes from the link.
    auto inline_img = render(with_image("data:image/png;base64," + fx::base64(png)), 20, 20);
    ASSERT_TRUE(inline_img);
    const std::uint8_t* p = inline_img->pixels.data() + (10 * 20 + 10) * 4;
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[3], 255);

    // Other ways of pulling in a file: external entities, XInclude, <use> of
    // another document, CSS @import. Each would paint the whole image red.
    const std::string part = (dir / "svg_linked_part.xml").string();
    const std::string other = (dir / "svg_linked_other.svg").string();
    const std::string css = (dir / "svg_linked.css").string();
    std::ofstream(part) << "<rect width=\"20\" height=\"20\" fill=\"#ff0000\"/>";
    std::ofstream(other) << svg("", "<rect id=\"r\" width=\"20\" height=\"20\" fill=\"#ff0000\"/>");
    std::ofstream(css) << "rect { fill: #ff0000; }";
    const std::string size = "width=\"20\" height=\"20\"";
    // Without the stylesheet this rectangle paints nothing. A CSS rule overrides the fill
    // attribute, so red would appear if the import were followed.
    const std::string rect = "<rect width=\"20\" height=\"20\" fill=\"none\"/>";
    for (const std::string& doc : {
             "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY x SYSTEM \"file://" + part + "\">]>" +
                 svg(size, "&x;"),
             "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY x SYSTEM \"" + part + "\">]>" + svg(size, "&x;"),
             svg(size + " xmlns:xi=\"http://www.w3.org/2001/XInclude\"",
                 "<xi:include href=\"file://" + part + "\" parse=\"xml\"/>"),
             svg(size, "<use xlink:href=\"file://" + other + "#r\" href=\"file://" + other + "#r\"/>"),
             svg(size, "<style>@import url(file://" + css + ");</style>" + rect),
         }) {
        const auto img = render(doc, 20, 20);
        // Refusing the document is as good as rendering it without the linked part; only paint
        // from the other file is a failure.
        if (img) {
            EXPECT_TRUE(all_transparent(*img)) << doc;
        }
    }
}

TEST(Svg, RecognisedByItsStart) {
    const std::string body = svg("width=\"10\" height=\"10\"", kRedRect);
    const std::string tail = body.substr(4);  // after "<svg"
    // The two flags are separate because recognition looks only at the start: a document cut off
    // later is recognised as SVG and still fails to decode.
    struct Case {
        std::string text;
        bool svg, decodes;
    } cases[] = {
        {body, true, true},
        {"\n  " + body, true, true},
        // Any Unicode white space counts, though the XML parser then refuses
        // what XML does not allow before the root element.
        {"\t\r\n " + body, true, true},
        {"\v\f" + body, true, false},
        {"\xC2\xA0" + body, true, false},
        {"\n  <SVG" + tail, false, false},  // case matters; the raster decoders know nothing of it
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body, true, true},
        {"<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"", true, false},
        // What drawing programs write before the root element.
        {"\xEF\xBB\xBF" + body, true, true},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>" + body, true, true},
        {"<!-- Generator: some editor -->\n" + body, true, true},
        {"<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
         "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n" +
             body,
         true, true},
        {"<!-- a --><!-- b -->\n<!DOCTYPE svg [ <!ATTLIST svg id ID #IMPLIED> ]>" + body, true, true},
        {"<!-- never closed " + body, false, false},
        {"<html>" + body, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detail::looks_like_svg(as_bytes(c.text)), c.svg) << c.text;
        auto d = decode_image_bytes(as_bytes(c.text), 64, 64);
        EXPECT_EQ(d.has_value(), c.decodes) << c.text;
        if (d) {
            EXPECT_EQ(d->layout, PixelLayout::Rgba8);
            // The 10 x 10 drawing is enlarged to fill the 64 x 64 box.
            EXPECT_EQ(d->width, 64u);
        }
    }
    // A multi-byte character cut by the first 96 bytes does not hide the SVG.
    std::string cut = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><desc>";
    while (cut.size() < 95) cut += ' ';
    // The text is 95 bytes long here, so a prefix of 96 bytes ends after the first of this
    // character's three bytes.
    cut += "\xE4\xB8\xAD</desc>" + kRedRect + "</svg>";
    EXPECT_TRUE(decode_image_bytes(as_bytes(cut), 64, 64));
}

// Halving 4 x 2 makes each output pixel the mean of a 2 x 2 area. The columns alternate between 0
// and 200, so each area averages to 100, and the alpha of 255 stays.
TEST(ShrinkToFit, AveragesAreasInTheImageOwnLayout) {
    DecodedImage img{.width = 4, .height = 2, .layout = PixelLayout::GrayAlpha8, .pixels = {}};
    for (int i = 0; i < 8; ++i)
        img.pixels.push_back(std::uint8_t(i % 2 ? 200 : 0)), img.pixels.push_back(255);
    const auto half = shrink_to_fit(img, 2, 2);
    EXPECT_EQ(half.width, 2u);
    EXPECT_EQ(half.height, 1u);
    EXPECT_EQ(half.layout, PixelLayout::GrayAlpha8);
    EXPECT_EQ(half.pixels, (std::vector<std::uint8_t>{100, 255, 100, 255}));
    // An image that already fits comes back unchanged and is not enlarged to the box.
    EXPECT_EQ(shrink_to_fit(img, 10, 10), img);

    DecodedImage wide{.width = 3000, .height = 7, .layout = PixelLayout::Rgb8, .pixels = {}};
    wide.pixels.assign(3000 * 7 * 3, 90);
    const auto fit = shrink_to_fit(wide, 1200, 1200);
    EXPECT_EQ(fit.width, 1200u);
    EXPECT_EQ(fit.height, 3u);  // 7 x 0.4 = 2.8 rounds to 3
    // The width shrinks by 2.5, so source pixels are shared between neighbours. In a flat picture
    // any error in the weights would show as a value other than 90.
    for (auto v : fit.pixels) ASSERT_EQ(v, 90);
}
