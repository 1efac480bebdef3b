// The sections' shared pieces: chain labels, quarter turns, tail tips, headings.
#include <imgui.h>

#include "editor/panels/inspector/fields.h"
#include "editor/panels/inspector/inspector_section.h"
#include "vantrelo/utf8.h"

namespace vantrelo {

namespace {

// Counted in decoded characters, not bytes, so a label is never cut inside a character.
constexpr std::size_t kChainLabelChars = 18;

// Unicode White_Space.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

}  // namespace

std::string InspectorSection::id(const LabelPair& label) const {
    return fields::label_id(chinese, label);
}

// One pass finds both the cut and whether the text is blank. It runs on past the cut because
// blankness is judged over the whole text.
std::string chain_label(std::string_view text) {
    bool blank = true;
    std::size_t end = 0;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size();) {
        // A malformed byte counts as one character, and not a blank one.
        const auto c = utf8_char_at(text, i);
        if (!c || !is_white_space(c->code_point)) blank = false;
        // Stepping one byte over a malformed sequence keeps the loop moving.
        i += c ? c->length : 1;
        // With 20 characters of 3 bytes each, `end` becomes 54 at the eighteenth and the label is
        // the first 54 bytes.
        if (++chars == kChainLabelChars) end = i;
    }
    if (blank) return "Balloon";
    // Below 18 characters `end` is still 0, so the text has to be taken whole.
    return std::string(chars < kChainLabelChars ? text : text.substr(0, end));
}

std::vector<ChainEntry> chainable_balloons(const std::vector<ComicElement>& elements, const Uuid& selected) {
    std::vector<ChainEntry> entries;
    for (const ComicElement& element : elements) {
        if (element.kind != ElementKind::Balloon || element.id == selected) continue;
        // Labels may repeat, as with two blank balloons; the id tells the entries apart.
        entries.push_back(ChainEntry{element.id, chain_label(element.text)});
    }
    return entries;
}

std::int32_t next_quarter_turn(std::optional<std::int32_t> turns) {
    // Unset counts as no turn. Otherwise 3 gives 4 % 4 = 0, and -2 gives -1 % 4 = -1.
    if (!turns) return 1;
    // C++'s remainder takes the sign of the dividend, as the rule asks.
    return std::int32_t((std::int64_t(*turns) + 1) % 4);
}

CanvasPoint new_tail_tip(std::size_t existing) {
    // The first tail ends at y 1.35 and the third at 1.35 + 0.12 * 2 = 1.59, so tails added in a
    // row do not share a tip.
    return CanvasPoint{0.65, 1.35 + 0.12 * double(existing)};
}

ComicArtwork kind_artwork(ElementKind kind) {
    // Only the shape depends on the kind; everything else keeps the default artwork's values.
    ComicArtwork artwork = default_artwork();
    if (kind == ElementKind::Caption)
        artwork.shape = BalloonShape::Box;
    else if (kind == ElementKind::Lettering)
        artwork.shape = BalloonShape::Headline;
    else
        artwork.shape = BalloonShape::Oval;
    return artwork;
}

void optional_slider(InspectorSection& section, const LabelPair& label, std::optional<double>& field,
                     double shown, double min, double max) {
    // `shown` is passed for display only: drawing the slider leaves an unset field unset.
    const auto value = fields::slider_double(section.id(label).c_str(), field.value_or(shown), min, max);
    fields::probe_as("inspector", label.english);
    if (value) {
        field = *value;
        section.record();
    }
}

void section_heading(const InspectorSection& section, const LabelPair& heading) {
    ImGui::Separator();
    fields::strong_text(section.text(heading));
}

}  // namespace vantrelo
