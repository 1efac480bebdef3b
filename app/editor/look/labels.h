// The interface's labels: every English text with its Chinese counterpart.
// The font atlas bakes the glyphs of all of them, so a label drawn in Chinese
// needs its pair listed here.
#pragma once

#include <span>
#include <string_view>

namespace vantrelo {

struct LabelPair {
    std::string_view english;
    std::string_view chinese;
};

std::span<const LabelPair> label_table();

// The text of a label in the language in use.
constexpr std::string_view tr(bool chinese, std::string_view english, std::string_view chinese_text) {
    return chinese ? chinese_text : english;
}
constexpr std::string_view tr(bool chinese, const LabelPair& label) {
    return chinese ? label.chinese : label.english;
}

}  // namespace vantrelo
