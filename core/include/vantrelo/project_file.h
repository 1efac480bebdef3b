// Project files: a ZIP archive holding document.json, its recovery copy and
// the photo or SVG bytes of every element that has them.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "vantrelo/model.h"

namespace vantrelo {

// Writes the project as an archive at `path`. Works on a copy (format version 2,
// storage paths naming the asset entries); the earlier file at `path` stays
// intact when the save fails.
std::expected<void, std::string> save_project_file(const ComicProject& project,
                                                   const std::filesystem::path& path);

// Opens a project archive (a file starting "PK"), a plain JSON document, or a
// folder laid out like an archive, with the elements' photo bytes restored.
std::expected<ComicProject, std::string> load_project_file(const std::filesystem::path& path);

}  // namespace vantrelo
