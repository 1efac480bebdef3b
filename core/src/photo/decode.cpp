// decode_image_bytes: tells SVG text from raster data and hands the bytes to
// the matching decoder.
#include <algorithm>
#include <string_view>

#include "photo/decoders.h"

namespace vantrelo {
namespace detail {
namespace {

// Length of the valid UTF-8 code point starting at s[i], or 0 when invalid.
std::size_t utf8_length(std::string_view s, std::size_t i, char32_t* cp) {
    // Needs i < s.size(). *cp is written only on success.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        *cp = b0;
        return 1;
    }
    std::size_t n;
    char32_t v, min;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2, v = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, v = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, v = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A character cut off by the end of the view counts as invalid.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        v = (v << 6) | (b & 0x3F);
    }
    // The minimum refuses overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte form must
    // reach. Surrogates are refused too.
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    *cp = v;
    return n;
}

bool is_unicode_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// The plain test: the first 96 bytes as UTF-8 (empty when invalid), leading
// white space removed, start with "<svg" or "<?xml".
bool plain_svg_start(std::string_view head) {
    // The cut may fall inside a multi-byte character, which makes this test fail; svg_after_prolog
    // can still accept the file.
    head = head.substr(0, 96);
    std::size_t i = 0;
    // Stays at the end when the head is all white space, so the text is empty and the answer is
    // false.
    std::size_t text_start = head.size();
    bool seen_text = false;
    // Runs on after the first visible character, because an invalid byte anywhere in the head
    // refuses it.
    while (i < head.size()) {
        char32_t cp = 0;
        const std::size_t n = utf8_length(head, i, &cp);
        if (n == 0) return false;
        if (!seen_text && !is_unicode_space(cp)) {
            seen_text = true;
            text_start = i;
        }
        i += n;
    }
    const std::string_view text = head.substr(text_start);
    return text.starts_with("<svg") || text.starts_with("<?xml");
}

bool is_xml_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Files from drawing programs often open with a byte-order mark, comments or a
// DOCTYPE before the root element; skip those and look for "<svg".
bool svg_after_prolog(std::string_view s) {
    constexpr std::size_t kScanLimit = 64 * 1024;
    // Bounds the scan: a comment or DOCTYPE that ends beyond this point counts as unfinished, and
    // the answer is false.
    s = s.substr(0, kScanLimit);
    if (s.starts_with("\xEF\xBB\xBF")) s.remove_prefix(3);
    // Each round removes one comment or DOCTYPE or returns, so the view keeps shrinking and the
    // loop ends.
    for (;;) {
        while (!s.empty() && is_xml_space(s.front())) s.remove_prefix(1);
        // An XML declaration is enough by itself; the root element behind it is not looked at.
        if (s.starts_with("<svg") || s.starts_with("<?xml")) return true;
        if (s.starts_with("<!--")) {
            // The search starts after the opening four characters so that their dashes can't serve
            // as the end, as in "<!-->".
            const std::size_t end = s.find("-->", 4);
            if (end == std::string_view::npos) return false;
            s.remove_prefix(end + 3);
        } else if (s.starts_with("<!DOCTYPE")) {
            const std::size_t close = s.find('>');
            const std::size_t subset = s.find('[');
            std::size_t end = close;
            // An internal subset holds '>' characters of its own, as in <!DOCTYPE svg [<!ENTITY a
            // "b">]>, so the real end is the first '>' after the ']'. A '[' beyond the first '>'
            // belongs to later content and is ignored.
            if (subset != std::string_view::npos && subset < close) {
                const std::size_t subset_end = s.find("]", subset);
                end = subset_end == std::string_view::npos ? subset_end : s.find('>', subset_end);
            }
            if (end == std::string_view::npos) return false;
            s.remove_prefix(end + 1);
        } else {
            return false;
        }
    }
}

}  // namespace

bool looks_like_svg(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A byte-order mark isn't white space to the plain test, so files that open with one are
    // recognised only by the second.
    return plain_svg_start(text) || svg_after_prolog(text);
}

}  // namespace detail

std::optional<DecodedImage> decode_image_bytes(std::span<const std::uint8_t> bytes, std::uint32_t box_width,
                                               std::uint32_t box_height) {
    if (bytes.empty() || bytes.size() > kMaxEncodedBytes) return std::nullopt;
    // The box size matters only for SVG; raster images come back at their stored size. Once the
    // bytes pass as SVG, a failed rendering ends the attempt and no raster decoder is tried.
    if (detail::looks_like_svg(bytes)) {
        auto rendered = render_svg_to_rgba(bytes, box_width, box_height);
        if (!rendered) return std::nullopt;
        DecodedImage image;
        image.width = rendered->width;
        image.height = rendered->height;
        image.layout = PixelLayout::Rgba8;
        image.pixels = std::move(rendered->pixels);
        return image;
    }
    if (detail::looks_like_png(bytes)) return detail::decode_png(bytes);
    if (detail::looks_like_jpeg(bytes)) return detail::decode_jpeg(bytes);
    if (detail::looks_like_webp(bytes)) return detail::decode_webp(bytes);
    if (detail::looks_like_bmp(bytes)) return detail::decode_bmp(bytes);
    // No known signature matched.
    return std::nullopt;
}

}  // namespace vantrelo
