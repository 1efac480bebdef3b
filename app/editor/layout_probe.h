// Where the named controls were drawn, for tests that drive the real window:
// only when VANTRELO_LAYOUT_DUMP names a file, the rectangles of the frame are
// written there (JSON lines, replaced whole), at most five times a second.
#pragma once

#include <imgui.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrelo {

namespace platform {
class Frame;
}

// The rectangle of the last item drawn, under `name`.
void probe_item(const char* name);
void probe_rect(const char* name, ImVec2 min, ImVec2 max);

// Called once at the end of each frame: writes the frame's rectangles when they
// changed (or asks for a later frame when a write came too soon) and starts a new set.
void publish_layout_probe(platform::Frame& frame);

struct ProbedRect {
    std::string name;
    ImVec2 min, max;
    ImVec2 centre() const { return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f); }
};
// Starts collecting in this process (headless tests), writing `file` when given.
void enable_layout_probe(std::optional<std::filesystem::path> file);
// The first rectangle under `name` in the last finished frame.
std::optional<ProbedRect> probed_rect(std::string_view name);

}  // namespace vantrelo
