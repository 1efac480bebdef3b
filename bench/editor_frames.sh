#!/usr/bin/env bash
# The editor's CPU per frame on a virtual display with Mesa's software GL
# (what a user without a GPU pays), and its CPU while idle: frames are drawn
# only on input and repaint requests.
#
#   bench/editor_frames.sh [build folder] [frames]
set -euo pipefail
build=${1:-build}
frames=${2:-600}
if [ "${EDITOR_BENCH_INNER:-}" != 1 ]; then
  EDITOR_BENCH_INNER=1 LIBGL_ALWAYS_SOFTWARE=1 exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$build" "$frames"
fi
"$build/bench/bench_editor_frames" "$frames"

# Idle: the editor's own CPU over five seconds with nothing happening.
"$build/vantrelo" 2>/dev/null &
pid=$!
sleep 3
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep 5
after=$(ticks)
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "idle: $(( (after - before) * 1000 / $(getconf CLK_TCK) )) ms of CPU in 5 s"
