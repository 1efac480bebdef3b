// Which layouts the template chooser lists: a group (or all) and a search that
// matches a template's name or its group's name, ignoring ASCII letter case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vantrelo/templates.h"

namespace vantrelo {

// The search text as it is matched: white space trimmed from both ends, A to Z
// lower-cased, every other character as it is.
std::string template_search_query(std::string_view search);

// Whether the template's name or group name, A to Z lower-cased, contains the
// query (already made by `template_search_query`); an empty query matches all.
bool template_matches_search(std::string_view query, LayoutTemplate id);

// The templates of `category` (255: every group) that match `search`, in id order.
std::vector<LayoutTemplate> filtered_template_ids(TemplateCategory category, std::string_view search);

}  // namespace vantrelo
