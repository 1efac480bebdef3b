// The native open and save dialogs, GTK 3's file chooser over the editor's
// window. They run inside the frame that asks; the toolkit starts on first use.
#pragma once

#include <string>

#include "editor/document/file_dialogs.h"

namespace vantrelo::platform {

DialogAnswer gtk_open_file_dialog(const FileFilter& filter);
// Confirms before replacing a file; a name typed without an extension gains the filter's first one.
DialogAnswer gtk_save_file_dialog(const std::string& default_name, const FileFilter& filter);

// A typed save name as it is written: unchanged when it has an extension,
// else with the filter's first one appended.
std::filesystem::path with_default_extension(const std::filesystem::path& path, const FileFilter& filter);

}  // namespace vantrelo::platform
