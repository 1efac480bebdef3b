// The display names of the document's enumerations (English in both
// languages), indexed by the enumeration's value.
#pragma once

#include <string_view>

#include "vantrelo/model.h"

namespace vantrelo {

std::string_view display_name(ElementKind value);
std::string_view display_name(BalloonShape value);
std::string_view display_name(StrokeStyle value);
std::string_view display_name(FillPattern value);
std::string_view display_name(ImageFilter value);
std::string_view display_name(PageTexture value);
std::string_view display_name(TailStyle value);

}  // namespace vantrelo
