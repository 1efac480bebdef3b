// The document: projects, pages, elements, tails and artwork as plain values,
// with their constructors and the small operations applied to them.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantrelo {

// ---------------------------------------------------------------------------
// Basic value types

// A 128-bit id, written as lower-case hyphenated text.
struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    // A random version-4 id; thread-safe, seeded from the operating system's entropy.
    static Uuid new_v4();
    // Accepts the hyphenated form (either case) and the 32-digit simple form.
    static std::optional<Uuid> parse(std::string_view text);
    std::string to_string() const;

    auto operator<=>(const Uuid&) const = default;
};

struct UuidHash {
    std::size_t operator()(const Uuid& id) const noexcept;
};

// An instant in UTC: seconds since 1970-01-01T00:00:00Z plus nanoseconds.
// Signed 64-bit seconds reach the years 0000 and 9999, which a nanosecond count cannot.
struct DateTime {
    std::int64_t seconds = 0;
    std::uint32_t nanos = 0;  // 0..999'999'999

    static DateTime now_utc();
    auto operator<=>(const DateTime&) const = default;
};

// The element's photo or SVG bytes. Immutable and shared: copying a project
// (the undo stack keeps whole copies) never copies photo bytes. Replacing the
// bytes swaps the pointer; nothing mutates them in place. Compares by content.
class SharedBytes {
  public:
    SharedBytes() = default;
    explicit SharedBytes(std::vector<std::uint8_t> bytes)
        : data_(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))) {}
    explicit SharedBytes(std::shared_ptr<const std::vector<std::uint8_t>> bytes) : data_(std::move(bytes)) {}

    const std::vector<std::uint8_t>& bytes() const;
    const std::uint8_t* data() const { return data_ ? data_->data() : nullptr; }
    std::size_t size() const { return data_ ? data_->size() : 0; }
    bool empty() const { return size() == 0; }
    // Identity of the buffer, for caches keyed by content that never changes.
    const void* identity() const { return data_.get(); }
    const std::shared_ptr<const std::vector<std::uint8_t>>& shared() const { return data_; }

    bool operator==(const SharedBytes& other) const;

  private:
    std::shared_ptr<const std::vector<std::uint8_t>> data_;
};

// A straight (not premultiplied) colour.
struct RgbaColor {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    // red | green << 8 | blue << 16 | alpha << 24
    std::uint32_t packed() const {
        return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 | std::uint32_t(a) << 24;
    }
    bool operator==(const RgbaColor&) const = default;
};

// ---------------------------------------------------------------------------
// Enumerations: numbered from 0 in this order; JSON holds lower camel case strings.

enum class ElementKind : std::uint8_t { Panel, Balloon, Caption, Lettering, Image, Sticker };
enum class BalloonShape : std::uint8_t {
    Oval,
    Rounded,
    Rough,
    Thought,
    Burst,
    Impact,
    Box,
    Slant,
    Cut,
    Headline
};
enum class TailStyle : std::uint8_t { Pointed, Curved, Lightning, Dots };
enum class StrokeStyle : std::uint8_t {
    Clean,
    Rough,
    Dashed,
    Dotted,
    DoubleLine,
    Marker,
    Brush,
    DryBrush,
    Scratch,
    Pencil,
    Ink
};
enum class PageTexture : std::uint8_t { None, Newsprint, Grunge, Halftone, RadialSwirl };
enum class FillPattern : std::uint8_t { None, Halftone, Speedlines, Crosshatch, Paper };
enum class ImageContentMode : std::uint8_t { Fill, Fit };
enum class LetteringMode : std::uint8_t { Block, Multiline, Path };
enum class ImageFilter : std::uint8_t {
    None,
    Comic,
    Noir,
    Process,
    Posterize,
    LineArt,
    Halftone,
    DotScreen,
    Sepia,
    Chrome,
    Instant,
    Tonal,
    Bloom,
    Gloom,
    Pixellate,
    Crystallize,
    EdgeWork,
    Vignette
};

// ---------------------------------------------------------------------------
// Records. Fields are in declaration order: the order the JSON writer emits
// them and the order of values in the array form.

struct CanvasPoint {
    double x = 0;
    double y = 0;
    bool operator==(const CanvasPoint&) const = default;
};

struct CanvasSize {
    double width = 0;
    double height = 0;
    bool operator==(const CanvasSize&) const = default;
};

struct CanvasRect {
    CanvasPoint origin;
    CanvasSize size;
    bool operator==(const CanvasRect&) const = default;
};

// Defaults here are the JSON reader's absent-key values; constructors live below.
struct ComicBalloonTail {
    Uuid id;
    double anchor = 0.38;
    double length = 0.22;
    double width = 0.24;
    bool isReversed = false;
    double bend = 0;
    std::optional<CanvasPoint> tip;
    std::optional<TailStyle> style;
    bool operator==(const ComicBalloonTail&) const = default;
};

struct ComicArtwork {
    BalloonShape shape = BalloonShape::Oval;
    std::string textHex = "#1F2328";
    std::optional<std::string> gradientEndHex;
    bool shadow = false;
    std::optional<Uuid> nextBalloonId;
    double bridgeBend = 0;
    bool operator==(const ComicArtwork&) const = default;
};

struct ComicElement {
    Uuid id;
    ElementKind kind = ElementKind::Panel;
    CanvasRect frame;
    std::string text;
    std::string fillHex = "#FFFFFF";
    std::string strokeHex = "#1F2328";
    double strokeWidth = 2;
    double cornerRadius = 12;
    double rotationDegrees = 0;
    double opacity = 1;
    bool isLocked = false;
    std::optional<std::string> imageStoragePath;
    std::optional<std::string> assetIdentifier;
    std::optional<ImageContentMode> imageContentMode;
    std::optional<double> imageScale;
    std::optional<double> imageOffsetX;
    std::optional<double> imageOffsetY;
    std::optional<ImageFilter> imageFilter;
    std::optional<double> imageFilterIntensity;
    std::optional<bool> instantAlphaEnabled;
    std::optional<double> instantAlphaTolerance;
    std::optional<double> imageExposure;
    std::optional<double> imageContrast;
    std::optional<double> imageSaturation;
    std::optional<double> imageWarmth;
    std::optional<std::int32_t> imageRotationQuarterTurns;
    std::optional<bool> imageFlipHorizontal;
    std::optional<bool> imageFlipVertical;
    std::optional<std::string> fontName;
    std::optional<double> fontSize;
    std::optional<double> balloonTailAnchor;
    std::optional<double> balloonTailLength;
    std::optional<double> balloonTailWidth;
    std::optional<bool> balloonTailReversed;
    std::optional<std::vector<ComicBalloonTail>> balloonTails;
    std::optional<bool> clipsToPanel;
    std::optional<ComicArtwork> artwork;
    std::optional<FillPattern> fillPattern;
    std::optional<StrokeStyle> strokeStyle;
    std::optional<bool> decorativeCapEnabled;
    std::optional<LetteringMode> letteringMode;
    std::optional<double> letteringWarp;
    std::optional<double> glyphTiltDegrees;
    std::optional<double> letteringShear;
    std::optional<double> letteringDepth;
    std::optional<std::vector<CanvasPoint>> freeformPoints;
    // In memory only: never written to JSON or read from it; kept in the archive.
    std::optional<SharedBytes> imageBytes;
    bool operator==(const ComicElement&) const = default;
};

struct ComicPage {
    Uuid id;
    std::string name;
    double width = 612;
    double height = 792;
    std::string backgroundHex = "#FFFFFF";
    std::optional<std::string> backgroundGradientEndHex;
    std::optional<PageTexture> texture;
    std::vector<ComicElement> elements;
    std::optional<double> bleed;
    std::optional<double> safeAreaInset;
    bool operator==(const ComicPage&) const = default;
};

struct ComicProject {
    std::uint32_t formatVersion = 2;
    Uuid id;
    std::string title;
    DateTime createdAt;
    DateTime modifiedAt;
    std::vector<ComicPage> pages;
    bool operator==(const ComicProject&) const = default;
};

// A preset of the element inspector's quick styles.
struct QuickStylePreset {
    std::string name;
    std::string fill;
    std::string stroke;
    std::string text;
    std::optional<std::string> gradientEnd;
    double strokeWidth = 2;
    StrokeStyle style = StrokeStyle::Clean;
    bool shadow = false;
};

// ---------------------------------------------------------------------------
// Constructors and operations (none keeps state, none fails)

// A new element of the kind centred on the page point (cx, cy).
ComicElement new_element(ElementKind kind, double cx, double cy);
ComicBalloonTail new_balloon_tail();
ComicArtwork default_artwork();
// A blank page named "Page {n}".
ComicPage new_page(std::uint32_t n);
// The tails the element shows: its list when set, else the legacy single tail of a balloon.
std::vector<ComicBalloonTail> effective_balloon_tails(const ComicElement& element);
void apply_quick_style(ComicElement& element, const QuickStylePreset& preset);
void attach_element_photo(ComicElement& element, std::vector<std::uint8_t> bytes);
void attach_element_photo(ComicElement& element, SharedBytes bytes);
std::unordered_map<Uuid, Uuid, UuidHash> fresh_element_ids(const std::vector<ComicElement>& elements);
void refresh_page_ids(ComicPage& page);
void renumber_default_page_names(std::vector<ComicPage>& pages);
void touch_project(ComicProject& project);
RgbaColor parse_hex_color(std::string_view text);
std::string default_paper_hex();
std::string default_ink_hex();

// Follows nextBalloonId from `start` on a page, visiting each balloon at most
// once, so a balloon chained to itself or a cycle cannot loop. Returns element indices.
std::vector<std::size_t> balloon_chain_from(const ComicPage& page, std::size_t start);

}  // namespace vantrelo
