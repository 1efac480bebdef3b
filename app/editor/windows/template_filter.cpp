#include "editor/windows/template_filter.h"

#include <algorithm>

#include "vantrelo/utf8.h"

namespace vantrelo {

namespace {

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ascii_lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = ascii_lower(c);
    return lowered;
}

// Unicode's white space, so the ideographic space of an input method goes too.
std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = text.size();
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<Utf8Char> c = utf8_char_at(text, i);
        const std::size_t length = c ? c->length : 1;
        if (!c || !is_unicode_white_space(c->code_point)) {
            begin = std::min(begin, i);
            end = i + length;
        }
        i += length;
    }
    return begin < end ? text.substr(begin, end - begin) : std::string_view();
}

}  // namespace

std::string template_search_query(std::string_view search) {
    return ascii_lowered(trim_white_space(search));
}

bool template_matches_search(std::string_view query, LayoutTemplate id) {
    if (query.empty()) return true;
    return ascii_lowered(template_name(id)).find(query) != std::string::npos ||
           ascii_lowered(template_category_name(template_category(id))).find(query) != std::string::npos;
}

std::vector<LayoutTemplate> filtered_template_ids(TemplateCategory category, std::string_view search) {
    const std::string query = template_search_query(search);
    std::vector<LayoutTemplate> ids;
    for (unsigned id = 0; id < kLayoutTemplateCount; ++id) {
        const auto layout = static_cast<LayoutTemplate>(id);
        if (category != kAllTemplateCategories && template_category(layout) != category) continue;
        if (template_matches_search(query, layout)) ids.push_back(layout);
    }
    return ids;
}

}  // namespace vantrelo
