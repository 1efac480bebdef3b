// Choice lists over the document's enumerations: one selectable label per
// entry, in the list's order, the current value shown selected. A click on
// any entry, the current one included, chooses it; the caller stores and records.
#pragma once

#include <imgui.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "editor/panels/inspector/enum_names.h"
#include "editor/panels/inspector/fields.h"

namespace vantrelo {

// As a column, inside a drop-down.
template <typename T>
std::optional<T> choice_list(std::span<const T> entries, T current, std::string_view probe_group) {
    std::optional<T> chosen;
    for (T entry : entries) {
        const std::string_view name = display_name(entry);
        if (ImGui::Selectable(name.data(), entry == current)) chosen = entry;
        fields::probe_as(probe_group, name);
    }
    return chosen;
}

// As a wrapping row of chips.
template <typename T>
std::optional<T> choice_chips(std::span<const T> entries, T current, std::string_view probe_group) {
    std::optional<T> chosen;
    fields::WrapRow row;
    for (T entry : entries) {
        const char* name = display_name(entry).data();
        row.next(fields::WrapRow::button_width(name));
        if (fields::chip(name, entry == current)) chosen = entry;
        fields::probe_as(probe_group, name);
    }
    return chosen;
}

// A drop-down showing the current value's name, its list a `choice_list`.
// The drop-down is named `group.name` in the layout dump, its entries `name.entry`.
template <typename T>
std::optional<T> choice_combo(const std::string& label, T current, std::span<const T> entries,
                              std::string_view group, std::string_view name, ImGuiComboFlags flags = 0) {
    const bool open = ImGui::BeginCombo(label.c_str(), display_name(current).data(), flags);
    fields::probe_as(group, name);
    if (!open) return std::nullopt;
    std::optional<T> chosen = choice_list(entries, current, name);
    ImGui::EndCombo();
    return chosen;
}

}  // namespace vantrelo
