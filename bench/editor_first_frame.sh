#!/usr/bin/env bash
# Time from process start to the editor's first frame, and its resident memory
# after start, on a virtual display. Each run closes the window as a window
# manager would.
#
#   bench/editor_first_frame.sh [build folder] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
if [ "${EDITOR_BENCH_INNER:-}" != 1 ]; then
  EDITOR_BENCH_INNER=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$build" "$runs"
fi
for _ in $(seq "$runs"); do
  VANTRELO_STARTUP_TRACE=1 "$build/vantrelo" 2>/tmp/vantrelo-first-frame.$$ &
  pid=$!
  # The probe waits for the window and its first frame, then asks it to close.
  "$build/tests/window_probe" Vantrelo /dev/null 20 >/dev/null
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo "?")
  wait "$pid"
  echo "$(grep 'first frame' /tmp/vantrelo-first-frame.$$); resident after start ${rss} KiB"
done
rm -f /tmp/vantrelo-first-frame.$$
