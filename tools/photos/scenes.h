// The four scenes of the sample comic, a courier's last delivery across the
// city's rooftops at dusk. Each draws into a new opaque surface of its size.
#pragma once

#include <cairo.h>

namespace photos {

cairo_surface_t* draw_skyline(int width, int height);
cairo_surface_t* draw_rooftop(int width, int height);
cairo_surface_t* draw_street_from_above(int width, int height);
cairo_surface_t* draw_lit_doorway(int width, int height);

}  // namespace photos
