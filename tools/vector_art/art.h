// The drawings of the built-in vector library, each as a path under assets/
// and its SVG text.
#pragma once

#include <string>
#include <vector>

#include "svg_kit.h"

namespace art {

struct ArtFile {
    std::string path;  // relative to assets/
    std::string text;
};

// The starbursts, the smoke, the divider and the three badges.
std::vector<ArtFile> named_drawings();
// The speech balloons, speech/modern/speech_<n>.svg.
std::vector<ArtFile> speech_drawings();

// A starburst: `points` spikes round an ellipse, tips at the outer radii and
// valleys at `inner` times them, each jittered by up to `jitter` of its radius.
std::vector<Pt> starburst(Pt centre, double rx, double ry, int points, double inner, double jitter,
                          double turn, std::uint32_t seed);

}  // namespace art
