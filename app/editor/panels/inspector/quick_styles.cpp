/*
 * Draws one small "Aa" button per preset, coloured with that preset's fill and stroke, and applies
 * the clicked preset to the element. The presets sit in one static table, which the buttons and
 * `quick_style_presets` both read, so their order is the same. A click goes through
 * `apply_quick_style` and is then recorded on the section, so that the panel keeps an undo entry.
 */
#include "editor/panels/inspector/quick_styles.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>

#include "editor/look/interface_fonts.h"
#include "editor/panels/inspector/fields.h"
#include "editor/panels/inspector/inspector_section.h"

namespace vantrelo {

namespace {

// A lower bound: the button grows when "Aa" in the current font needs more room.
constexpr float kMinButtonWidth = 26.0f;
constexpr float kButtonHeight = 22.0f;

// The table is built on the first call and lives until the program ends, so the reference and the
// span made from it stay valid.
const std::array<QuickStylePreset, 8>& presets() {
    static const std::array<QuickStylePreset, 8> table = {{
        {"Classic Ink", "#FFFFFF", "#1F2328", "#10131D", std::nullopt, 2.5, StrokeStyle::Clean, true},
        {"Golden Action", "#FFE064", "#1F2328", "#10131D", "#FF9F1C", 3, StrokeStyle::Clean, true},
        {"Hero Blue", "#DCEBFF", "#155BD0", "#10131D", "#A8CAFF", 3, StrokeStyle::Clean, true},
        {"Pulp Red", "#FF6B57", "#1F2328", "#FFFFFF", "#D62828", 3, StrokeStyle::Clean, true},
        {"Manga Rough", "#FFFFFF", "#111111", "#111111", std::nullopt, 2.5, StrokeStyle::Rough, false},
        {"Newsprint", "#F7F0DF", "#594A3A", "#2B2118", "#EAE0C8", 2, StrokeStyle::Clean, true},
        {"Electric Violet", "#EEE5FF", "#6C43C0", "#1F123A", "#C7B2FF", 3, StrokeStyle::Clean, true},
        {"Midnight Noir", "#1F2328", "#FFFFFF", "#FFFFFF", "#101216", 2.5, StrokeStyle::Clean, true},
    }};
    return table;
}

}  // namespace

std::span<const QuickStylePreset> quick_style_presets() {
    return presets();
}

void quick_styles_ui(InspectorSection& section, ComicElement& element) {
    fields::WrapRow row;
    ImFont* small = section.fonts.small;
    for (std::size_t i = 0; i < presets().size(); ++i) {
        const QuickStylePreset& preset = presets()[i];
        // All the buttons share the label "Aa", so the index is what keeps their ids apart.
        ImGui::PushID(int(i));
        if (small) ImGui::PushFont(small);
        // Measured after the small font is pushed, so the width fits the text as it will be drawn.
        const float width = std::max(kMinButtonWidth, fields::WrapRow::button_width("Aa"));
        row.next(width);
        const bool clicked = fields::filled_button(
            "Aa", fields::to_vec4(fields::opaque(parse_hex_color(preset.fill))),
            fields::to_vec4(fields::opaque(parse_hex_color(preset.stroke))), ImVec2(width, kButtonHeight));
        // Popped before the tooltip, which therefore uses the surrounding font. The condition must
        // match the one around the push, or the font stack goes out of balance.
        if (small) ImGui::PopFont();
        fields::probe_as("quick_style", preset.name);
        if (ImGui::IsItemHovered()) {
            ImGui::BeginTooltip();
            ImGui::TextUnformatted(preset.name.data(), preset.name.data() + preset.name.size());
            ImGui::EndTooltip();
        }
        if (clicked) {
            apply_quick_style(element, preset);
            section.record();
        }
        ImGui::PopID();
    }
}

}  // namespace vantrelo
