#!/usr/bin/env bash
# Start-up of quorvel_hub against a bare GTK 3 window, in one run:
#   time from process start to the first drawn frame, and peak RSS (and the
#   whole run to the process's end: a slow exit shows there).
# Both programs print "first-frame-at-us <microseconds>" once their first
# frame is drawn and exit when QH_EXIT_AFTER_FIRST_FRAME=1 is set; peak RSS
# comes from GNU time (-v). Each program runs RUNS times (default 15) in
# pairs, one right after the other, and the ratio is the median of the
# pairs' ratios: a shared machine's load drifts over a run, and a pair sees
# the same load. Goals: time ≤ 1.3×, RSS ≤ 1.5×.
#
#   bench/startup/measure.sh [build-dir]       (default: build, or $QH_BUILD_DIR)
#   BASELINE=text bench/startup/measure.sh  against text_window (a GTK window
#     showing the first slide's texts in plain labels) in place of the bare
#     window: what quorvel_hub adds to what GTK itself spends on that text.
#     The goals are the bare window's; this comparison has none.
#   PROFILE=signed-in bench/startup/measure.sh  a signed-in farmer's profile:
#     the first frame is the home page (the remembered user counts as signed in
#     at once; the session check finds no server, which keeps the session).
#     The session lives in a keyring of the run's own D-Bus session.
# The first frame counted is the first one that shows the first screen (the
# onboarding slide, the home page): while the router's first redirect is
# still waiting (it reads the stored session from the keyring), the app's
# frame is drawn without a page, and that paint does not count.
# Without a display it runs itself under xvfb-run. On a shared machine pin
# the starts and the X server to cores of their own, so that neither waits
# for the other or for a neighbour's work:
#   APP_CPU=3 X_CPU=2 bench/startup/measure.sh
# (X_CPU starts a private Xvfb on that core in place of xvfb-run; APP_CPU
# runs both programs, and the keyring of PROFILE=signed-in, on that core.)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-${QH_BUILD_DIR:-build}}"
runs="${RUNS:-15}"
app="$build/bundle/bin/quorvel_hub"
baseline="${BASELINE:-bare}"
case "$baseline" in bare | text) ;; *) echo "BASELINE is bare or text" >&2; exit 1 ;; esac
bare="$build/bench/${baseline}_window"
for p in "$app" "$bare"; do
  [ -x "$p" ] || { echo "missing $p: build the targets quorvel_hub and ${baseline}_window first" >&2; exit 1; }
done
if [ -n "${X_CPU:-}" ] && [ -z "${QH_BENCH_X:-}" ]; then
  display=":$(( 90 + RANDOM % 100 ))"
  taskset -c "$X_CPU" Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
  trap 'kill "$xvfb_pid" 2>/dev/null' EXIT
  # Not exec: the server is stopped when the run ends.
  QH_BENCH_X=1 DISPLAY="$display" "$0" "$@"
  exit
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
if [ -n "${APP_CPU:-}" ] && [ -z "${QH_BENCH_PINNED:-}" ]; then
  QH_BENCH_PINNED=1 exec taskset -c "$APP_CPU" "$0" "$@"
fi
. bench/startup/first_start_profile.sh

# One start: prints "<ms to first frame> <peak RSS in KiB> <ms to the process's end>".
measure_once() {
  local program="$1"
  local start_us end_us rss gone_us
  start_us=$(( $(date +%s%N) / 1000 ))
  QH_EXIT_AFTER_FIRST_FRAME=1 /usr/bin/time -v -o "$scratch/time" "$program" >"$scratch/out" 2>"$scratch/err" || true
  gone_us=$(( $(date +%s%N) / 1000 ))
  end_us=$(awk '/^first-frame-at-us/ {print $2}' "$scratch/out" | tail -1)
  rss=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$scratch/time")
  if [ -z "$end_us" ]; then
    echo "no first frame from $program:" >&2
    cat "$scratch/err" >&2
    exit 1
  fi
  echo "$(( (end_us - start_us) / 1000 )) $rss $(( (gone_us - start_us) / 1000 ))"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

: >"$scratch/app" ; : >"$scratch/bare" ; : >"$scratch/ratios"
measure_once "$bare" >/dev/null  # warm the caches once for both
measure_once "$app" >/dev/null
for i in $(seq "$runs"); do
  # Which program goes first alternates, so neither always has the warmer caches.
  if (( i % 2 )); then
    b=$(measure_once "$bare"); a=$(measure_once "$app")
  else
    a=$(measure_once "$app"); b=$(measure_once "$bare")
  fi
  echo "$b" >>"$scratch/bare"
  echo "$a" >>"$scratch/app"
  echo "$a $b" | awk '{printf "%.4f %.4f %.4f\n", ($4 > 0 ? $1 / $4 : 0), ($5 > 0 ? $2 / $5 : 0), ($6 > 0 ? $3 / $6 : 0)}' >>"$scratch/ratios"
done

app_ms=$(cut -d' ' -f1 "$scratch/app" | median)
bare_ms=$(cut -d' ' -f1 "$scratch/bare" | median)
app_kb=$(cut -d' ' -f2 "$scratch/app" | median)
bare_kb=$(cut -d' ' -f2 "$scratch/bare" | median)
time_ratio=$(cut -d' ' -f1 "$scratch/ratios" | median)
rss_ratio=$(cut -d' ' -f2 "$scratch/ratios" | median)
app_end=$(cut -d' ' -f3 "$scratch/app" | median)
bare_end=$(cut -d' ' -f3 "$scratch/bare" | median)
end_ratio=$(cut -d' ' -f3 "$scratch/ratios" | median)
awk -v am="$app_ms" -v bm="$bare_ms" -v ak="$app_kb" -v bk="$bare_kb" -v tr="$time_ratio" -v rr="$rss_ratio" -v ae="$app_end" -v be="$bare_end" -v er="$end_ratio" -v n="$runs" -v p="$profile" -v base="$baseline" 'BEGIN {
  tg = base == "bare" ? " (goal <= 1.30)" : ""; rg = base == "bare" ? " (goal <= 1.50)" : ""
  printf "profile: %s\n", p
  printf "runs: %d pairs (medians; ratio: median of the pairs\x27 ratios)\n", n
  printf "first frame: quorvel_hub %d ms, %s window %d ms, ratio %.2f%s\n", am, base, bm, tr, tg
  printf "peak RSS:    quorvel_hub %.1f MiB, %s window %.1f MiB, ratio %.2f%s\n", ak / 1024, base, bk / 1024, rr, rg
  printf "whole run:   quorvel_hub %d ms, %s window %d ms, ratio %.2f (start to the process\x27s end)\n", ae, base, be, er
}'
