#include "editor/windows/template_chooser.h"

#include "editor/editor_app.h"

namespace vantrelo {

std::optional<TemplateAction> template_chooser_ui(EditorApp&) {
    return std::nullopt;
}

}  // namespace vantrelo
