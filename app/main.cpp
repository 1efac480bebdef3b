// The program entry: reads the command line, opens the editor's window and
// runs it until it closes.
#include <fmt/core.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/command_line.h"
#include "editor/editor_app.h"
#include "editor/frame_stats.h"
#include "platform/native_host.h"
#include "platform/png_image.h"
#include "platform/runner.h"
#include "vantrelo/embedded.h"

int main(int argc, char** argv) {
    using namespace vantrelo;
    const std::vector<std::string> args(argv, argv + argc);
    std::optional<std::filesystem::path> smoke_dir = smoke_screenshot_dir(args);

    platform::WindowOptions options;
    options.title = "Vantrelo — Rooftop Express";
    options.width = 1440;
    options.height = 900;
    options.min_width = 1080;
    options.min_height = 700;
    // An icon that does not decode leaves the window without one.
    if (auto icon = platform::decode_png_rgba(embedded_file("icon/vantrelo-512.png")))
        options.icon = std::move(*icon);
    // The screenshot run is driven by frames, not by input.
    options.continuous = smoke_dir.has_value();

    platform::NativeHost host;
    const auto result = platform::run_native("Vantrelo", options, [&](platform::CreationContext& context) {
        return create_editor_app(context, frame_stats_host(host), smoke_dir);
    });
    if (!result) {
        fmt::print(stderr, "Error: {}\n", result.error());
        return 1;
    }
    return 0;
}
