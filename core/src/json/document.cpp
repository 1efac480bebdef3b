// The entry points: whole documents and single elements.
#include "json/fields.h"
#include "vantrelo/json.h"

namespace vantrelo {

std::expected<std::string, std::string> write_comic_project_json(const ComicProject& project) {
    json::Writer w(/*pretty=*/true, /*strict=*/true);
    json::write_value(w, project, "");
    if (w.error()) return std::unexpected(*w.error());
    return w.take();
}

std::expected<ComicProject, std::string> parse_project_json(std::string_view bytes) {
    json::Reader r(bytes);
    auto project = json::deserialize_comic_project(r);
    if (!project) return project;
    if (r.peek_ws() >= 0) {
        r.fail_peek("trailing characters");
        return std::unexpected(r.error_text());
    }
    return project;
}

std::string write_comic_element_json(const ComicElement& element) {
    // Content keys only: never fails; a value with no JSON form becomes null.
    json::Writer w(/*pretty=*/false, /*strict=*/false);
    json::write_value(w, element, "");
    return w.take();
}

}  // namespace vantrelo
