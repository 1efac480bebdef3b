/*
 * Edits a colour text in place through a picker, a typed field and swatches. The text is parsed to
 * floats for the picker, whose result returns through `to_byte` and `picker_hex`; typed entries
 * pass through `normalise_hex_entry`, and swatches are stored as listed. Each editor returns
 * whether it stored something in this call and raises `changed` without ever clearing it, so one
 * flag can gather several rows.
 */
#include "editor/panels/inspector/color_fields.h"

#include <fmt/core.h>
#include <imgui.h>

#include <cctype>

#include "editor/panels/inspector/fields.h"

namespace vantrelo {

namespace {

constexpr float kHexFieldWidth = 72.0f;
constexpr float kSwatchSize = 18.0f;

bool is_blank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && is_blank(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Adding 0.5 rounds to the nearest byte: 0.5 scales to 128.0 and gives 128. The limits are tested
// before the cast because converting an out-of-range float to an integer is undefined.
std::uint8_t to_byte(float channel) {
    const float scaled = channel * 255.0f + 0.5f;
    return scaled <= 0.0f ? 0 : scaled >= 255.0f ? 255 : std::uint8_t(scaled);
}

}  // namespace

// " ##ff6b57 " becomes "#FF6B57", while "#fff" is refused for having three digits. An empty or
// all-"#" entry fails the same length test.
std::optional<std::string> normalise_hex_entry(std::string_view entry) {
    std::string_view digits = trim(entry);
    while (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    std::string out = "#";
    for (char c : digits) {
        // The cast matters: the character functions are undefined for negative `char` values,
        // which non-ASCII input can produce.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        out += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string picker_hex(RgbaColor c) {
    if (c.a == 255) return fmt::format("#{:02X}{:02X}{:02X}", c.r, c.g, c.b);
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", c.r, c.g, c.b, c.a);
}

bool hex_color_editor(bool chinese, const LabelPair& label, std::string& hex, bool& changed) {
    bool stored = false;
    const std::string_view text = tr(chinese, label);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::SameLine();

    // The picker works on a copy rebuilt from the text on each call, so an edit lasts only if it
    // is written back to `hex`.
    const ImVec4 shown = fields::to_vec4(parse_hex_color(hex));
    float picked[4] = {shown.x, shown.y, shown.z, shown.w};
    if (ImGui::ColorEdit4("##picker", picked,
                          ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel |
                              ImGuiColorEditFlags_AlphaBar | ImGuiColorEditFlags_AlphaPreviewHalf)) {
        // Stored only when the digits change: the picker's HSV round trip drifts by fractions.
        std::string next = picker_hex(
            RgbaColor{to_byte(picked[0]), to_byte(picked[1]), to_byte(picked[2]), to_byte(picked[3])});
        if (next != hex) {
            hex = std::move(next);
            stored = true;
        }
    }
    fields::probe_as("colour", std::string(label.english) + " picker");
    ImGui::SameLine();

    // The callback both judges the entry and keeps its normalised form. `hex` is assigned after
    // the field call returns, and a refused entry leaves `typed` empty.
    std::optional<std::string> typed;
    fields::filtered_input_text("##hex", hex, kHexFieldWidth, [&](std::string_view entry) {
        typed = normalise_hex_entry(entry);
        return typed.has_value();
    });
    fields::probe_as("colour", std::string(label.english) + " hex");
    if (typed) {
        hex = std::move(*typed);
        stored = true;
    }
    if (stored) changed = true;
    return stored;
}

bool color_swatch_row(std::span<const std::string_view> swatches, std::string& hex, bool& changed,
                      std::string_view probe_name) {
    bool stored = false;
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        // The buttons share the label "##swatch", so the index keeps their ids apart.
        ImGui::PushID(int(i));
        const ImVec4 fill = fields::to_vec4(fields::opaque(parse_hex_color(swatches[i])));
        if (fields::filled_button("##swatch", fill, fill, ImVec2(kSwatchSize, kSwatchSize))) {
            // A click counts as a store even when `hex` already holds this text.
            hex = std::string(swatches[i]);
            stored = true;
        }
        fields::probe_as("colour", std::string(probe_name) + " swatch " + std::to_string(i));
        ImGui::PopID();
    }
    if (stored) changed = true;
    return stored;
}

bool color_field_row(bool chinese, const LabelPair& label, std::string& hex, bool& changed,
                     std::span<const std::string_view> swatches) {
    // The same label appears twice ("Stroke:"), so the caller's row id comes first.
    ImGui::PushID(label.english.data(), label.english.data() + label.english.size());
    bool stored = hex_color_editor(chinese, label, hex, changed);
    // `|=` does not short-circuit, so the swatches are still drawn in a frame where the editor
    // stored a value.
    if (!swatches.empty()) stored |= color_swatch_row(swatches, hex, changed, label.english);
    ImGui::PopID();
    return stored;
}

}  // namespace vantrelo
