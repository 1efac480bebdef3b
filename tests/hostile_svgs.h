// Small hostile SVG documents, one or more of each kind that librsvg is known
// to abort or run away on, made on the fly; for the tests and the benchmarks.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "photo_fixtures.h"

namespace vantrelo::fixtures {

// Both arguments are inserted unescaped, so callers supply finished markup. The xlink prefix is
// declared here because the documents below use xlink:href.
inline std::string svg(const std::string& attrs, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" " + attrs +
           ">" + body + "</svg>";
}

inline std::string repeat(const std::string& s, std::size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

// PNG stores its integers with the highest byte first: 100 becomes 00 00 00 64.
inline void put_be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

// The length field counts the data alone, while the checksum covers the type and the data; that is
// why the two are joined in body first.
inline void png_chunk(std::vector<std::uint8_t>& out, const char* type,
                      const std::vector<std::uint8_t>& data) {
    put_be32(out, std::uint32_t(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put_be32(out, std::uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

// A PNG declaring a grey picture of the given size with a few kilobytes of
// highly compressed zero rows: a decoder that trusts the header allocates it all.
inline std::vector<std::uint8_t> png_bomb(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> ihdr;
    put_be32(ihdr, w);
    put_be32(ihdr, h);
    // Bit depth 8 and colour type 0 (grey), then the default compression and filter methods and no
    // interlacing, so a decoded pixel takes one byte.
    ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});
    png_chunk(out, "IHDR", ihdr);
    // Only 64 rows are supplied whatever height is declared, each with one leading filter byte. A
    // width of 100000 gives 100001 * 64 = 6,400,064 zero bytes before compression.
    std::vector<std::uint8_t> zeros(std::size_t(w + 1) * 64, 0);
    uLongf size = compressBound(uLong(zeros.size()));
    std::vector<std::uint8_t> idat(size);
    // size goes in as the buffer's capacity and comes back as the length used, hence the resize
    // after it.
    compress2(idat.data(), &size, zeros.data(), uLong(zeros.size()), 9);
    idat.resize(size);
    png_chunk(out, "IDAT", idat);
    png_chunk(out, "IEND", {});
    return out;
}

inline std::string data_image(const std::vector<std::uint8_t>& png) {
    return svg(
        "width=\"100\" height=\"100\"",
        "<image width=\"100\" height=\"100\" xlink:href=\"data:image/png;base64," + base64(png) + "\"/>");
}

// The flag records the verdict expected from the screening step. It is false where the text passes
// screening and the danger shows only when the document is drawn.
struct HostileSvg {
    const char* name;
    std::string text;
    bool refused_by_screening;
};

inline std::vector<HostileSvg> hostile_svg_documents() {
    const std::string size = "width=\"1000\" height=\"1000\"";
    // The sheet refers to a filter with id "f", so each document that uses it must define one.
    const std::string sheet = "<rect width=\"1000\" height=\"1000\" fill=\"#00f\" filter=\"url(#f)\"/>";
    std::vector<HostileSvg> out;
    // An order of 3000 means a kernel of 3000 * 3000 = 9,000,000 cells for each pixel, although
    // the matrix lists a single value.
    out.push_back(
        {"convolution of a large order",
         svg(size, "<filter id=\"f\"><feConvolveMatrix order=\"3000\" kernelMatrix=\"1\"/></filter>" + sheet),
         true});
    // The order attribute holds no digits until the entity is expanded, so a check on the raw
    // attribute text would not see 3000.
    out.push_back(
        {"convolution order through an entity",
         "<!DOCTYPE svg [<!ENTITY o \"3000\">]>" +
             svg(size,
                 "<filter id=\"f\"><feConvolveMatrix order=\"&o;\" kernelMatrix=\"1\"/></filter>" + sheet),
         true});
    out.push_back(
        {"enormous font size", svg(size, "<text y=\"500\" font-size=\"100000000\">Boom</text>"), true});
    out.push_back({"enormous font size in a style",
                   svg(size, "<text y=\"500\" style=\"font-size: 5000000px\">Boom</text>"), true});
    // Neither number is the final size: 50 * 1,000,000 gives text 50,000,000 units high, which a
    // look at font-size alone does not show.
    out.push_back(
        {"enormous text through a transform",
         svg(size, "<g transform=\"scale(1000000)\"><text y=\"1\" font-size=\"50\">Boom</text></g>"), false});
    // About 340 KB of text expands to 40,000 * 100,000 = 4,000,000,000 characters without any
    // nesting.
    out.push_back({"entity referenced a hundred thousand times",
                   "<!DOCTYPE svg [<!ENTITY e \"" + std::string(40000, 'x') + "\">]>" +
                       svg(size, "<text y=\"10\">" + repeat("&e;", 100000) + "</text>"),
                   true});
    // Each level multiplies by ten: a is 10 characters, b is 100, and g reaches 10,000,000.
    out.push_back({"nested entities",
                   "<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"" + repeat("&a;", 10) +
                       "\"><!ENTITY c \"" + repeat("&b;", 10) + "\"><!ENTITY d \"" + repeat("&c;", 10) +
                       "\"><!ENTITY e \"" + repeat("&d;", 10) + "\"><!ENTITY f \"" + repeat("&e;", 10) +
                       "\"><!ENTITY g \"" + repeat("&f;", 10) + "\">]>" + svg(size, "<text>&g;</text>"),
                   true});
    // The octave count still fits a signed 32-bit integer, so it parses as a valid number.
    out.push_back({"turbulence with a huge octave count",
                   svg(size,
                       "<filter id=\"f\"><feTurbulence baseFrequency=\"0.05\" numOctaves=\"2000000000\"/>"
                       "</filter>" +
                           sheet),
                   true});
    out.push_back({"a million shapes", svg(size, repeat("<rect width=\"1\" height=\"1\"/>", 1000000)), true});
    // Four levels of 100 make 100,000,000 circles, though the text holds only a few hundred
    // elements.
    out.push_back({"shapes multiplied by use",
                   svg(size, "<defs><g id=\"a\">" + repeat("<circle r=\"400\" cx=\"500\" cy=\"500\"/>", 100) +
                                 "</g><g id=\"b\">" + repeat("<use xlink:href=\"#a\"/>", 100) +
                                 "</g><g id=\"c\">" + repeat("<use xlink:href=\"#b\"/>", 100) +
                                 "</g></defs>" + repeat("<use xlink:href=\"#c\"/>", 100)),
                   true});
    // The same growth, but every use stands before its target, so a single pass that counts as it
    // reads does not yet know the target's cost. It also uses plain href in place of xlink:href.
    out.push_back({"uses pointing forward",
                   svg(size, repeat("<use href=\"#c\"/>", 100) + "<defs><g id=\"c\">" +
                                 repeat("<use href=\"#b\"/>", 100) + "</g><g id=\"b\">" +
                                 repeat("<use href=\"#a\"/>", 100) + "</g><g id=\"a\">" +
                                 repeat("<rect width=\"900\" height=\"900\"/>", 100) + "</g></defs>"),
                   true});
    out.push_back({"embedded image declaring ten gigapixels", data_image(png_bomb(100000, 100000)), true});
    out.push_back({"embedded image declaring 225 megapixels", data_image(png_bomb(15000, 15000)), true});
    // The inner filter appears in the outer text only as base64, so it is found only by decoding
    // the data URL and examining its content.
    out.push_back({"embedded SVG holding a bomb",
                   svg(
                       size, "<image width=\"100\" height=\"100\" xlink:href=\"data:image/svg+xml;base64," +
                                 [] {
                                     const std::string inner = svg(
                                         "width=\"10\" height=\"10\"",
                                         "<filter id=\"f\"><feTurbulence numOctaves=\"99999999\"/></filter>");
                                     return base64(std::vector<std::uint8_t>(inner.begin(), inner.end()));
                                 }() +
                                 "\"/>"),
                   true});
    return out;
}

}  // namespace vantrelo::fixtures
