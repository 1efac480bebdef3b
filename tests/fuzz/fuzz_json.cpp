// Any bytes: the reader must return a document or an error, never crash; a
// document it accepts must write without error and read back equal, and its
// elements must survive the compact form too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "json/fields.h"
#include "vantrelo/json.h"

using namespace vantrelo;

namespace {
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_json: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto project = parse_project_json(bytes);
    if (!project) {
        if (project.error().find(" at line ") == std::string::npos) fail("error without a position");
        return 0;
    }
    const auto text = write_comic_project_json(*project);
    if (!text) fail("an accepted document does not write");
    const auto again = parse_project_json(*text);
    if (!again) fail("a written document does not read");
    if (!(*again == *project)) fail("a written document reads back different");
    const auto text2 = write_comic_project_json(*again);
    if (!text2 || *text2 != *text) fail("writing is not stable");
    for (const ComicPage& page : project->pages) {
        for (const ComicElement& e : page.elements) {
            const std::string compact = write_comic_element_json(e);
            json::Reader r(compact);
            ComicElement back;
            if (!json::read_value(r, back) || !r.at_end() || !(back == e))
                fail("compact element does not read back");
        }
    }
    return 0;
}
