#!/usr/bin/env bash
# One start of quorvel_hub (or, with BARE=1, of the bare window; with TEXT=1,
# of the text window) to its first
# frame under a profiler, in the same profile as measure.sh's starts (after
# one start that creates the local database, as measure.sh's warm-up does):
#   bench/startup/profile.sh [build-dir] -- valgrind --tool=callgrind --callgrind-out-file=/tmp/start.cg
#   PROFILE=signed-in bench/startup/profile.sh -- heaptrack -o /tmp/start
# Instruction counts (callgrind) repeat under load where times do not; give
# the tool's output files absolute paths (the start runs in the checkout).
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
build=build
if [ "${1:-}" != "--" ] && [ -n "${1:-}" ]; then build="$1"; shift; fi
[ "${1:-}" = "--" ] && shift
[ $# -gt 0 ] || { echo "usage: $0 [build-dir] -- <profiler and its options>" >&2; exit 1; }
program="$build/bundle/bin/quorvel_hub"
[ "${BARE:-}" = 1 ] && program="$build/bench/bare_window"
[ "${TEXT:-}" = 1 ] && program="$build/bench/text_window"
[ -x "$program" ] || { echo "missing $program: build the targets quorvel_hub, bare_window and text_window first" >&2; exit 1; }
# Re-executes with the build directory and the profiler as given.
set -- "$build" -- "$@"
. bench/startup/first_start_profile.sh
shift 2

QH_EXIT_AFTER_FIRST_FRAME=1 "$program" >/dev/null 2>&1 || true
QH_EXIT_AFTER_FIRST_FRAME=1 "$@" "$program"
