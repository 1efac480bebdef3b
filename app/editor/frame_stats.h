// Figures for test runs: with VANTRELO_FRAME_STATS set, the editor writes one
// line to standard error when its toolkit context ends, giving the number of
// frames, the longest time one took to build (from the toolkit's new frame to
// its finished draw lists, less the time a native file dialog was open in it)
// and the peak resident memory.
#pragma once

struct ImGuiContext;

namespace vantrelo {

class EditorHost;

// Does nothing unless VANTRELO_FRAME_STATS is set; call once per context.
void install_frame_stats(ImGuiContext* context);

// `host`, or while the figures are asked for, a host over it that times its
// file dialogs, so that the time a person spends in one is not counted.
EditorHost& frame_stats_host(EditorHost& host);

}  // namespace vantrelo
