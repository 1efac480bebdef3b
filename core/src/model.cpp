// Ids, times, shared bytes and the constructors and operations of the records.
#include <chrono>
#include <cstring>
#include <random>

#include "vantrelo/model.h"

namespace vantrelo {

// ---------------------------------------------------------------------------
// Uuid

Uuid Uuid::new_v4() {
    // One generator per thread, each seeded from the system's entropy: no lock, no shared state.
    thread_local std::mt19937_64 engine = [] {
        // Runs once per thread, at that thread's first call; eight random words go through
        // seed_seq to fill the engine's large state.
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
        return std::mt19937_64(seq);
    }();
    Uuid id;
    // Two 64-bit draws fill the 16 bytes. Byte order doesn't matter for random data.
    const std::uint64_t hi = engine(), lo = engine();
    std::memcpy(id.bytes.data(), &hi, 8);
    std::memcpy(id.bytes.data() + 8, &lo, 8);
    // The upper four bits are replaced and the lower four stay random, so 0xA7 becomes 0x47. The
    // next line fixes only two bits, so 0xFF becomes 0xBF.
    id.bytes[6] = std::uint8_t((id.bytes[6] & 0x0F) | 0x40);  // version 4
    id.bytes[8] = std::uint8_t((id.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return id;
}

namespace {
// Every id of a document is read through this table: no branches per digit.
constexpr std::array<std::int8_t, 256> kHexValues = [] {
    std::array<std::int8_t, 256> t{};
    // 0 is a valid digit value, so characters that are not hex digits need -1 to stand apart.
    t.fill(-1);
    for (int i = 0; i < 10; ++i) t[std::size_t('0' + i)] = std::int8_t(i);
    for (int i = 0; i < 6; ++i) {
        t[std::size_t('a' + i)] = std::int8_t(10 + i);
        t[std::size_t('A' + i)] = std::int8_t(10 + i);
    }
    return t;
}();

int hex_value(char c) {
    // A plain char may be signed; without the cast, bytes from 0x80 up could index before the
    // table.
    return kHexValues[static_cast<unsigned char>(c)];
}
}  // namespace

// Takes the 36-character form with hyphens or 32 bare digits, in upper or lower case. Version and
// variant bits are not checked, so any 16-byte value parses.
std::optional<Uuid> Uuid::parse(std::string_view text) {
    // Every id of a document passes here: read the digits in place, no copy.
    const bool hyphenated = text.size() == 36;
    if (!hyphenated && text.size() != 32) return std::nullopt;
    if (hyphenated && (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-'))
        return std::nullopt;
    Uuid id;
    std::size_t at = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        // The length and the hyphens were checked above, so stepping over them keeps each digit
        // pair aligned and the reads inside the text.
        if (hyphenated && (at == 8 || at == 13 || at == 18 || at == 23)) ++at;
        const int h = hex_value(text[at]), l = hex_value(text[at + 1]);
        // Also catches a hyphen that stands where a digit belongs, since its table value is -1.
        if (h < 0 || l < 0) return std::nullopt;
        id.bytes[i] = std::uint8_t(h << 4 | l);
        at += 2;
    }
    return id;
}

// Gives the lower-case form with hyphens, grouped 8-4-4-4-12, which parse reads back to the same
// id.
std::string Uuid::to_string() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    s.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s.push_back('-');
        s.push_back(kHex[bytes[i] >> 4]);
        s.push_back(kHex[bytes[i] & 15]);
    }
    return s;
}

std::size_t UuidHash::operator()(const Uuid& id) const noexcept {
    std::uint64_t a, b;
    std::memcpy(&a, id.bytes.data(), 8);
    std::memcpy(&b, id.bytes.data() + 8, 8);
    // The multiplication makes the two halves count differently. A bare XOR would give 0 for every
    // id with equal halves, and the same hash when the halves are swapped.
    return std::size_t(a ^ (b * 0x9E3779B97F4A7C15ull));
}

DateTime DateTime::now_utc() {
    using namespace std::chrono;
    const auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    std::int64_t sec = ns / 1'000'000'000;
    std::int64_t rem = ns % 1'000'000'000;
    // Integer division rounds toward zero, so a time before the epoch leaves a negative remainder.
    // For -1 ns the result is second -1 with 999,999,999 ns, which keeps the fraction in 0 to
    // 999,999,999.
    if (rem < 0) {
        rem += 1'000'000'000;
        --sec;
    }
    return DateTime{sec, std::uint32_t(rem)};
}

// ---------------------------------------------------------------------------
// SharedBytes

const std::vector<std::uint8_t>& SharedBytes::bytes() const {
    // Static, so the returned reference stays valid when this object holds no data.
    static const std::vector<std::uint8_t> kEmpty;
    return data_ ? *data_ : kEmpty;
}

bool SharedBytes::operator==(const SharedBytes& other) const {
    // The same buffer, or none on both sides, needs no byte comparison. Past this point an object
    // without data still equals one that holds an empty vector.
    if (data_ == other.data_) return true;
    return bytes() == other.bytes();
}

// ---------------------------------------------------------------------------
// Constructors

namespace {

// Sets neutral values: factors of 1, offsets of 0, no filter, turn or flip. The tolerance gets a
// starting value although instant alpha is off.
void set_photo_settings(ComicElement& e, ImageContentMode mode) {
    e.imageContentMode = mode;
    e.imageScale = 1;
    e.imageOffsetX = 0;
    e.imageOffsetY = 0;
    e.imageFilter = ImageFilter::None;
    e.imageFilterIntensity = 1;
    e.instantAlphaEnabled = false;
    e.instantAlphaTolerance = 0.18;
    e.imageExposure = 0;
    e.imageContrast = 1;
    e.imageSaturation = 1;
    e.imageWarmth = 0;
    e.imageRotationQuarterTurns = 0;
    e.imageFlipHorizontal = false;
    e.imageFlipVertical = false;
}

// Fields not set here, such as nextBalloonId, keep the defaults of ComicArtwork.
ComicArtwork artwork(BalloonShape shape, const char* text_hex, std::optional<std::string> gradient,
                     bool shadow, double bridge_bend) {
    ComicArtwork a;
    a.shape = shape;
    a.textHex = text_hex;
    a.gradientEndHex = std::move(gradient);
    a.shadow = shadow;
    a.bridgeBend = bridge_bend;
    return a;
}

}  // namespace

// (cx, cy) is the centre of the new element, not its corner: a balloon at (300, 200) gets its
// origin at (205, 148). Each call draws a new id.
ComicElement new_element(ElementKind kind, double cx, double cy) {
    struct Row {
        double w, h;
        const char* text;
        const char* fill;
        double stroke_width, corner_radius, rotation;
        const char* font;
        double font_size;
    };
    // Rows are picked by the numeric value of ElementKind, so their order must match the enum; a
    // new kind needs its row at the same position.
    static constexpr Row kRows[] = {
        {220, 160, "", "#E9EEF5", 3, 0, 0, nullptr, 0},                            // panel
        {190, 104, "Your words here!", "#FFFFFF", 2.5, 18, 0, "RedHatText", 15},   // balloon
        {240, 68, "MEANWHILE...", "#155BD0", 2.5, 4, 0, "BebasNeue-Regular", 18},  // caption
        {280, 120, "BAM!", "#FFE064", 3.5, 0, -6, "Bangers-Regular", 58},          // lettering
        {200, 160, "", "#DDE7F5", 2, 0, 0, nullptr, 0},                            // image
        {200, 160, "", "#FFFFFF00", 0, 0, 0, nullptr, 0},                          // sticker
    };
    // The modulo keeps the index inside the table even for a value outside the enum.
    const Row& row = kRows[static_cast<std::size_t>(kind) % std::size(kRows)];

    ComicElement e;
    e.id = Uuid::new_v4();
    e.kind = kind;
    e.frame = CanvasRect{{cx - row.w / 2, cy - row.h / 2}, {row.w, row.h}};
    e.text = row.text;
    e.fillHex = row.fill;
    e.strokeHex = "#1F2328";
    e.strokeWidth = row.stroke_width;
    e.cornerRadius = row.corner_radius;
    e.rotationDegrees = row.rotation;
    e.opacity = 1;
    e.isLocked = false;
    e.strokeStyle = StrokeStyle::Clean;
    // A null font marks the kinds without text settings; their fontName and fontSize stay at the
    // defaults.
    if (row.font) {
        e.fontName = row.font;
        e.fontSize = row.font_size;
    }
    switch (kind) {
        case ElementKind::Panel:
            set_photo_settings(e, ImageContentMode::Fill);
            e.fillPattern = FillPattern::None;
            break;
        case ElementKind::Balloon:
            // These single-tail fields repeat the values of new_balloon_tail.
            // effective_balloon_tails reads them only when the balloonTails list is absent, so the
            // list set below takes precedence.
            e.balloonTailAnchor = 0.38;
            e.balloonTailLength = 0.28;
            e.balloonTailWidth = 0.24;
            e.balloonTailReversed = false;
            e.clipsToPanel = false;
            e.balloonTails = std::vector<ComicBalloonTail>{new_balloon_tail()};
            e.artwork = artwork(BalloonShape::Oval, "#10131D", std::nullopt, true, 0.15);
            break;
        case ElementKind::Caption:
            e.artwork = artwork(BalloonShape::Box, "#FFFFFF", std::nullopt, true, 0);
            e.decorativeCapEnabled = true;
            break;
        case ElementKind::Lettering:
            e.artwork = artwork(BalloonShape::Headline, "#FFFFFF", std::string("#FF6B57"), true, 0);
            e.letteringMode = LetteringMode::Path;
            e.letteringWarp = 0.32;
            e.glyphTiltDegrees = 0;
            e.letteringShear = 0.14;
            e.letteringDepth = 6;
            break;
        case ElementKind::Image:
        case ElementKind::Sticker:
            set_photo_settings(e, ImageContentMode::Fit);
            break;
    }
    return e;
}

ComicBalloonTail new_balloon_tail() {
    ComicBalloonTail t;
    t.id = Uuid::new_v4();
    t.anchor = 0.38;
    t.length = 0.28;
    t.width = 0.24;
    t.bend = 0;
    t.isReversed = false;
    t.style = TailStyle::Curved;
    return t;
}

// Matches the artwork new_element gives a balloon, except that shadow and bridge bend are off.
ComicArtwork default_artwork() {
    return artwork(BalloonShape::Oval, "#10131D", std::nullopt, false, 0);
}

// The number goes only into the name, in the form that renumber_default_page_names recognises.
ComicPage new_page(std::uint32_t n) {
    ComicPage p;
    p.id = Uuid::new_v4();
    p.name = "Page " + std::to_string(n);
    p.width = 612;
    p.height = 792;
    p.backgroundHex = "#FFFDF9";
    p.texture = PageTexture::None;
    p.bleed = 0;
    p.safeAreaInset = 18;
    return p;
}

// A list that is present but empty means no tails and is returned as it is. Only an absent list on
// a balloon falls back to the single-tail fields. That tail gets a new id on every call, so its id
// can't be used to find it again later.
std::vector<ComicBalloonTail> effective_balloon_tails(const ComicElement& e) {
    if (e.balloonTails) return *e.balloonTails;
    if (e.kind != ElementKind::Balloon) return {};
    ComicBalloonTail t;
    t.id = Uuid::new_v4();
    t.anchor = e.balloonTailAnchor.value_or(0.38);
    t.length = e.balloonTailLength.value_or(0.24);
    t.width = e.balloonTailWidth.value_or(0.22);
    t.isReversed = e.balloonTailReversed.value_or(false);
    t.bend = 0;
    t.style = TailStyle::Curved;
    return {t};
}

void apply_quick_style(ComicElement& e, const QuickStylePreset& preset) {
    e.fillHex = preset.fill;
    e.strokeHex = preset.stroke;
    e.strokeWidth = preset.strokeWidth;
    e.strokeStyle = preset.style;
    // Must run before the artwork fields are written below. Existing artwork keeps its shape,
    // bridge bend and link to the next balloon; the text colour passed here is replaced by the
    // preset's.
    if (!e.artwork) {
        const BalloonShape shape = e.kind == ElementKind::Caption     ? BalloonShape::Box
                                   : e.kind == ElementKind::Lettering ? BalloonShape::Headline
                                                                      : BalloonShape::Oval;
        e.artwork = artwork(shape, "#10131D", std::nullopt, false, 0);
    }
    e.artwork->gradientEndHex = preset.gradientEnd;
    e.artwork->textHex = preset.text;
    e.artwork->shadow = preset.shadow;
}

// Scale and offsets start afresh for the new photo, while a content mode or filter already chosen
// is kept, as are exposure, contrast, turns and flips.
void attach_element_photo(ComicElement& e, SharedBytes bytes) {
    e.imageBytes = std::move(bytes);
    if (!e.imageContentMode) e.imageContentMode = ImageContentMode::Fill;
    e.imageScale = 1;
    e.imageOffsetX = 0;
    e.imageOffsetY = 0;
    if (!e.imageFilter) e.imageFilter = ImageFilter::None;
    e.imageStoragePath.reset();
}

void attach_element_photo(ComicElement& e, std::vector<std::uint8_t> bytes) {
    attach_element_photo(e, SharedBytes(std::move(bytes)));
}

std::unordered_map<Uuid, Uuid, UuidHash> fresh_element_ids(const std::vector<ComicElement>& elements) {
    std::unordered_map<Uuid, Uuid, UuidHash> map;
    // try_emplace keeps the first entry, so elements that share an id also share its replacement.
    for (const ComicElement& e : elements) map.try_emplace(e.id, Uuid::new_v4());
    return map;
}

void refresh_page_ids(ComicPage& page) {
    page.id = Uuid::new_v4();
    // The whole map is built before any id changes, so links resolve whether they point to an
    // earlier or a later element.
    const auto map = fresh_element_ids(page.elements);
    for (ComicElement& e : page.elements) {
        // Every element's old id is a key of the map, so at() finds it.
        e.id = map.at(e.id);
        if (e.artwork && e.artwork->nextBalloonId) {
            // A link to an element of this page follows it to its new id; a link to anything else
            // is dropped.
            auto it = map.find(*e.artwork->nextBalloonId);
            if (it != map.end())
                e.artwork->nextBalloonId = it->second;
            else
                e.artwork->nextBalloonId.reset();
        }
        e.imageStoragePath.reset();
    }
}

// Renames only names made of "Page " and digits: as the third page, "Page 7" becomes "Page 3",
// while "Page 2b" stays. "Page " with nothing after it also counts and gets a number.
void renumber_default_page_names(std::vector<ComicPage>& pages) {
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string& name = pages[i].name;
        if (name.rfind("Page ", 0) != 0) continue;
        bool digits = true;
        for (std::size_t k = 5; k < name.size(); ++k)
            if (name[k] < '0' || name[k] > '9') digits = false;
        if (digits) pages[i].name = "Page " + std::to_string(i + 1);
    }
}

void touch_project(ComicProject& project) {
    project.modifiedAt = DateTime::now_utc();
}

// ---------------------------------------------------------------------------
// Colours

namespace {

// Decodes one UTF-8 code point starting at s[i]; returns its length (1 for a stray byte).
std::size_t utf8_length(unsigned char lead) {
    // Looks at the lead byte alone: 0xE2 gives 3. A continuation byte matches none of the tests
    // and counts as a single byte.
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// The caller must make sure that i + len stays within s. Continuation bytes are masked but not
// verified. E3 80 80 gives 0x3000, which is_unicode_space accepts.
std::uint32_t decode_at(std::string_view s, std::size_t i, std::size_t len) {
    const auto b = [&](std::size_t k) { return std::uint32_t(static_cast<unsigned char>(s[i + k])); };
    switch (len) {
        case 2:
            return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
        case 3:
            return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
        case 4:
            return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
        default:
            return b(0);
    }
}

bool is_unicode_space(std::uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string_view trim_unicode_space(std::string_view s) {
    // Leading.
    while (!s.empty()) {
        const std::size_t len = utf8_length(static_cast<unsigned char>(s[0]));
        // The length is tested first, so a sequence cut off at the end of the text is never read
        // past it.
        if (len > s.size() || !is_unicode_space(decode_at(s, 0, len))) break;
        s.remove_prefix(len);
    }
    // Trailing: step back over continuation bytes to the lead byte.
    while (!s.empty()) {
        std::size_t start = s.size() - 1;
        // Goes back three bytes at most, since a UTF-8 sequence has no more than four.
        while (start > 0 && s.size() - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80)
            --start;
        const std::size_t len = utf8_length(static_cast<unsigned char>(s[start]));
        // The sequence must end exactly at the end of the text. For "a" followed by a stray 0x80
        // the search stops at "a", whose length of 1 falls short, and trimming ends.
        if (start + len != s.size() || !is_unicode_space(decode_at(s, start, len))) break;
        s.remove_suffix(len);
    }
    return s;
}

// One channel pair: two hex digits, or a plus sign and one; anything else gives 255.
std::uint8_t parse_pair(char c0, char c1) {
    // The second character must be a digit in both accepted forms, so it is tested first: "+A"
    // gives 10 and "G1" gives 255.
    const int h1 = hex_value(c1);
    if (h1 < 0) return 255;
    if (c0 == '+') return std::uint8_t(h1);
    const int h0 = hex_value(c0);
    if (h0 < 0) return 255;
    return std::uint8_t(h0 << 4 | h1);
}

}  // namespace

// Reads red, green, blue and an optional alpha: "#FFE064" gives 255, 224, 100 with alpha 255. Any
// other length gives opaque white. A bad pair spoils only its own channel, so "12ZZ34" gives 18,
// 255, 52.
RgbaColor parse_hex_color(std::string_view text) {
    std::string_view s = trim_unicode_space(text);
    while (!s.empty() && s.front() == '#') s.remove_prefix(1);
    if (s.size() != 8 && s.size() != 6) return {255, 255, 255, 255};
    std::uint8_t ch[4] = {255, 255, 255, 255};
    for (std::size_t i = 0; i < s.size() / 2; ++i) ch[i] = parse_pair(s[2 * i], s[2 * i + 1]);
    return {ch[0], ch[1], ch[2], ch[3]};
}

std::string default_paper_hex() {
    return "#FFFFFF";
}
// The same value that new_element writes as the stroke colour; the two literals are separate, so a
// change here doesn't reach new elements.
std::string default_ink_hex() {
    return "#1F2328";
}

// ---------------------------------------------------------------------------
// Balloon chains

std::vector<std::size_t> balloon_chain_from(const ComicPage& page, std::size_t start) {
    std::vector<std::size_t> chain;
    // Marks visited elements so that a ring of links ends: A to B and back to A gives A, B.
    std::vector<bool> seen(page.elements.size(), false);
    std::size_t at = start;
    // A start index past the end gives an empty chain. The same test ends the walk when a link
    // finds no target, since `found` then still holds the element count.
    while (at < page.elements.size() && !seen[at]) {
        seen[at] = true;
        chain.push_back(at);
        const ComicElement& e = page.elements[at];
        if (!e.artwork || !e.artwork->nextBalloonId) break;
        const Uuid next = *e.artwork->nextBalloonId;
        std::size_t found = page.elements.size();
        // Only balloons can be link targets, although the start element may be of any kind. If ids
        // repeat, the first match wins.
        for (std::size_t k = 0; k < page.elements.size(); ++k)
            if (page.elements[k].kind == ElementKind::Balloon && page.elements[k].id == next) {
                found = k;
                break;
            }
        at = found;
    }
    return chain;
}

}  // namespace vantrelo
