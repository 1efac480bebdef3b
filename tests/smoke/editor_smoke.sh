#!/usr/bin/env bash
# Smoke test of the editor's window: without a display it fails with one
# "Error: " line; on a virtual display the window appears as it should, can be
# photographed, and a close request ends the process with status 0; the
# scripted screenshot run writes its files, showing the states it should, and
# closes by itself with status 0, also when it cannot write them.
#
#   editor_smoke.sh <vantrelo> <window_probe> <output folder>
set -uo pipefail
editor=$1 probe=$2 out=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "${EDITOR_SMOKE_INNER:-}" != 1 ]; then
  mkdir -p "$out"
  # No display: status 1 and exactly one line, starting "Error: ".
  env -u DISPLAY -u WAYLAND_DISPLAY "$editor" >"$out/no-display.out" 2>"$out/no-display.err"
  status=$?
  [ "$status" -eq 1 ] || fail "without a display the status is $status, not 1"
  [ "$(wc -l <"$out/no-display.err")" -eq 1 ] || fail "without a display stderr is not one line: $(cat "$out/no-display.err")"
  grep -q '^Error: ' "$out/no-display.err" || fail "without a display stderr lacks 'Error: ': $(cat "$out/no-display.err")"
  [ ! -s "$out/no-display.out" ] || fail "without a display something was written to stdout"

  EDITOR_SMOKE_INNER=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

rm -f "$out/window.png" "$out/probe.txt"
VANTRELO_STARTUP_TRACE=1 "$editor" 2>"$out/editor.err" &
pid=$!
"$probe" Vantrelo "$out/window.png" 20 >"$out/probe.txt"
probe_status=$?
cat "$out/probe.txt"
if [ $probe_status -ne 0 ]; then
  kill "$pid" 2>/dev/null
  fail "the window did not appear"
fi

# The close request must end the process by itself.
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  fail "the editor did not close after WM_DELETE_WINDOW"
fi
wait "$pid"
status=$?
cat "$out/editor.err"
[ "$status" -eq 0 ] || fail "the editor exited with status $status after a close request"

expect() { grep -qxF "$1" "$out/probe.txt" || fail "expected '$1'"; }
expect "title=Vantrelo — Rooftop Express"
expect "class=vantrelo,Vantrelo"
expect "size=1440x900"
expect "min_size=1080x700"
expect "icon=512x512"
expect "screenshot=1440x900"
shots="$out/shots"
rm -rf "$shots"
VANTRELO_FRAME_STATS=1 timeout 60 "$editor" --smoke-screenshots "$shots" 2>"$out/shots.err"
status=$?
[ "$status" -eq 0 ] || fail "the screenshot run ended with status $status: $(cat "$out/shots.err")"
grep '^frame stats: ' "$out/shots.err"
grep -v '^frame stats: ' "$out/shots.err" | grep -q 'not written' && fail "the screenshot run could not write: $(cat "$out/shots.err")"
python3 "$(dirname "$0")/check_screenshots.py" "$probe" "$shots" >"$out/shots.txt"
checked=$?
grep -v '^ok ' "$out/shots.txt"
[ $checked -eq 0 ] || fail "the screenshots do not show what they should"

# A folder that cannot be made: every step still runs, the run ends with status
# 0, and each of the five screenshots and the export is one line on stderr.
blocked="$out/blocked"
rm -rf "$blocked"
: >"$blocked"
timeout 60 "$editor" --smoke-screenshots "$blocked/shots" 2>"$out/blocked.err"
status=$?
[ "$status" -eq 0 ] || fail "the screenshot run into an unwritable folder ended with status $status"
[ "$(grep -c 'not written' "$out/blocked.err")" -eq 6 ] || fail "expected six lines on stderr: $(cat "$out/blocked.err")"
for f in 01_windows_studio_editor 02_windows_template_chooser 03_windows_asset_library \
         04_windows_dark_zh_balloon_edit 05_windows_export_modal 07_windows_exported_comic; do
  grep -q "$f.png" "$out/blocked.err" || fail "no line on stderr names $f.png"
done
echo "editor smoke test passed"
