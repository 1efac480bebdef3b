// Figures for test runs: with VANTRELO_FRAME_STATS set, the editor writes one
// line to standard error when its toolkit context ends, giving the number of
// frames, the longest time one took to build (from the toolkit's new frame to
// its finished draw lists) and the peak resident memory.
#pragma once

struct ImGuiContext;

namespace vantrelo {

// Does nothing unless VANTRELO_FRAME_STATS is set; call once per context.
void install_frame_stats(ImGuiContext* context);

}  // namespace vantrelo
