// The document's JSON form: a one-pass streaming reader and writer.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "vantrelo/model.h"

namespace vantrelo {

// document.json text: pretty-printed with a two-space indent. Fails, naming the
// field, when a required or defaulted number is not finite.
std::expected<std::string, std::string> write_comic_project_json(const ComicProject& project);

// Reads a whole document; errors carry " at line {} column {}".
std::expected<ComicProject, std::string> parse_project_json(std::string_view bytes);

// One element in the compact form, without white space.
std::string write_comic_element_json(const ComicElement& element);

}  // namespace vantrelo
