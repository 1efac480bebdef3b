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
// intact when the save fails. A symbolic link at `path` is kept and the file it
// names is replaced. A document whose text would pass the reader's 1 GiB entry
// limit is refused before anything is written.
std::expected<void, std::string> save_project_file(const ComicProject& project,
                                                   const std::filesystem::path& path);

// Opens a project archive (a file starting "PK"), a plain JSON document, or a
// folder laid out like an archive, with the elements' photo bytes restored.
// Missing or broken assets are left out; assets that would take more memory
// than the project's budget, or than there is, fail the open rather than be
// lost on the next save. An element repeating an earlier element's id gets a
// fresh one, so that each keeps its own asset.
std::expected<ComicProject, std::string> load_project_file(const std::filesystem::path& path);

}  // namespace vantrelo
