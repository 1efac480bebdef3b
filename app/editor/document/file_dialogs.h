// The native open and save dialogs as the commands see them; the platform
// puts the toolkit's dialogs behind this, tests put scripted answers.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrelo {

// One named filter: "Images" with "png", "jpg", ... (extensions without the dot).
struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;
};

// The chosen path; none when the user cancelled; an error when no dialog could be shown.
using DialogAnswer = std::expected<std::optional<std::filesystem::path>, std::string>;

class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    virtual DialogAnswer open_file_dialog(const FileFilter& filter) = 0;
    // Asks before replacing an existing file; a typed name without an extension
    // gains the filter's first one.
    virtual DialogAnswer save_file_dialog(const std::string& default_name, const FileFilter& filter) = 0;
};

}  // namespace vantrelo
