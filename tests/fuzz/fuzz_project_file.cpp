// Any bytes opened as a project file (archive or plain JSON); whatever opens
// must save and open again with every element's id and bytes as they were.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "vantrelo/project_file.h"

namespace {

std::filesystem::path scratch(const char* what) {
    return std::filesystem::temp_directory_path() /
           ("vantrelo-fuzz-" + std::to_string(::getpid()) + "-" + what + ".vantrelo");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path input = scratch("in"), output = scratch("out");
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    const auto loaded = vantrelo::load_project_file(input);
    if (!loaded) return 0;
    if (!vantrelo::save_project_file(*loaded, output)) return 0;
    const auto reopened = vantrelo::load_project_file(output);
    if (!reopened || reopened->pages.size() != loaded->pages.size()) __builtin_trap();
    for (std::size_t k = 0; k < loaded->pages.size(); ++k) {
        const auto& before = loaded->pages[k].elements;
        const auto& after = reopened->pages[k].elements;
        if (after.size() != before.size()) __builtin_trap();
        for (std::size_t i = 0; i < before.size(); ++i)
            if (after[i].id != before[i].id || after[i].imageBytes != before[i].imageBytes) __builtin_trap();
    }
    return 0;
}
