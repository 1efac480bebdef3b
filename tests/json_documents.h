// Document texts shared by the JSON tests: a project or page around the
// text under test, and a valid element start.
#pragma once

#include <string>

#include <fmt/format.h>

namespace json_test {

inline constexpr const char* kId = "00000000-0000-4000-8000-000000000001";

inline std::string project_head() {
    return fmt::format(R"({{"id":"{}","title":"t","createdAt":"2024-01-02T03:04:05Z",)"
                       R"("modifiedAt":"2024-01-02T03:04:05Z","pages":[)",
                       kId);
}
inline std::string page_head() {
    return fmt::format(R"({{"id":"{}","name":"p","elements":[)", kId);
}

// Where the text under test stands: the whole document, one page of a
// project, or one element of a page.
enum class Context { Document, Page, Element };

inline std::string wrap(Context where, const std::string& body) {
    switch (where) {
        case Context::Document:
            return body;
        case Context::Page:
            return project_head() + body + "]}";
        case Context::Element:
            return project_head() + page_head() + body + "]}]}";
    }
    return body;
}

inline const std::string kEl = std::string(R"({"id":")") + kId + R"(",)";  // element start with its id
inline const std::string kFrame = R"("frame":{"origin":{"x":0,"y":0},"size":{"width":1,"height":1}})";

}  // namespace json_test
