/*
 * Turns values of seven model enumerations into fixed English names. Each display_name overload
 * passes its own table to name_in, which uses the value's number as the index, so a table's order
 * has to follow its enumeration's values from zero. The returned views point at string literals,
 * so they stay valid for the whole run and need no copy.
 */
#include "editor/panels/inspector/enum_names.h"

#include <array>
#include <cstddef>

namespace vantrelo {

namespace {

template <std::size_t N, typename E>
std::string_view name_in(const std::array<std::string_view, N>& names, E value) {
    // A negative value wraps to a huge index here, so the one upper bound check below covers both
    // ends.
    const auto index = std::size_t(value);
    // With the six kinds, value 5 gives "Sticker" and value 6 gives an empty view instead of a
    // read past the table.
    return index < N ? names[index] : std::string_view{};
}

constexpr std::array<std::string_view, 6> kKinds = {"Panel",     "Balloon", "Caption",
                                                    "Lettering", "Image",   "Sticker"};
// The count is written out: one name too many fails to compile, while one too few leaves an empty
// view at the end, which shows as a blank name.
constexpr std::array<std::string_view, 10> kShapes = {
    "Oval", "Rounded", "Rough Ink", "Thought Cloud", "Burst", "Impact", "Box", "Slant", "Cut", "3D Headline"};
constexpr std::array<std::string_view, 11> kStrokeStyles = {"Clean",       "Rough",  "Dashed", "Dotted",
                                                            "Double Line", "Marker", "Brush",  "Dry Brush",
                                                            "Scratch",     "Pencil", "Ink"};
constexpr std::array<std::string_view, 5> kPatterns = {"None", "Halftone Dots", "Speed Lines", "Crosshatch",
                                                       "Comic Paper"};
constexpr std::array<std::string_view, 18> kFilters = {
    "Original",       "Comic Ink",   "Noir",        "Retro Process",  "Poster Color",   "Line Art",
    "Color Halftone", "Dot Screen",  "Sepia Story", "Chrome Pop",     "Instant Camera", "Tonal Ink",
    "Dream Bloom",    "Drama Gloom", "Pixel Hero",  "Crystal Mosaic", "Etched Lines",   "Spotlight Vignette"};
constexpr std::array<std::string_view, 5> kTextures = {"Solid Paper", "Newsprint", "Grunge Stone",
                                                       "Halftone Pop", "Radial Swirl"};
constexpr std::array<std::string_view, 4> kTailStyles = {"Pointed", "Curved", "Lightning", "Thought Dots"};

}  // namespace

std::string_view display_name(ElementKind value) {
    return name_in(kKinds, value);
}
std::string_view display_name(BalloonShape value) {
    return name_in(kShapes, value);
}
std::string_view display_name(StrokeStyle value) {
    return name_in(kStrokeStyles, value);
}
std::string_view display_name(FillPattern value) {
    return name_in(kPatterns, value);
}
std::string_view display_name(ImageFilter value) {
    return name_in(kFilters, value);
}
std::string_view display_name(PageTexture value) {
    return name_in(kTextures, value);
}
std::string_view display_name(TailStyle value) {
    return name_in(kTailStyles, value);
}

}  // namespace vantrelo
