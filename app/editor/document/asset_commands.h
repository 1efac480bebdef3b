// Inserting a built-in vector asset on the current page: a speech drawing as
// a balloon that shows the drawing under its text, anything else as a sticker.
#pragma once

#include "editor/document/workspace.h"
#include "vantrelo/assets.h"

namespace vantrelo {

// Centred on the page, sized for its kind (a speech balloon 220 x 130 with no
// tails of its own, a divider 420 x 22, a badge 76 x 76) from the corner the
// default size puts it at; appended, selected and recorded with one undo step.
void insert_builtin_asset(Workspace& ws, const BuiltinAsset& asset);

}  // namespace vantrelo
