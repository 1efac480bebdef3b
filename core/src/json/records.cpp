// The field tables of the eight records: keys, presence and declaration order
// drive both the reader and the writer.
#include "json/fields.h"

namespace vantrelo::json {

namespace {

// One-letter names keep the tables below readable as columns. R marks a field the document must
// hold; D and O mark fields that may be missing.
constexpr auto R = Presence::Required;
constexpr auto D = Presence::Defaulted;
constexpr auto O = Presence::Optional;

// Each row binds a member to its key in the document. The key is a separate string, so renaming a
// member leaves existing documents readable, while changing the string does not.
constexpr Field<CanvasPoint> kPointFields[] = {
    field<&CanvasPoint::x>("x", R),
    field<&CanvasPoint::y>("y", R),
};
// The element count in the second string is typed by hand and has to change together with the
// number of rows in the table. The same holds for the other forms below.
constexpr RecordForm<CanvasPoint> kPoint{"struct CanvasPoint", "struct CanvasPoint with 2 elements",
                                         kPointFields};

constexpr Field<CanvasSize> kSizeFields[] = {
    field<&CanvasSize::width>("width", R),
    field<&CanvasSize::height>("height", R),
};
constexpr RecordForm<CanvasSize> kSize{"struct CanvasSize", "struct CanvasSize with 2 elements", kSizeFields};

// Both fields are required, so a rectangle cannot be given by its size alone.
constexpr Field<CanvasRect> kRectFields[] = {
    field<&CanvasRect::origin>("origin", R),
    field<&CanvasRect::size>("size", R),
};
constexpr RecordForm<CanvasRect> kRect{"struct CanvasRect", "struct CanvasRect with 2 elements", kRectFields};

// None of the rows is required, so an empty object is a valid tail. id has to stay the first row,
// because finish_tail tests for it by position.
constexpr Field<ComicBalloonTail> kTailFields[] = {
    field<&ComicBalloonTail::id>("id", D),
    field<&ComicBalloonTail::anchor>("anchor", D),
    field<&ComicBalloonTail::length>("length", D),
    field<&ComicBalloonTail::width>("width", D),
    field<&ComicBalloonTail::isReversed>("isReversed", D),
    field<&ComicBalloonTail::bend>("bend", D),
    field<&ComicBalloonTail::tip>("tip", O),
    field<&ComicBalloonTail::style>("style", O),
};
// A tail read without an id draws a fresh one.
void finish_tail(ComicBalloonTail& tail, std::uint64_t seen) {
    // Bit 0 of seen belongs to the first row of kTailFields, which is id. With only anchor and
    // length present seen is 0b110, so an id is drawn; with id as well it is 0b111 and the id from
    // the document stays. Reading the same text twice without an id therefore gives two different
    // ids.
    if (!(seen & 1)) tail.id = Uuid::new_v4();
}
// Of the forms here this one alone carries a finishing function, which gets the tail that was read
// and the mask of the fields seen.
constexpr RecordForm<ComicBalloonTail> kTail{
    "struct ComicBalloonTail", "struct ComicBalloonTail with 8 elements", kTailFields, finish_tail};

// shape is the one required field: an artwork object without it is refused, while the others may
// be left out.
constexpr Field<ComicArtwork> kArtworkFields[] = {
    field<&ComicArtwork::shape>("shape", R),
    field<&ComicArtwork::textHex>("textHex", D),
    field<&ComicArtwork::gradientEndHex>("gradientEndHex", O),
    field<&ComicArtwork::shadow>("shadow", D),
    field<&ComicArtwork::nextBalloonId>("nextBalloonId", O),
    field<&ComicArtwork::bridgeBend>("bridgeBend", D),
};
constexpr RecordForm<ComicArtwork> kArtwork{"struct ComicArtwork", "struct ComicArtwork with 6 elements",
                                            kArtworkFields};

// Only id, kind and frame are required. A new field that older documents lack has to be added as D
// or O, or those documents could no longer be read.
constexpr Field<ComicElement> kElementFields[] = {
    field<&ComicElement::id>("id", R),
    field<&ComicElement::kind>("kind", R),
    field<&ComicElement::frame>("frame", R),
    field<&ComicElement::text>("text", D),
    field<&ComicElement::fillHex>("fillHex", D),
    field<&ComicElement::strokeHex>("strokeHex", D),
    field<&ComicElement::strokeWidth>("strokeWidth", D),
    field<&ComicElement::cornerRadius>("cornerRadius", D),
    field<&ComicElement::rotationDegrees>("rotationDegrees", D),
    field<&ComicElement::opacity>("opacity", D),
    field<&ComicElement::isLocked>("isLocked", D),
    field<&ComicElement::imageStoragePath>("imageStoragePath", O),
    field<&ComicElement::assetIdentifier>("assetIdentifier", O),
    field<&ComicElement::imageContentMode>("imageContentMode", O),
    field<&ComicElement::imageScale>("imageScale", O),
    field<&ComicElement::imageOffsetX>("imageOffsetX", O),
    field<&ComicElement::imageOffsetY>("imageOffsetY", O),
    field<&ComicElement::imageFilter>("imageFilter", O),
    field<&ComicElement::imageFilterIntensity>("imageFilterIntensity", O),
    field<&ComicElement::instantAlphaEnabled>("instantAlphaEnabled", O),
    field<&ComicElement::instantAlphaTolerance>("instantAlphaTolerance", O),
    field<&ComicElement::imageExposure>("imageExposure", O),
    field<&ComicElement::imageContrast>("imageContrast", O),
    field<&ComicElement::imageSaturation>("imageSaturation", O),
    field<&ComicElement::imageWarmth>("imageWarmth", O),
    field<&ComicElement::imageRotationQuarterTurns>("imageRotationQuarterTurns", O),
    field<&ComicElement::imageFlipHorizontal>("imageFlipHorizontal", O),
    field<&ComicElement::imageFlipVertical>("imageFlipVertical", O),
    field<&ComicElement::fontName>("fontName", O),
    field<&ComicElement::fontSize>("fontSize", O),
    field<&ComicElement::balloonTailAnchor>("balloonTailAnchor", O),
    field<&ComicElement::balloonTailLength>("balloonTailLength", O),
    field<&ComicElement::balloonTailWidth>("balloonTailWidth", O),
    field<&ComicElement::balloonTailReversed>("balloonTailReversed", O),
    field<&ComicElement::balloonTails>("balloonTails", O),
    field<&ComicElement::clipsToPanel>("clipsToPanel", O),
    field<&ComicElement::artwork>("artwork", O),
    field<&ComicElement::fillPattern>("fillPattern", O),
    field<&ComicElement::strokeStyle>("strokeStyle", O),
    field<&ComicElement::decorativeCapEnabled>("decorativeCapEnabled", O),
    field<&ComicElement::letteringMode>("letteringMode", O),
    field<&ComicElement::letteringWarp>("letteringWarp", O),
    field<&ComicElement::glyphTiltDegrees>("glyphTiltDegrees", O),
    field<&ComicElement::letteringShear>("letteringShear", O),
    field<&ComicElement::letteringDepth>("letteringDepth", O),
    field<&ComicElement::freeformPoints>("freeformPoints", O),
};
// Stops the build when a row is added or removed without this number being changed, as a reminder
// that the "46 elements" in the text below has to follow.
static_assert(std::size(kElementFields) == 46);
constexpr RecordForm<ComicElement> kElement{"struct ComicElement", "struct ComicElement with 46 elements",
                                            kElementFields};

// A page needs only its id and name. elements may be missing too, unlike pages in the project
// table, which is required.
constexpr Field<ComicPage> kPageFields[] = {
    field<&ComicPage::id>("id", R),
    field<&ComicPage::name>("name", R),
    field<&ComicPage::width>("width", D),
    field<&ComicPage::height>("height", D),
    field<&ComicPage::backgroundHex>("backgroundHex", D),
    field<&ComicPage::backgroundGradientEndHex>("backgroundGradientEndHex", O),
    field<&ComicPage::texture>("texture", O),
    field<&ComicPage::elements>("elements", D),
    field<&ComicPage::bleed>("bleed", O),
    field<&ComicPage::safeAreaInset>("safeAreaInset", O),
};
constexpr RecordForm<ComicPage> kPage{"struct ComicPage", "struct ComicPage with 10 elements", kPageFields};

// formatVersion is the only field here that may be missing, so a project without a version number
// can still be read.
constexpr Field<ComicProject> kProjectFields[] = {
    field<&ComicProject::formatVersion>("formatVersion", D),
    field<&ComicProject::id>("id", R),
    field<&ComicProject::title>("title", R),
    field<&ComicProject::createdAt>("createdAt", R),
    field<&ComicProject::modifiedAt>("modifiedAt", R),
    field<&ComicProject::pages>("pages", R),
};
constexpr RecordForm<ComicProject> kProject{"struct ComicProject", "struct ComicProject with 6 elements",
                                            kProjectFields};

}  // namespace

// These overloads tie each record type to its table. The tables are local to this file, so other
// code reaches them only through the functions from here on.
bool read_value(Reader& r, CanvasPoint& out) {
    return read_record(r, kPoint, out);
}
bool read_value(Reader& r, CanvasSize& out) {
    return read_record(r, kSize, out);
}
bool read_value(Reader& r, CanvasRect& out) {
    return read_record(r, kRect, out);
}
bool read_value(Reader& r, ComicBalloonTail& out) {
    return read_record(r, kTail, out);
}
bool read_value(Reader& r, ComicArtwork& out) {
    return read_record(r, kArtwork, out);
}
bool read_value(Reader& r, ComicElement& out) {
    return read_record(r, kElement, out);
}
bool read_value(Reader& r, ComicPage& out) {
    return read_record(r, kPage, out);
}
bool read_value(Reader& r, ComicProject& out) {
    return read_record(r, kProject, out);
}

namespace {

// Common body of the deserialize functions below. It reads one value and stops behind it; text
// that follows stays in the reader, where the caller can still look at it.
template <class T>
std::expected<T, std::string> deserialized(Reader& r) {
    T out;
    // On failure the partly filled record is dropped and only the message with its line and column
    // is handed on. The text is built at once, while the reader still stands where it stopped.
    if (!read_value(r, out)) return std::unexpected(r.error_text());
    return out;
}

}  // namespace

std::expected<ComicProject, std::string> deserialize_comic_project(Reader& r) {
    return deserialized<ComicProject>(r);
}
std::expected<ComicPage, std::string> deserialize_comic_page(Reader& r) {
    return deserialized<ComicPage>(r);
}
std::expected<ComicElement, std::string> deserialize_comic_element(Reader& r) {
    return deserialized<ComicElement>(r);
}
std::expected<ComicElement, std::string> deserialize_comic_element_fields(Reader& r) {
    // Accepts an element only as an object. Every other kind of value is turned away here, before
    // the general element reader sees it.
    const int c = r.peek_ws();
    if (c < 0) {
        // The end of the text gets its own message, since invalid_type would report "expected
        // value" instead.
        r.fail_peek("EOF while parsing a value");
        return std::unexpected(r.error_text());
    }
    if (c != '{') {
        // The false result can be ignored because the error is kept in the reader. An array gives
        // "invalid type: sequence, expected ..." with the record's name; a malformed scalar such
        // as nul gives its own error.
        r.invalid_type(kElement.name);
        return std::unexpected(r.error_text());
    }
    // peek_ws consumed nothing but white space, so the opening brace is still there for the record
    // reader.
    return deserialized<ComicElement>(r);
}
std::expected<ComicBalloonTail, std::string> deserialize_balloon_tail(Reader& r) {
    return deserialized<ComicBalloonTail>(r);
}
std::expected<ComicArtwork, std::string> deserialize_comic_artwork(Reader& r) {
    return deserialized<ComicArtwork>(r);
}
std::expected<CanvasRect, std::string> deserialize_canvas_rect(Reader& r) {
    return deserialized<CanvasRect>(r);
}
std::expected<CanvasPoint, std::string> deserialize_canvas_point(Reader& r) {
    return deserialized<CanvasPoint>(r);
}
std::expected<CanvasSize, std::string> deserialize_canvas_size(Reader& r) {
    return deserialized<CanvasSize>(r);
}

// The write side goes through the same tables as the read side, so a key cannot differ between the
// two. The unnamed string_view is ignored in all of these overloads: what is written depends on
// the table and v alone.
void write_value(Writer& w, const CanvasPoint& v, std::string_view) {
    write_record(w, kPoint, v);
}
void write_value(Writer& w, const CanvasSize& v, std::string_view) {
    write_record(w, kSize, v);
}
void write_value(Writer& w, const CanvasRect& v, std::string_view) {
    write_record(w, kRect, v);
}
void write_value(Writer& w, const ComicBalloonTail& v, std::string_view) {
    write_record(w, kTail, v);
}
void write_value(Writer& w, const ComicArtwork& v, std::string_view) {
    write_record(w, kArtwork, v);
}
void write_value(Writer& w, const ComicElement& v, std::string_view) {
    write_record(w, kElement, v);
}
void write_value(Writer& w, const ComicPage& v, std::string_view) {
    write_record(w, kPage, v);
}
void write_value(Writer& w, const ComicProject& v, std::string_view) {
    write_record(w, kProject, v);
}

}  // namespace vantrelo::json
