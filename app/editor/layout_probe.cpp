/*
 * Gathers named rectangles while a frame is drawn, both as JSON lines and as values. At the
 * frame's end `publish_layout_probe` keeps the values for `probed_rect` and writes the lines to
 * the file if they changed. All of it works on one `Probe`, and does nothing until that is
 * enabled.
 */
#include "editor/layout_probe.h"

#include <fmt/core.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/runner.h"

namespace vantrelo {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kMinInterval = std::chrono::milliseconds(200);

struct Probe {
    bool enabled = false;
    std::filesystem::path path;
    std::string lines;  // this frame's rectangles
    std::vector<ProbedRect> rects, last_rects;
    std::string published;  // what the file holds
    Clock::time_point last_write{};
};

// The environment is read once, on the first use.
Probe& probe() {
    static Probe p = [] {
        Probe made;
        if (const char* path = std::getenv("VANTRELO_LAYOUT_DUMP"); path && *path) {
            made.enabled = true;
            made.path = path;
        }
        return made;
    }();
    return p;
}

void append_string(std::string& out, const char* text) {
    out.push_back('"');
    for (const char* c = text; *c; ++c) {
        if (*c == '"' || *c == '\\') out.push_back('\\');
        // The cast matters where `char` is signed: bytes of UTF-8 text would be negative there and
        // be dropped along with the control characters.
        if (static_cast<unsigned char>(*c) >= 0x20) out.push_back(*c);
    }
    out.push_back('"');
}

// Writes beside the target and renames over it, so a reader doesn't open a file still being
// filled. The inner block closes the stream before the rename.
bool write_replacing(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!(out << text)) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

}  // namespace

void probe_rect(const char* name, ImVec2 min, ImVec2 max) {
    Probe& p = probe();
    if (!p.enabled) return;
    p.rects.push_back(ProbedRect{name, min, max});
    p.lines += "{\"name\":";
    append_string(p.lines, name);
    p.lines += fmt::format(",\"x0\":{:.1f},\"y0\":{:.1f},\"x1\":{:.1f},\"y1\":{:.1f}}}\n", min.x, min.y,
                           max.x, max.y);
}

// Reads the toolkit's last item, so call it straight after drawing the control.
void probe_item(const char* name) {
    if (!probe().enabled) return;
    probe_rect(name, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
}

void publish_layout_probe(platform::Frame& frame) {
    Probe& p = probe();
    if (!p.enabled) return;
    std::string lines = std::move(p.lines);
    p.lines.clear();
    // Done before the early returns below, so `probed_rect` stays current even when nothing is
    // written.
    p.last_rects = std::move(p.rects);
    p.rects.clear();
    // An empty path means collecting without a file.
    if (p.path.empty() || lines == p.published) return;
    const auto now = Clock::now();
    // 50 ms after a write, this asks for a frame in 150 ms; `published` stays as it was, so that
    // frame still sees a difference.
    if (now - p.last_write < kMinInterval) {
        // Too soon: this frame's layout is written by a later one.
        frame.request_repaint_after(
            std::chrono::duration_cast<std::chrono::milliseconds>(kMinInterval - (now - p.last_write)));
        return;
    }
    if (write_replacing(p.path, lines)) {
        // Updated only on success, so a failed write is tried again by the next frame.
        p.published = std::move(lines);
        p.last_write = now;
    }
}

void enable_layout_probe(std::optional<std::filesystem::path> file) {
    Probe& p = probe();
    p.enabled = true;
    p.path = file.value_or(std::filesystem::path());
}

std::optional<ProbedRect> probed_rect(std::string_view name) {
    for (const ProbedRect& r : probe().last_rects)
        if (r.name == name) return r;
    return std::nullopt;
}

}  // namespace vantrelo
