#!/usr/bin/env bash
# The signed-in farmer's first screen (the home page) with a large local
# database against the same start with an empty one, side by side in one run:
# two profiles, the same session, one database written by
# write_large_database (2,000 farms, 50,000 daily logs, 10,000 leads, 5,000
# listings, 1,000 rows waiting in the outbox), the other holding only the
# schema. Starts alternate; the ratio is the median of the pairs' ratios.
# Goal: ≤ 1.1× the time.
#   bench/scale/first_screen.sh [build-dir]     (RUNS, APP_CPU and X_CPU as in bench/startup/measure.sh)
# With CALLGRIND_DIR set, one start of each instead runs under callgrind,
# a file a thread: DIR/empty.cg-NN and DIR/large.cg-NN.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-${QH_BUILD_DIR:-build}}"
runs="${RUNS:-11}"
app="$build/bundle/bin/quorvel_hub"
writer="$build/bench/write_large_database"
for p in "$app" "$writer"; do
  [ -x "$p" ] || { echo "missing $p: build the targets quorvel_hub and write_large_database first" >&2; exit 1; }
done
if [ -n "${X_CPU:-}" ] && [ -z "${QH_BENCH_X:-}" ]; then
  display=":$(( 90 + RANDOM % 100 ))"
  taskset -c "$X_CPU" Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
  trap 'kill "$xvfb_pid" 2>/dev/null' EXIT
  QH_BENCH_X=1 DISPLAY="$display" "$0" "$@"
  exit
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
if [ -n "${APP_CPU:-}" ] && [ -z "${QH_BENCH_PINNED:-}" ]; then
  QH_BENCH_PINNED=1 exec taskset -c "$APP_CPU" "$0" "$@"
fi
PROFILE=signed-in
. bench/startup/first_start_profile.sh

# Two copies of the signed-in profile, one database each.
for kind in empty large; do
  mkdir -p "$scratch/$kind/data/com.quorvel.hub/databases" "$scratch/$kind/cache"
  cp -r "$XDG_CONFIG_HOME" "$scratch/$kind/config"
  flag=""; [ "$kind" = empty ] && flag="--empty"
  "$writer" "$scratch/$kind/data/com.quorvel.hub/databases" $flag >/dev/null
done

# One start in profile $1: prints "<ms to first frame> <peak RSS in KiB>".
measure_once() {
  local kind="$1" start_us end_us rss
  start_us=$(( $(date +%s%N) / 1000 ))
  XDG_CONFIG_HOME="$scratch/$kind/config" XDG_DATA_HOME="$scratch/$kind/data" XDG_CACHE_HOME="$scratch/$kind/cache" \
    QH_EXIT_AFTER_FIRST_FRAME=1 /usr/bin/time -v -o "$scratch/time" "$app" >"$scratch/out" 2>"$scratch/err" || true
  end_us=$(awk '/^first-frame-at-us/ {print $2}' "$scratch/out" | tail -1)
  rss=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$scratch/time")
  [ -n "$end_us" ] || { echo "no first frame in the $kind profile:" >&2; cat "$scratch/err" >&2; exit 1; }
  echo "$(( (end_us - start_us) / 1000 )) $rss"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

measure_once empty >/dev/null
measure_once large >/dev/null
if [ -n "${CALLGRIND_DIR:-}" ]; then
  mkdir -p "$CALLGRIND_DIR"
  for kind in empty large; do
    XDG_CONFIG_HOME="$scratch/$kind/config" XDG_DATA_HOME="$scratch/$kind/data" XDG_CACHE_HOME="$scratch/$kind/cache" \
      QH_EXIT_AFTER_FIRST_FRAME=1 valgrind --tool=callgrind --separate-threads=yes \
      --callgrind-out-file="$CALLGRIND_DIR/$kind.cg" "$app" >/dev/null 2>&1 || true
  done
  for kind in empty large; do
    cat "$CALLGRIND_DIR/$kind.cg"-* | awk -v k="$kind" '/^summary/ {s += $2} END {printf "%s database: %.1f M instructions\n", k, s / 1e6}'
  done
  exit 0
fi
: >"$scratch/pairs"
for i in $(seq "$runs"); do
  if (( i % 2 )); then e=$(measure_once empty); l=$(measure_once large); else l=$(measure_once large); e=$(measure_once empty); fi
  echo "$l $e" >>"$scratch/pairs"
done
awk '{print $1}' "$scratch/pairs" | median >"$scratch/lm"
awk '{print $3}' "$scratch/pairs" | median >"$scratch/em"
awk '{printf "%.4f\n", $1 / $3}' "$scratch/pairs" | median >"$scratch/tr"
awk '{printf "%.4f\n", $2 / $4}' "$scratch/pairs" | median >"$scratch/rr"
awk -v lm="$(cat "$scratch/lm")" -v em="$(cat "$scratch/em")" -v tr="$(cat "$scratch/tr")" -v rr="$(cat "$scratch/rr")" -v n="$runs" 'BEGIN {
  printf "signed-in first screen, %d pairs: large database %d ms, empty %d ms, ratio %.2f (goal <= 1.10: %s); peak RSS ratio %.2f\n",
    n, lm, em, tr, (tr <= 1.10 ? "met" : "missed"), rr }'
