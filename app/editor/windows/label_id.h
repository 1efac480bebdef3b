// Widget labels in the language in use with an id that stays the same in both.
#pragma once

#include <string>

#include "editor/look/labels.h"

namespace vantrelo {

// "{text}###{id}": the toolkit shows the text and keys the widget by the id.
inline std::string label_with_id(bool chinese, const LabelPair& label, const char* id) {
    std::string text(tr(chinese, label));
    text += "###";
    text += id;
    return text;
}

}  // namespace vantrelo
