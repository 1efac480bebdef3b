// The quick styles: eight presets shown as "Aa" buttons in the element
// inspector, applied by `apply_quick_style`.
#pragma once

#include <span>

#include "vantrelo/model.h"

namespace vantrelo {

// In the order of the buttons.
std::span<const QuickStylePreset> quick_style_presets();

struct InspectorSection;
void quick_styles_ui(InspectorSection& section, ComicElement& element);

}  // namespace vantrelo
