/*
 * Estimates from its text what an SVG would cost to draw, and refuses it with a short reason when
 * it passes a limit. screen_svg hands the bytes to screen_text, which reads the entity
 * declarations first, then measures references, elements, filter attributes and font sizes, and
 * ends with data: URLs. An SVG embedded in such a URL goes back through screen_text one level
 * deeper, while other embedded images are judged by the size in their header. No tree is built:
 * the scans pass around views into the caller's buffer, which must outlive them.
 */
#include "svg_screening.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace vantrelo::svg_worker {
namespace {

using Result = std::expected<void, std::string>;
using Refusal = std::unexpected<std::string>;

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Bytes from 0x80 up count as name characters, so a UTF-8 name stays whole without being decoded.
// The colon counts too, which keeps a prefix and its local name together, as in xlink:href.
bool is_name_start(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || u >= 0x80;
}

bool is_name_char(char c) {
    return is_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Unsigned addition wraps, so a sum below an operand means overflow. Staying at the maximum keeps
// a huge count above the limits, where a wrapped one could look small.
std::uint64_t sat_add(std::uint64_t a, std::uint64_t b) {
    return a + b < a ? UINT64_MAX : a + b;
}

std::uint64_t element_starts(std::string_view s) {
    std::uint64_t n = 0;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] == '<' && is_name_start(s[i + 1])) ++n;
    }
    return n;
}

// Leaves *i after the name. When no name character stands there, the result is empty and *i does
// not move, so a looping caller must step on by itself.
std::string_view read_name(std::string_view s, std::size_t* i) {
    const std::size_t start = *i;
    while (*i < s.size() && is_name_char(s[*i])) ++*i;
    return s.substr(start, *i - start);
}

void skip_spaces(std::string_view s, std::size_t* i) {
    while (*i < s.size() && is_space(s[*i])) ++*i;
}

// ---------------------------------------------------------------------------
// Entities: the text each reference stands for, expanded recursively.

struct Cost {
    std::uint64_t length = 0;
    std::uint64_t elements = 0;
};

// declare fills values_ and must run before references. references and entity then call each
// other, one depth further per level of nesting. values_ holds views into the declared text, so
// that text must outlive this object.
class Entities {
  public:
    // Reads every internal general entity declaration; the end of the last
    // one is where references start to count.
    Result declare(std::string_view text) {
        constexpr std::string_view kDecl = "<!ENTITY";
        for (std::size_t at = text.find(kDecl); at != std::string_view::npos; at = text.find(kDecl, at)) {
            std::size_t i = at + kDecl.size();
            skip_spaces(text, &i);
            // A parameter entity can bring in declarations that this scan would not see, so it is
            // refused outright.
            if (i < text.size() && text[i] == '%') return Refusal("parameter entities");
            const std::string_view name = read_name(text, &i);
            skip_spaces(text, &i);
            if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
                const std::size_t close = text.find(text[i], i + 1);
                if (close == std::string_view::npos) return {};  // the parser refuses it
                // emplace keeps the first value of a name declared twice, which is the one XML
                // makes binding.
                values_.emplace(std::string(name), text.substr(i + 1, close - i - 1));
                // Moves past the value, so that a '>' inside it is not taken for the end of the
                // declaration.
                i = close + 1;
            }
            // External entities are never loaded: they expand to nothing.
            const std::size_t end = text.find('>', i);
            at = end == std::string_view::npos ? text.size() : end + 1;
            body_start_ = at;
        }
        return {};
    }

    std::size_t body_start() const { return body_start_; }

    // What the references in `text` expand to, with `text` itself not counted.
    std::expected<Cost, std::string> references(std::string_view text, int depth = 0) {
        Cost sum;
        if (values_.empty()) return sum;
        for (std::size_t i = text.find('&'); i != std::string_view::npos; i = text.find('&', i)) {
            ++i;
            const std::string_view name = read_name(text, &i);
            // A character reference such as &#60; gives an empty name, since '#' is no name
            // character, and a bare '&' lacks the ';'. Neither expands an entity.
            if (name.empty() || i >= text.size() || text[i] != ';') continue;
            const auto cost = entity(std::string(name), depth);
            if (!cost) return std::unexpected(cost.error());
            sum.length = sat_add(sum.length, cost->length);
            sum.elements = sat_add(sum.elements, cost->elements);
            if (sum.length > kMaxEntityExpansion) return std::unexpected(std::string("entity expansion"));
        }
        return sum;
    }

  private:
    std::expected<Cost, std::string> entity(const std::string& name, int depth) {
        // Without the memo, ten levels of ten references each would mean ten billion expansions at
        // the bottom; with it, an entity already measured is not walked again.
        if (const auto it = memo_.find(name); it != memo_.end()) return it->second;
        const auto value = values_.find(name);
        if (value == values_.end()) return Cost{};
        // open_ holds the names on the current path of expansion, so a failed insert means an
        // entity that leads back to itself. Depths 0 to 32 pass.
        if (depth > 32 || !open_.insert(name).second)
            return std::unexpected(std::string("recursive entities"));
        auto inner = references(value->second, depth + 1);
        // Taken off the path before the error check, so that a second, separate use of the name is
        // not mistaken for recursion.
        open_.erase(name);
        if (!inner) return inner;
        // If a is 10 bytes long and b is written as &a;&a; then b has a length of 6 + 2 * 10 = 26.
        // Elements add up the same way.
        const Cost cost{sat_add(value->second.size(), inner->length),
                        sat_add(element_starts(value->second), inner->elements)};
        memo_.emplace(name, cost);
        return cost;
    }

    std::map<std::string, std::string_view, std::less<>> values_;
    std::map<std::string, Cost, std::less<>> memo_;
    std::set<std::string, std::less<>> open_;
    std::size_t body_start_ = 0;
};

// ---------------------------------------------------------------------------
// Attributes of the filter primitives that librsvg has no bound for.

// Where the tag whose attributes start at `from` closes: the first '>' outside
// quotes, or the end of the text.
std::size_t tag_end(std::string_view text, std::size_t from) {
    // The open quote character, or 0 outside quotes. Remembering which one it is lets an
    // apostrophe stand inside a double-quoted value.
    char quote = 0;
    std::size_t end = from;
    for (; end < text.size() && (quote || text[end] != '>'); ++end) {
        if (quote && text[end] == quote) {
            quote = 0;
        } else if (!quote && (text[end] == '"' || text[end] == '\'')) {
            quote = text[end];
        }
    }
    return end;
}

// The attributes of every start tag named `name` (with or without a prefix).
std::vector<std::string_view> tags_named(std::string_view text, std::string_view name) {
    std::vector<std::string_view> out;
    for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
        const std::size_t after = at + name.size();
        if (at == 0 || after >= text.size()) continue;
        // With the test below, this accepts whole element names only; a longer name that merely
        // contains this one is passed over.
        if (text[at - 1] != '<' && text[at - 1] != ':') continue;
        if (!is_space(text[after]) && text[after] != '/' && text[after] != '>') continue;
        const std::size_t end = tag_end(text, after);
        out.push_back(text.substr(after, end - after));
    }
    return out;
}

// The value comes back raw, without its quotes and with entity references unexpanded. Names
// compare whole, prefix included, so a search for href does not find xlink:href. The first match
// wins.
std::optional<std::string_view> attribute(std::string_view attrs, std::string_view wanted) {
    std::size_t i = 0;
    while (i < attrs.size()) {
        skip_spaces(attrs, &i);
        const std::string_view name = read_name(attrs, &i);
        if (name.empty()) {
            ++i;
            continue;
        }
        skip_spaces(attrs, &i);
        if (i >= attrs.size() || attrs[i] != '=') continue;
        ++i;
        skip_spaces(attrs, &i);
        if (i >= attrs.size() || (attrs[i] != '"' && attrs[i] != '\'')) continue;
        const std::size_t close = attrs.find(attrs[i], i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        if (name == wanted) return attrs.substr(i + 1, close - i - 1);
        // Jumps over the value, so that text inside it which looks like an attribute is not read
        // as one.
        i = close + 1;
    }
    return std::nullopt;
}

// The largest of a list of plain numbers; nothing when the text holds
// anything else (an entity reference, say), which cannot be judged here.
std::optional<double> largest_number(std::string_view text) {
    // The list of accepted characters also keeps strtod from reading inf, nan or hexadecimal.
    if (text.find_first_not_of("0123456789.,+-eE \t\r\n") != std::string_view::npos) return std::nullopt;
    std::string copy(text);
    std::replace(copy.begin(), copy.end(), ',', ' ');
    // Starting at 0 makes an empty or wholly negative list give 0. For "3,5" the comma becomes a
    // space and the result is 5.
    double largest = 0;
    const char* p = copy.c_str();
    for (;;) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p) break;
        largest = std::max(largest, v);
        p = end;
    }
    return largest;
}

Result check_bounded_attribute(std::string_view text, std::string_view tag, std::string_view name,
                               double limit, const char* what) {
    for (const std::string_view attrs : tags_named(text, tag)) {
        const auto value = attribute(attrs, name);
        if (!value) continue;
        const auto largest = largest_number(*value);
        // A value that is not plain numbers is refused along with one over the limit, whereas an
        // absent attribute was skipped above.
        if (!largest || !(*largest <= limit)) return Refusal(what);
    }
    return {};
}

// font-size="..." and font-size: ... in style attributes and sheets, in pixels.
Result check_font_sizes(std::string_view text) {
    constexpr std::string_view kKey = "font-size";
    for (std::size_t at = text.find(kKey); at != std::string_view::npos; at = text.find(kKey, at + 1)) {
        std::size_t i = at + kKey.size();
        skip_spaces(text, &i);
        if (i >= text.size() || (text[i] != ':' && text[i] != '=')) continue;
        ++i;
        skip_spaces(text, &i);
        if (i < text.size() && (text[i] == '"' || text[i] == '\'')) ++i;
        // strtod needs a terminated string, which a view does not promise. Forty characters bound
        // the copy made at each match.
        const std::string number(text.substr(i, std::min<std::size_t>(40, text.size() - i)));
        char* end = nullptr;
        const double v = std::strtod(number.c_str(), &end);
        if (end == number.c_str()) continue;
        std::string_view unit(end, number.c_str() + number.size() - end);
        unit = unit.substr(
            0, std::min(unit.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ%"),
                        unit.size()));
        // A bare number or px stays as it is. Absolute units follow 96 px to the inch: 12pt is 12
        // * 96 / 72 = 16 px. Relative units are reckoned from a base of 16 px, so 2em is 32 px and
        // 150% is 24 px.
        double px = v;
        if (unit == "pt") px = v * 96.0 / 72.0;
        if (unit == "pc") px = v * 16.0;
        if (unit == "in") px = v * 96.0;
        if (unit == "cm") px = v * 96.0 / 2.54;
        if (unit == "mm") px = v * 96.0 / 25.4;
        if (unit == "em" || unit == "rem" || unit == "ex" || unit == "ch") px = v * 16.0;
        if (unit == "%") px = v * 0.16;
        // The negated comparison also refuses a NaN, which strtod can return here.
        if (!(px <= kMaxFontSizePx)) return Refusal("font size");
    }
    return {};
}

// ---------------------------------------------------------------------------
// Elements as librsvg draws them: a <use> stands for the whole subtree it
// points at, so a few hundred elements can ask for a million shapes.

struct Tag {
    std::string_view name;
    std::string_view attrs;
    bool end = false;           // </name>
    bool self_closing = false;  // <name/>
};

// The next start or end tag at or after *i; comments, CDATA, declarations and
// processing instructions are skipped. False at the end of the text.
bool next_tag(std::string_view text, std::size_t* i, Tag* tag) {
    for (;;) {
        const std::size_t lt = text.find('<', *i);
        if (lt == std::string_view::npos || lt + 1 >= text.size()) return false;
        std::size_t j = lt + 1;
        if (text.substr(j, 3) == "!--" || text.substr(j, 8) == "![CDATA[") {
            // The character after '!' tells the two openings apart. Going to the matching close
            // keeps a '<' inside a comment or CDATA from being read as a tag.
            const std::string_view close = text[j + 1] == '-' ? "-->" : "]]>";
            const std::size_t end = text.find(close, j);
            if (end == std::string_view::npos) return false;
            *i = end + close.size();
            continue;
        }
        tag->end = text[j] == '/';
        if (tag->end) ++j;
        if (j >= text.size()) return false;
        // Declarations and processing instructions land here. Just their opening is passed over,
        // so tags within an entity's declared value are still found.
        if (!is_name_start(text[j])) {
            *i = j;
            continue;
        }
        tag->name = read_name(text, &j);
        const std::size_t end = tag_end(text, j);
        if (end >= text.size()) return false;
        tag->self_closing = end > j && text[end - 1] == '/';
        tag->attrs = text.substr(j, end - j - (tag->self_closing ? 1 : 0));
        *i = end + 1;
        return true;
    }
}

bool is_use(std::string_view name) {
    return name == "use" || name.ends_with(":use");
}

// Nothing when uses point forward through more levels than are followed here.
std::optional<std::uint64_t> drawn_elements(std::string_view text) {
    std::map<std::string, std::uint64_t, std::less<>> subtree;  // elements under each id, uses expanded
    // Each pass resolves one more level of uses that point further down the
    // document; a cycle grows without end and passes the limit.
    for (int pass = 0; pass < 16; ++pass) {
        // An element whose end tag has not come yet, with the count of itself and its finished
        // children. The vector of these is the stack of ancestors.
        struct Open {
            std::string_view id;
            std::uint64_t count;
        };
        std::vector<Open> open;
        std::uint64_t total = 0;
        bool changed = false;
        // Closes one element: records its count under its id, then adds it to the parent, or to
        // the total at top level. A g with id a around two rects counts 3, and a use of it 1 + 3 =
        // 4, so the two side by side total 7.
        const auto finish = [&](std::string_view id, std::uint64_t count) {
            if (!id.empty()) {
                auto [it, added] = subtree.try_emplace(std::string(id), count);
                if (added || it->second != count) changed = true;
                it->second = count;
            }
            if (open.empty()) {
                total = sat_add(total, count);
            } else {
                open.back().count = sat_add(open.back().count, count);
            }
        };
        std::size_t i = 0;
        Tag tag;
        while (next_tag(text, &i, &tag) && total <= kMaxElements) {
            if (tag.end) {
                if (open.empty()) continue;
                // End tags are matched by position, not by name. The entry is copied and popped
                // first, so that finish finds the parent on top of the stack.
                const Open done = open.back();
                open.pop_back();
                finish(done.id, done.count);
                continue;
            }
            const std::string_view id = attribute(tag.attrs, "id").value_or(std::string_view());
            std::uint64_t count = 1;
            if (is_use(tag.name)) {
                auto href = attribute(tag.attrs, "href");
                if (!href) href = attribute(tag.attrs, "xlink:href");
                if (href && href->starts_with('#')) {
                    // A target further down is not in the map on the first pass, so the use counts
                    // as 1 until a later pass finds it.
                    const auto target = subtree.find(href->substr(1));
                    if (target != subtree.end()) count = sat_add(count, target->second);
                }
            }
            if (tag.self_closing) {
                finish(id, count);
            } else {
                open.push_back({id, count});
            }
        }
        // Elements still open when the loop stops are closed here, so that their counts reach the
        // total.
        while (!open.empty()) {
            const Open done = open.back();
            open.pop_back();
            finish(done.id, done.count);
        }
        if (!changed || total > kMaxElements) return total;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// data: URLs, which librsvg hands to the system image loader or draws as SVG.

std::vector<std::uint8_t> from_base64(std::string_view s) {
    std::vector<std::uint8_t> out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (const char c : s) {
        int v;
        if (c >= 'A' && c <= 'Z') {
            v = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            v = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            v = c - '0' + 52;
        } else if (c == '+' || c == '-') {
            v = 62;
        } else if (c == '/' || c == '_') {
            v = 63;
        } else if (is_space(c)) {
            continue;
        } else {
            break;
        }
        // For "TW" the values 19 and 22 give 19 << 6 | 22 = 1238 with 12 bits held; shifting right
        // by the 4 left over yields 77, the letter M. Older bits stay in acc, but the cast to a
        // byte drops them.
        acc = (acc << 6) | std::uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(std::uint8_t(acc >> bits));
        }
    }
    return out;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::vector<std::uint8_t> from_percent(std::string_view s) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && hex_digit(s[i + 1]) >= 0 && hex_digit(s[i + 2]) >= 0) {
            out.push_back(std::uint8_t(hex_digit(s[i + 1]) * 16 + hex_digit(s[i + 2])));
            i += 2;
        } else {
            out.push_back(std::uint8_t(s[i]));
        }
    }
    return out;
}

// The casts come before the shifts because a byte promotes to int, where a top bit shifted by 24
// would land in the sign.
std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint32_t le16(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8);
}
std::uint32_t le24(const std::uint8_t* p) {
    return le16(p) | (std::uint32_t(p[2]) << 16);
}
std::uint32_t le32(const std::uint8_t* p) {
    return le24(p) | (std::uint32_t(p[3]) << 24);
}

// Width times height as the image's header declares it; nothing for a kind of
// image the library's own decoders do not know.
std::optional<std::uint64_t> declared_pixels(std::span<const std::uint8_t> b) {
    const auto starts = [&](std::string_view sig) {
        // Signature bytes above 0x7F are negative where char is signed, so both sides are compared
        // as unsigned bytes.
        return b.size() >= sig.size() &&
               std::equal(sig.begin(), sig.end(), b.begin(),
                          [](char c, std::uint8_t u) { return std::uint8_t(c) == u; });
    };
    if (starts("\x89PNG\r\n\x1a\n")) {
        // A known signature with too few bytes for its size fields gives 0, which differs from
        // nothing: the caller takes nothing to mean an unknown kind.
        if (b.size() < 24) return 0;
        return std::uint64_t(be32(&b[16])) * be32(&b[20]);
    }
    if (starts("GIF8")) {
        if (b.size() < 10) return 0;
        return std::uint64_t(le16(&b[6])) * le16(&b[8]);
    }
    if (starts("BM")) {
        if (b.size() < 26) return 0;
        const auto w = std::int32_t(le32(&b[18])), h = std::int32_t(le32(&b[22]));
        // A side can be negative, as the height of a top-down bitmap is. Widening to 64 bits first
        // lets abs take INT32_MIN.
        return std::uint64_t(std::abs(std::int64_t(w))) * std::uint64_t(std::abs(std::int64_t(h)));
    }
    if (b.size() >= 12 && starts("RIFF") &&
        std::string_view(reinterpret_cast<const char*>(&b[8]), 4) == "WEBP") {
        if (b.size() < 30) return 0;
        const std::string_view chunk(reinterpret_cast<const char*>(&b[12]), 4);
        // The extended and lossless headers store each side less one, so a stored 99 means 100.
        // The lossy header, read last, stores the side itself in 14 bits with scaling bits above.
        if (chunk == "VP8X") return std::uint64_t(le24(&b[24]) + 1) * (le24(&b[27]) + 1);
        if (chunk == "VP8L") {
            const std::uint32_t v = le32(&b[21]);
            return std::uint64_t((v & 0x3FFF) + 1) * (((v >> 14) & 0x3FFF) + 1);
        }
        return std::uint64_t(le16(&b[26]) & 0x3FFF) * (le16(&b[28]) & 0x3FFF);
    }
    if (starts("\xFF\xD8")) {
        std::uint64_t largest = 0;
        // Walks the marker segments and keeps the largest frame, since more than one frame header
        // can turn up. The bound covers the reads up to b[i + 8].
        for (std::size_t i = 2; i + 9 < b.size();) {
            if (b[i] != 0xFF) {
                ++i;
                continue;
            }
            const std::uint8_t m = b[i + 1];
            const std::size_t len = (std::size_t(b[i + 2]) << 8) | b[i + 3];
            // C4, C8 and CC lie in the range of the frame headers but mark other segments, so
            // their bytes are no size.
            const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
            if (sof) {
                const std::uint64_t h = (std::uint64_t(b[i + 5]) << 8) | b[i + 6];
                const std::uint64_t w = (std::uint64_t(b[i + 7]) << 8) | b[i + 8];
                largest = std::max(largest, w * h);
            }
            // These markers carry no length field, and a repeated FF is padding, so the walk moves
            // one byte and tries again. Other segments are skipped by the two marker bytes plus
            // the length, which counts its own two bytes.
            if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7) || m == 0xFF) {
                i += m == 0xFF ? 1 : 2;
            } else {
                i += 2 + len;
            }
        }
        return largest;
    }
    return std::nullopt;
}

Result screen_text(std::string_view text, int depth);

Result check_data_urls(std::string_view text, int depth) {
    constexpr std::string_view kData = "data:";
    for (std::size_t at = text.find(kData); at != std::string_view::npos; at = text.find(kData, at + 1)) {
        std::size_t before = at;
        while (before > 0 && is_space(text[before - 1])) --before;
        if (before == 0) continue;
        const char opener = text[before - 1];
        char closer;
        // The character before the URL decides where it ends: the same quote again, or ')' after
        // an opening parenthesis. A mention of data: in running text has neither and is skipped.
        if (opener == '"' || opener == '\'') {
            closer = opener;
        } else if (opener == '(') {
            closer = ')';
        } else {
            continue;
        }
        const std::size_t comma = text.find(',', at);
        const std::size_t end = text.find(closer, at);
        if (comma == std::string_view::npos || (end != std::string_view::npos && end < comma)) continue;
        const std::string_view media = text.substr(at + kData.size(), comma - at - kData.size());
        const std::string_view payload =
            text.substr(comma + 1, (end == std::string_view::npos ? text.size() : end) - comma - 1);
        const bool base64 = media.find(";base64") != std::string_view::npos;
        const std::vector<std::uint8_t> bytes = base64 ? from_base64(payload) : from_percent(payload);
        if (bytes.size() < 4) continue;  // nothing any loader could draw
        const std::string_view as_text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const std::size_t first = as_text.find_first_not_of(" \t\r\n");
        // Looks at the content as well as the label, so an SVG sent under another media type is
        // still screened as one.
        if (media.find("svg") != std::string_view::npos ||
            (first != std::string_view::npos && as_text[first] == '<')) {
            if (depth >= kMaxEmbeddedSvgDepth) return Refusal("SVG nested too deep");
            if (auto inner = screen_text(as_text, depth + 1); !inner) return inner;
            continue;
        }
        const auto pixels = declared_pixels(bytes);
        if (!pixels) return Refusal("embedded image of an unknown kind");
        if (*pixels > kMaxEmbeddedImagePixels) return Refusal("embedded image too large");
    }
    return {};
}

Result screen_text(std::string_view text, int depth) {
    Entities entities;
    if (auto declared = entities.declare(text); !declared) return declared;
    // Starts past the last declaration, because references inside entity values are counted
    // through the entities that use them.
    const auto expanded = entities.references(text.substr(entities.body_start()));
    if (!expanded) return std::unexpected(expanded.error());
    if (sat_add(element_starts(text), expanded->elements) > kMaxElements ||
        drawn_elements(text) > kMaxElements)
        return Refusal("too many elements");
    if (auto r = check_bounded_attribute(text, "feConvolveMatrix", "order", kMaxConvolveOrder,
                                         "convolution order");
        !r)
        return r;
    if (auto r = check_bounded_attribute(text, "feTurbulence", "numOctaves", kMaxTurbulenceOctaves,
                                         "turbulence octaves");
        !r)
        return r;
    if (auto r = check_font_sizes(text); !r) return r;
    return check_data_urls(text, depth);
}

}  // namespace

std::expected<void, std::string> screen_svg(std::span<const std::uint8_t> bytes) {
    return screen_text(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0);
}

}  // namespace vantrelo::svg_worker
