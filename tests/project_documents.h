// Small documents for the project-file tests and benches.
#pragma once

#include <string>
#include <vector>

#include "vantrelo/model.h"
#include "vantrelo/sample.h"

namespace vantrelo::test_support {

// A one-page document (the sample's page, emptied) whose image elements name these storage paths.
inline ComicProject document_with_paths(const std::vector<std::string>& paths) {
    ComicProject p = sample_project();
    p.pages.resize(1);
    p.pages[0].elements.clear();
    for (const std::string& path : paths) {
        ComicElement e = new_element(ElementKind::Image, 50, 50);
        e.imageStoragePath = path;
        p.pages[0].elements.push_back(e);
    }
    return p;
}

}  // namespace vantrelo::test_support
