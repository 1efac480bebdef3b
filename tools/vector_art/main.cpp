// Writes the drawings of the built-in vector library, or checks that the
// committed ones are what this program makes:
//
//   make_vector_art write <assets dir>
//   make_vector_art check <assets dir>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "art.h"

namespace {

namespace fs = std::filesystem;

// The folders that hold nothing but generated drawings.
const char* const kOwnedFolders[] = {"vector", "speech/modern"};

bool write_file(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out.flush());
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "write" && mode != "check") {
        std::fprintf(stderr, "usage: %s write|check <assets dir>\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[2];
    std::vector<art::ArtFile> files = art::named_drawings();
    for (art::ArtFile& f : art::speech_drawings()) files.push_back(std::move(f));

    std::set<std::string> made;
    int failures = 0;
    for (const art::ArtFile& f : files) {
        made.insert(f.path);
        const fs::path path = root / f.path;
        if (mode == "write") {
            if (!write_file(path, f.text)) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                ++failures;
            }
        } else if (read_file(path) != f.text) {
            std::fprintf(stderr, "%s differs from what tools/vector_art makes\n", path.c_str());
            ++failures;
        }
    }
    // A drawing the generator no longer makes would still be built in.
    for (const char* folder : kOwnedFolders) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(root / folder, ec)) {
            const std::string rel = std::string(folder) + "/" + entry.path().filename().string();
            if (made.count(rel)) continue;
            std::fprintf(stderr, "%s is not made by tools/vector_art\n", (root / rel).c_str());
            ++failures;
        }
    }
    if (failures == 0)
        std::printf("%zu drawings %s\n", files.size(), mode == "write" ? "written" : "current");
    return failures == 0 ? 0 : 1;
}
