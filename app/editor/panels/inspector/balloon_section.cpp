// The balloon's shape, its tails and the chain to the next balloon.
#include <fmt/core.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <array>

#include "editor/look/interface_fonts.h"
#include "editor/panels/inspector/choice_lists.h"
#include "editor/panels/inspector/fields.h"
#include "editor/panels/inspector/inspector_labels.h"
#include "editor/panels/inspector/inspector_section.h"

namespace vantrelo {

namespace {

namespace labels = inspector_labels;

constexpr std::array kBalloonShapes = {BalloonShape::Oval,    BalloonShape::Rounded, BalloonShape::Rough,
                                       BalloonShape::Thought, BalloonShape::Burst,   BalloonShape::Impact};
constexpr std::array kTailStyles = {TailStyle::Pointed, TailStyle::Curved, TailStyle::Lightning,
                                    TailStyle::Dots};

void shape_row(InspectorSection& section, ComicElement& element) {
    const BalloonShape current = element.artwork ? element.artwork->shape : BalloonShape::Oval;
    if (auto shape = choice_chips<BalloonShape>(kBalloonShapes, current, "shape")) {
        if (!element.artwork) element.artwork = default_artwork();
        element.artwork->shape = *shape;
        section.record();
    }
}

// The count with "+ Add Tail" and "Remove"; both store the whole working list.
void tail_count_row(InspectorSection& section, ComicElement& element, std::vector<ComicBalloonTail>& tails) {
    const std::string count = fmt::format("{}: {}", section.text(labels::kTails), tails.size());
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(count.c_str());
    ImGui::SameLine();
    const bool add = ImGui::Button(section.id(labels::kAddTail).c_str());
    fields::probe_as("inspector", "add tail");
    if (add) {
        ComicBalloonTail tail = new_balloon_tail();
        tail.tip = new_tail_tip(tails.size());
        tails.push_back(std::move(tail));
        element.balloonTails = tails;
        section.record();
    }
    // Counted after the addition: the first tail brings its "Remove" in the same frame.
    if (!tails.empty()) {
        ImGui::SameLine();
        const bool remove = ImGui::Button(section.id(labels::kRemoveTail).c_str());
        fields::probe_as("inspector", "remove tail");
        if (remove) {
            tails.pop_back();
            element.balloonTails = tails;
            section.record();
        }
    }
}

// Only the first tail has controls; the others are aimed on the canvas.
void first_tail_controls(InspectorSection& section, ComicElement& element,
                         std::vector<ComicBalloonTail>& tails) {
    ComicBalloonTail& tail = tails.front();
    bool tail_changed = false;
    const TailStyle current = tail.style.value_or(TailStyle::Curved);
    if (auto style = choice_chips<TailStyle>(kTailStyles, current, "tail_style")) {
        tail.style = *style;
        tail_changed = true;
    }
    const auto bend = fields::slider_double(section.id(labels::kTailBend).c_str(), tail.bend, -1.0, 1.0);
    fields::probe_as("inspector", "tail bend");
    if (bend) {
        tail.bend = *bend;
        tail_changed = true;
    }
    const auto width = fields::slider_double(section.id(labels::kTailWidth).c_str(), tail.width, 0.08, 0.55);
    fields::probe_as("inspector", "tail width");
    if (width) {
        tail.width = *width;
        tail_changed = true;
    }
    if (tail_changed) {
        element.balloonTails = tails;
        section.record();
    }
}

// "None" first, then every other balloon of the page; an id naming no listed
// balloon shows "None" and stays stored until the user picks an entry.
void link_next_combo(InspectorSection& section, ComicElement& element) {
    const std::optional<Uuid> next = element.artwork ? element.artwork->nextBalloonId : std::nullopt;
    std::string closed(section.text(labels::kNoChain));
    if (next) {
        for (const ChainEntry& entry : section.chainable)
            if (entry.id == *next) {
                closed = entry.label;
                break;
            }
    }
    // The closed text and the entries are user text: drawn as text, never read as labels.
    const bool open = ImGui::BeginCombo(section.id(labels::kLinkNext).c_str(), nullptr,
                                        ImGuiComboFlags(ImGuiComboFlags_CustomPreview));
    fields::probe_as("inspector", "link next");
    if (!open) {
        fields::combo_text_preview(closed);
        return;
    }
    if (ImGui::Selectable(section.id(labels::kNoChain).c_str(), !next)) {
        if (!element.artwork) element.artwork = default_artwork();
        element.artwork->nextBalloonId.reset();
        section.record();
    }
    fields::probe_as("link_next", "none");
    for (std::size_t i = 0; i < section.chainable.size(); ++i) {
        const ChainEntry& entry = section.chainable[i];
        // Several balloons may share a label ("Balloon"): each entry has its own id.
        ImGui::PushID(int(i));
        if (fields::text_selectable(entry.label, next && *next == entry.id)) {
            if (!element.artwork) element.artwork = default_artwork();
            element.artwork->nextBalloonId = entry.id;
            section.record();
        }
        fields::probe_as("link_next", std::to_string(i));
        ImGui::PopID();
    }
    ImGui::EndCombo();
    fields::combo_text_preview(closed);
}

}  // namespace

void balloon_section_ui(InspectorSection& section, ComicElement& element) {
    section_heading(section, labels::kBalloonHeading);
    shape_row(section, element);
    // A balloon that carries SVG art draws that art: it has no tails to edit.
    if (element.imageBytes) return;

    std::vector<ComicBalloonTail> tails = effective_balloon_tails(element);
    tail_count_row(section, element, tails);
    if (!tails.empty()) first_tail_controls(section, element, tails);
    fields::wrapped_text_at_size(section.fonts, kSmallFontSize, section.weak_text,
                                 section.text(labels::kTailTip));
    link_next_combo(section, element);
}

}  // namespace vantrelo
