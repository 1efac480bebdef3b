/*
 * Turns the search text into a query once, then walks the layout ids from 0 upward and keeps those
 * that pass the group test and then the text test. The query, the template names and the group
 * names go through the same lower-casing, so a plain substring find ignores ASCII letter case.
 */
#include "editor/windows/template_filter.h"

namespace vantrelo {

namespace {

// Independent of the locale; bytes outside A to Z, those of UTF-8 text included, pass through
// unchanged.
char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ascii_lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = ascii_lower(c);
    return lowered;
}

bool is_white_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

// "  Two Rows " becomes "two rows"; text of white space alone becomes an empty query, which lists
// everything.
std::string template_search_query(std::string_view search) {
    while (!search.empty() && is_white_space(search.front())) search.remove_prefix(1);
    while (!search.empty() && is_white_space(search.back())) search.remove_suffix(1);
    return ascii_lowered(search);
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
