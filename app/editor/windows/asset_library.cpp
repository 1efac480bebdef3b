#include "editor/windows/asset_library.h"

#include "editor/editor_app.h"

namespace vantrelo {

std::optional<std::string> asset_library_ui(EditorApp&) {
    return std::nullopt;
}

}  // namespace vantrelo
