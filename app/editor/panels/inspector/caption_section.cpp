// The caption's box shape.
#include <imgui.h>

#include <array>

#include "editor/panels/inspector/choice_lists.h"
#include "editor/panels/inspector/inspector_labels.h"
#include "editor/panels/inspector/inspector_section.h"

namespace vantrelo {

namespace {

constexpr std::array kCaptionShapes = {BalloonShape::Box, BalloonShape::Rounded, BalloonShape::Slant,
                                       BalloonShape::Cut};
// A caption given its first artwork here keeps the white lettering it is drawn with.
constexpr const char* kCaptionTextHex = "#FFFFFF";

}  // namespace

void caption_section_ui(InspectorSection& section, ComicElement& element) {
    section_heading(section, inspector_labels::kCaptionHeading);
    const BalloonShape current = element.artwork ? element.artwork->shape : BalloonShape::Box;
    if (auto shape = choice_chips<BalloonShape>(kCaptionShapes, current, "caption_shape")) {
        if (!element.artwork) {
            element.artwork = default_artwork();
            element.artwork->textHex = kCaptionTextHex;
        }
        element.artwork->shape = *shape;
        section.record();
    }
}

}  // namespace vantrelo
