// The ready-made one-page comic every run starts with.
#pragma once

#include "vantrelo/model.h"

namespace vantrelo {

// "Rooftop Express": a new id, the current time for both stamps and one page
// from sample_page().
ComicProject sample_project();

// The 792 x 612 page: four photo panels, title lettering, two captions, two
// balloons and a sound effect. Every call makes new ids and fresh photo copies.
ComicPage sample_page();

}  // namespace vantrelo
