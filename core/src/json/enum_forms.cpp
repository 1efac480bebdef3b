// The JSON names of the enumerations, in value order.
#include "json/fields.h"

namespace vantrelo::json {

namespace {
// Position is the contract in these tables: reading casts the index of the matched name to the
// enumeration, and writing uses the value as the index. A reordered or inserted name must be
// matched in the enumeration, or documents silently change meaning.
constexpr std::string_view kElementKind[] = {"panel", "balloon", "caption", "lettering", "image", "sticker"};
constexpr std::string_view kBalloonShape[] = {"oval",   "rounded", "rough", "thought", "burst",
                                              "impact", "box",     "slant", "cut",     "headline"};
constexpr std::string_view kTailStyle[] = {"pointed", "curved", "lightning", "dots"};
constexpr std::string_view kStrokeStyle[] = {"clean", "rough",    "dashed",  "dotted", "doubleLine", "marker",
                                             "brush", "dryBrush", "scratch", "pencil", "ink"};
// Names are looked up per enumeration, so repeats across tables are harmless: "halftone" is 3
// here, 1 among the fill patterns and 6 among the image filters.
constexpr std::string_view kPageTexture[] = {"none", "newsprint", "grunge", "halftone", "radialSwirl"};
constexpr std::string_view kFillPattern[] = {"none", "halftone", "speedlines", "crosshatch", "paper"};
constexpr std::string_view kImageContentMode[] = {"fill", "fit"};
constexpr std::string_view kLetteringMode[] = {"block", "multiline", "path"};
constexpr std::string_view kImageFilter[] = {"none",        "comic",    "noir",      "process", "posterize",
                                             "lineArt",     "halftone", "dotScreen", "sepia",   "chrome",
                                             "instant",     "tonal",    "bloom",     "gloom",   "pixellate",
                                             "crystallize", "edgeWork", "vignette"};
}  // namespace

// The generic enumeration reader and writer in fields.h reach the tables through these
// specializations. Each span views a static array, so it stays valid for the whole run. Its length
// is also the writer's bound: a value past the end has no name, so the writer records a failure
// and puts null.
template <>
std::span<const std::string_view> enum_names<ElementKind>() {
    return kElementKind;
}
template <>
std::span<const std::string_view> enum_names<BalloonShape>() {
    return kBalloonShape;
}
template <>
std::span<const std::string_view> enum_names<TailStyle>() {
    return kTailStyle;
}
template <>
std::span<const std::string_view> enum_names<StrokeStyle>() {
    return kStrokeStyle;
}
template <>
std::span<const std::string_view> enum_names<PageTexture>() {
    return kPageTexture;
}
template <>
std::span<const std::string_view> enum_names<FillPattern>() {
    return kFillPattern;
}
template <>
std::span<const std::string_view> enum_names<ImageContentMode>() {
    return kImageContentMode;
}
template <>
std::span<const std::string_view> enum_names<LetteringMode>() {
    return kLetteringMode;
}
template <>
std::span<const std::string_view> enum_names<ImageFilter>() {
    return kImageFilter;
}

}  // namespace vantrelo::json
