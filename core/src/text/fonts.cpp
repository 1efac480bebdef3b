/*
 * Opens fonts through FreeType, measures their glyphs and turns them into outlines or 8-bit
 * coverage. load_render_fonts creates the library, opens three embedded faces that must parse, and
 * then tries fallback files until one works. The faces read font bytes in place, so RenderFonts
 * keeps the library, the fallback bytes and the faces together in one heap state whose member
 * order matters. pick_render_font chooses a face for a piece of text. Lookups and outlines are in
 * unscaled font units, and rasterize applies the size itself.
 */
#include "vantrelo/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "vantrelo/embedded.h"

namespace vantrelo {

namespace {

// For fonts built into the program, where a failure leaves nothing to draw with; a bad fallback
// file is skipped instead.
[[noreturn]] void fatal(const char* what) {
    std::fprintf(stderr, "fatal: %s does not parse\n", what);
    std::abort();
}

// Opens face `index` of font bytes that outlive the face. Refuses faces the
// text layout cannot scale: bitmap-only fonts and fonts without a line height.
FT_Face open_face(FT_Library library, std::span<const std::uint8_t> bytes, std::uint32_t index) {
    if (bytes.empty()) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes.data(), FT_Long(bytes.size()), FT_Long(index), &face) != 0)
        return nullptr;
    // The descender is normally negative, so the difference is the line height: 1900 and -500 give
    // 2400. A rejected face has to be closed here because the caller just sees null.
    if (!FT_IS_SCALABLE(face) || float(face->ascender) - float(face->descender) <= 0.0f) {
        FT_Done_Face(face);
        return nullptr;
    }
    return face;
}

// FT_Done_FreeType also destroys the faces still open in the library, so it must run after the
// FontFace objects have closed theirs.
struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using LibraryHandle = std::unique_ptr<FT_LibraryRec_, LibraryCloser>;

// Collects the outline of a glyph loaded in font units as segments.
struct OutlineCollector {
    // Borrowed from outline(), and filled while the decomposition runs.
    GlyphOutline* out;
    // Where the next segment starts. FreeType passes just the end and control points, while a
    // GlyphSegment stores its start too.
    PointF pen;

    static PointF point(const FT_Vector* v) { return {float(v->x), float(v->y)}; }

    // Starting a contour adds no segment. FreeType closes contours by calling back with the start
    // point, so no closing step is needed. A non-zero return from any of these callbacks would
    // stop the decomposition.
    static int move_to(const FT_Vector* to, void* user) {
        static_cast<OutlineCollector*>(user)->pen = point(to);
        return 0;
    }
    static int line_to(const FT_Vector* to, void* user) {
        auto* self = static_cast<OutlineCollector*>(user);
        self->out->segments.push_back({GlyphSegment::Kind::Line, self->pen, {}, {}, point(to)});
        self->pen = point(to);
        return 0;
    }
    // The second control point stays empty, since a quadratic curve has one.
    static int conic_to(const FT_Vector* control, const FT_Vector* to, void* user) {
        auto* self = static_cast<OutlineCollector*>(user);
        self->out->segments.push_back({GlyphSegment::Kind::Quad, self->pen, point(control), {}, point(to)});
        self->pen = point(to);
        return 0;
    }
    static int cubic_to(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to,
                        void* user) {
        auto* self = static_cast<OutlineCollector*>(user);
        self->out->segments.push_back(
            {GlyphSegment::Kind::Cubic, self->pen, point(control1), point(control2), point(to)});
        self->pen = point(to);
        return 0;
    }
};

// Glyph boxes further than this many pixels from the clip's origin are not
// rasterised: FreeType's 26.6 coordinates and its rasteriser stop well before
// float coordinates do.
constexpr float kMaxRasterOffset = 1 << 20;

}  // namespace

// ---------------------------------------------------------------------------
// FontFace

FontFace::FontFace(FT_Face face, std::string name)
    : face_(face),
      name_(std::move(name)),
      ascent_(float(face->ascender)),
      descent_(float(face->descender)),
      bounds_{float(face->bbox.xMin), float(face->bbox.yMin), float(face->bbox.xMax),
              float(face->bbox.yMax)} {}

// Taking the pointer and leaving null behind gives the face a single owner. The moved-from object
// can still be destroyed, and its glyph lookups answer 0 or nullopt.
FontFace::FontFace(FontFace&& other) noexcept
    : face_(std::exchange(other.face_, nullptr)),
      name_(std::move(other.name_)),
      ascent_(other.ascent_),
      descent_(other.descent_),
      bounds_(other.bounds_) {}

FontFace& FontFace::operator=(FontFace&& other) noexcept {
    // Without this test, moving an object onto itself would close the face and then keep the dead
    // pointer.
    if (this != &other) {
        if (face_) FT_Done_Face(face_);
        face_ = std::exchange(other.face_, nullptr);
        name_ = std::move(other.name_);
        ascent_ = other.ascent_;
        descent_ = other.descent_;
        bounds_ = other.bounds_;
    }
    return *this;
}

FontFace::~FontFace() {
    if (face_) FT_Done_Face(face_);
}

// FreeType answers 0 for a character the font lacks, the same value as for an empty face.
std::uint32_t FontFace::glyph_id(char32_t c) const {
    if (!face_) return 0;
    return std::uint32_t(FT_Get_Char_Index(face_, FT_ULong(c)));
}

// In font units, which the caller has to scale. A glyph out of range or a failed lookup advances
// by 0.
float FontFace::advance(std::uint32_t glyph) const {
    if (!face_ || glyph >= std::uint32_t(face_->num_glyphs)) return 0;
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    return float(advance);
}

// Coordinates are font units with y up. Glyphs without points, such as a space, give nullopt, so
// that result doesn't always mean an error.
std::optional<GlyphOutline> FontFace::outline(std::uint32_t glyph) const {
    if (!face_ || glyph >= std::uint32_t(face_->num_glyphs)) return std::nullopt;
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE) != 0) return std::nullopt;
    FT_GlyphSlot slot = face_->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return std::nullopt;

    GlyphOutline result;
    OutlineCollector collector{&result, {}};
    FT_Outline_Funcs funcs{};
    funcs.move_to = &OutlineCollector::move_to;
    funcs.line_to = &OutlineCollector::line_to;
    funcs.conic_to = &OutlineCollector::conic_to;
    funcs.cubic_to = &OutlineCollector::cubic_to;
    if (FT_Outline_Decompose(&slot->outline, &funcs, &collector) != 0 || result.segments.empty())
        return std::nullopt;

    // The control box includes off-curve control points, so it can be larger than the drawn shape
    // but not smaller.
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    result.x_min = float(box.xMin);
    result.y_min = float(box.yMin);
    result.x_max = float(box.xMax);
    result.y_max = float(box.yMax);
    return result;
}

// Draws one glyph with its origin at x on the baseline and returns coverage from 0 to 255 for the
// part inside the clip, rows from the top down. The result carries its own left and top, so the
// caller knows where to put it. Blank and fully clipped glyphs give nullopt, like failures.
std::optional<GlyphCoverage> FontFace::rasterize(std::uint32_t glyph, float size, float x, float baseline,
                                                 std::optional<PixelRect> clip) const {
    if (!face_ || glyph >= std::uint32_t(face_->num_glyphs)) return std::nullopt;
    const float scale = scale_for_size(size);
    if (!std::isfinite(scale) || !(scale > 0.0f) || !std::isfinite(x) || !std::isfinite(baseline))
        return std::nullopt;
    // Loaded afresh on every call because the points are overwritten in place further down.
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE) != 0) return std::nullopt;
    FT_GlyphSlot slot = face_->glyph;
    FT_Outline& outline = slot->outline;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || outline.n_points == 0) return std::nullopt;

    // Pixel box of the placed glyph (y down), from its control box in font units.
    FT_BBox units;
    FT_Outline_Get_CBox(&outline, &units);
    // Rounds outwards to whole pixels so that partly covered edges are kept. With x 10.3, scale
    // 0.01 and units 50 to 600, the glyph spans 10.8 to 16.3 and the box 10 to 17.
    const float box_left = std::floor(x + float(units.xMin) * scale);
    const float box_right = std::ceil(x + float(units.xMax) * scale);
    const float box_top = std::floor(baseline - float(units.yMax) * scale);
    const float box_bottom = std::ceil(baseline - float(units.yMin) * scale);
    float left = box_left, top = box_top, right = box_right, bottom = box_bottom;
    if (clip) {
        left = std::fmax(left, float(clip->left));
        top = std::fmax(top, float(clip->top));
        right = std::fmin(right, float(clip->right));
        bottom = std::fmin(bottom, float(clip->bottom));
    }
    // Catches a clip that misses the glyph as well as a box without area; the negated form also
    // refuses NaN.
    if (!(right > left) || !(bottom > top)) return std::nullopt;
    // The box itself is bounded by the clip (a raster is at most 32767 a side);
    // without a clip, refuse absurd sizes rather than allocate them.
    if (right - left > 32768.0f || bottom - top > 32768.0f) return std::nullopt;
    // Measures the unclipped edges, since a small clip may still cut its piece from a huge glyph
    // whose points all have to be converted.
    if (std::fabs(box_left - left) > kMaxRasterOffset || std::fabs(box_right - left) > kMaxRasterOffset ||
        std::fabs(box_top - top) > kMaxRasterOffset || std::fabs(box_bottom - top) > kMaxRasterOffset)
        return std::nullopt;

    // Place the outline in 26.6 pixels relative to the box's bottom-left corner,
    // y up as FreeType renders it.
    const float origin_x = x - left;
    // Distance from the bottom of the box up to the baseline. It goes negative when the clip ends
    // above the baseline.
    const float origin_y = bottom - baseline;
    for (int k = 0; k < outline.n_points; ++k) {
        FT_Vector& p = outline.points[k];
        const float px = origin_x + float(p.x) * scale;
        const float py = origin_y + float(p.y) * scale;
        // One pixel is 64 units. Rounding instead of casting treats points left of the box like
        // those inside it, as a cast would pull negative values towards zero.
        p.x = FT_Pos(std::lround(px * 64.0f));
        p.y = FT_Pos(std::lround(py * 64.0f));
    }

    GlyphCoverage result;
    result.left = int(left);
    result.top = int(top);
    result.width = int(right - left);
    result.height = int(bottom - top);
    // Must be zeroed first, because FreeType draws the glyph into the buffer without clearing it.
    result.coverage.assign(std::size_t(result.width) * std::size_t(result.height), 0);

    FT_Bitmap bitmap{};
    bitmap.rows = unsigned(result.height);
    bitmap.width = unsigned(result.width);
    bitmap.pitch = result.width;  // positive: row 0 of the buffer is the top row
    // FreeType writes straight into the result's vector, which must not be resized before the
    // drawing call. The pitch equals the width, so rows have no padding.
    bitmap.buffer = result.coverage.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    if (FT_Outline_Get_Bitmap(slot->library, &outline, &bitmap) != 0) return std::nullopt;
    return result;
}

// ---------------------------------------------------------------------------
// RenderFonts

struct RenderFonts::State {
    // Members are destroyed in reverse order, so the library goes last, after the faces and the
    // bytes they read. Moving it down would leave the faces closing against a dead library.
    LibraryHandle library;
    std::vector<std::uint8_t> fallback_bytes;  // outlives the faces (declared before them)
    FontFace red_hat_text;
    FontFace bangers;
    FontFace bebas_neue;
    std::optional<FontFace> fallback;
};

RenderFonts::RenderFonts(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defaulted here, where State is complete, because destroying the unique_ptr needs the full type.
RenderFonts::RenderFonts(RenderFonts&&) noexcept = default;
RenderFonts& RenderFonts::operator=(RenderFonts&&) noexcept = default;
RenderFonts::~RenderFonts() = default;

// The face lives in the heap state, so the reference survives a move of RenderFonts but not its
// destruction.
const FontFace& RenderFonts::red_hat_text() const {
    return state_->red_hat_text;
}
const FontFace& RenderFonts::bangers() const {
    return state_->bangers;
}
const FontFace& RenderFonts::bebas_neue() const {
    return state_->bebas_neue;
}
// Null when none of the candidates could be opened, so callers must test it.
const FontFace* RenderFonts::fallback() const {
    return state_->fallback ? &*state_->fallback : nullptr;
}

RenderFonts load_render_fonts() {
    const std::vector<FontFileCandidate> candidates = render_fallback_font_candidates();
    return load_render_fonts(candidates);
}

RenderFonts load_render_fonts(std::span<const FontFileCandidate> fallback_candidates) {
    auto state = std::make_unique<RenderFonts::State>();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) fatal("the font library");
    // Handed over at once so that the state closes the library on any later return.
    state->library.reset(library);

    // The embedded bytes live in the program image and are never written, so
    // the faces read them in place.
    struct Embedded {
        const char* file;
        const char* name;
        const char* what;
        FontFace RenderFonts::State::*face;
    };
    static constexpr std::array<Embedded, 3> kEmbedded{{
        {"fonts/RedHatText-Regular.ttf", "RedHatText", "embedded RedHatText font",
         &RenderFonts::State::red_hat_text},
        {"fonts/Bangers-Regular.ttf", "Bangers", "embedded Bangers font", &RenderFonts::State::bangers},
        {"fonts/BebasNeue-Regular.ttf", "BebasNeue", "embedded BebasNeue font",
         &RenderFonts::State::bebas_neue},
    }};
    for (const Embedded& e : kEmbedded) {
        FT_Face face = open_face(library, embedded_file(e.file), 0);
        // A missing file yields empty bytes, which open_face refuses, so that ends the program
        // too.
        if (!face) fatal(e.what);
        (*state).*e.face = FontFace(face, e.name);
    }

    // Order is priority: the first candidate that can be read and opened wins, and the rest aren't
    // tried.
    for (const FontFileCandidate& candidate : fallback_candidates) {
        std::optional<std::vector<std::uint8_t>> bytes = read_font_file(candidate.path);
        if (!bytes) continue;
        // Stored in the state before the face is opened, because FreeType keeps reading this
        // buffer for as long as the face lives.
        state->fallback_bytes = std::move(*bytes);
        if (FT_Face face = open_face(library, state->fallback_bytes, candidate.face_index)) {
            state->fallback.emplace(face, candidate.path);
            break;
        }
        state->fallback_bytes.clear();
    }
    return RenderFonts(std::move(state));
}

// A single non-ASCII character moves the whole text to the fallback, so "CAFÉ" in Bangers is drawn
// entirely in the fallback font. Without a fallback the named font is used. Names match by
// substring, so "BebasNeue-Regular" finds Bebas Neue, and a missing or unknown name gives Red Hat
// Text.
const FontFace& pick_render_font(const RenderFonts& fonts, const std::optional<std::string>& font_name,
                                 std::string_view text) {
    for (const char c : text) {
        // Any byte at or above 0x80 starts (or continues) a character above U+007F.
        if (static_cast<unsigned char>(c) >= 0x80) {
            if (const FontFace* fallback = fonts.fallback()) return *fallback;
            break;
        }
    }
    const std::string_view name = font_name ? std::string_view(*font_name) : std::string_view();
    if (name.find("Bangers") != std::string_view::npos) return fonts.bangers();
    if (name.find("Bebas") != std::string_view::npos) return fonts.bebas_neue();
    return fonts.red_hat_text();
}

}  // namespace vantrelo
