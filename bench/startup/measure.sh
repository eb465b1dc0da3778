#!/usr/bin/env bash
# Start-up of quorvel_hub against two plain GTK 3 windows, in one run: the
# bare window (an empty 1280x720 window) and the text window (the first
# onboarding slide's texts in plain GTK labels and buttons, which shows how
# much of the difference is GTK's own cost of drawing that text). For each:
# the time from process start to the first drawn frame, peak RSS, and the
# whole run to the process's end (a slow exit shows there).
# All programs print "first-frame-at-us <microseconds>" once their first
# frame is drawn and exit when QH_EXIT_AFTER_FIRST_FRAME=1 is set; peak RSS
# comes from GNU time (-v). Each program runs RUNS times (default 15) in
# rounds, one right after the other, and each ratio is the median of the
# rounds' ratios: a shared machine's load drifts over a run, and a round sees
# the same load. Goals (the profile's): fresh start ≤ 1.15× the text window's
# time and RSS; signed-in home ≤ 1.6× its time and ≤ 1.4× its RSS; against
# the bare window, ≤ 1.3× time and ≤ 1.5× RSS.
#
#   bench/startup/measure.sh [build-dir]       (default: build, or $QH_BUILD_DIR)
#   PROFILE=signed-in bench/startup/measure.sh  a signed-in farmer's profile:
#     the first frame is the home page (the remembered user counts as signed in
#     at once; the session check finds no server, which keeps the session).
#     The session lives in a keyring of the run's own D-Bus session.
#   LOAD=4 bench/startup/measure.sh  the same with 4 busy loops running beside
#     it (on APP_CPU's cores when it is set), stopped when the run ends.
# The first frame counted is the first one that shows the first screen (the
# onboarding slide, the home page): while the router's first redirect is
# still waiting (it reads the stored session from the keyring), the app's
# frame is drawn without a page, and that paint does not count.
# Without a display it runs itself under xvfb-run. On a shared machine pin
# the starts and the X server to cores of their own, so that neither waits
# for the other or for a neighbour's work:
#   APP_CPU=3 X_CPU=2 bench/startup/measure.sh
# (X_CPU starts a private Xvfb on that core in place of xvfb-run; APP_CPU
# runs all programs, and the keyring of PROFILE=signed-in, on that core.)
# bench/startup/profile.sh gives the instruction counts behind a figure.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-${QH_BUILD_DIR:-build}}"
runs="${RUNS:-15}"
app="$build/bundle/bin/quorvel_hub"
bare="$build/bench/bare_window"
text="$build/bench/text_window"
for p in "$app" "$bare" "$text"; do
  [ -x "$p" ] || { echo "missing $p: build the targets quorvel_hub, bare_window and text_window first" >&2; exit 1; }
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

# One start: prints "<ms to first frame> <peak RSS in KiB> <ms to the process's end> <page faults>".
measure_once() {
  local program="$1"
  local start_us end_us rss gone_us faults
  start_us=$(( $(date +%s%N) / 1000 ))
  QH_EXIT_AFTER_FIRST_FRAME=1 /usr/bin/time -v -o "$scratch/time" "$program" >"$scratch/out" 2>"$scratch/err" || true
  gone_us=$(( $(date +%s%N) / 1000 ))
  end_us=$(awk '/^first-frame-at-us/ {print $2}' "$scratch/out" | tail -1)
  rss=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$scratch/time")
  faults=$(awk -F: '/Minor .*page faults/ {gsub(/ /, "", $2); print $2}' "$scratch/time")
  if [ -z "$end_us" ]; then
    echo "no first frame from $program:" >&2
    cat "$scratch/err" >&2
    exit 1
  fi
  echo "$(( (end_us - start_us) / 1000 )) $rss $(( (gone_us - start_us) / 1000 )) $faults"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

if [ -n "${LOAD:-}" ]; then
  load_pids=()
  for _ in $(seq "$LOAD"); do
    ${APP_CPU:+taskset -c "$APP_CPU"} bash -c 'while :; do :; done' &
    load_pids+=($!)
  done
  trap 'kill "${load_pids[@]}" 2>/dev/null; rm -rf "$scratch"' EXIT
fi

: >"$scratch/app" ; : >"$scratch/bare" ; : >"$scratch/text"
: >"$scratch/ratios.bare" ; : >"$scratch/ratios.text"
measure_once "$bare" >/dev/null  # warm the caches once for all three
measure_once "$text" >/dev/null
measure_once "$app" >/dev/null
for i in $(seq "$runs"); do
  # Which program goes first rotates, so none always has the warmer caches.
  case $(( i % 3 )) in
    1) b=$(measure_once "$bare"); t=$(measure_once "$text"); a=$(measure_once "$app") ;;
    2) a=$(measure_once "$app"); b=$(measure_once "$bare"); t=$(measure_once "$text") ;;
    0) t=$(measure_once "$text"); a=$(measure_once "$app"); b=$(measure_once "$bare") ;;
  esac
  echo "$b" >>"$scratch/bare"
  echo "$t" >>"$scratch/text"
  echo "$a" >>"$scratch/app"
  for base in bare text; do
    if [ "$base" = bare ]; then other="$b"; else other="$t"; fi
    echo "$a $other" | awk '{printf "%.4f %.4f %.4f\n", ($5 > 0 ? $1 / $5 : 0), ($6 > 0 ? $2 / $6 : 0), ($7 > 0 ? $3 / $7 : 0)}' >>"$scratch/ratios.$base"
  done
done

column_median() { cut -d' ' -f"$2" "$scratch/$1" | median; }
if [ "$profile" = signed-in ]; then text_goals="1.60 1.40"; else text_goals="1.15 1.15"; fi
echo "profile: $profile${LOAD:+, load $LOAD}"
echo "runs: $runs rounds (medians; ratio: median of the rounds' ratios)"
awk -v am="$(column_median app 1)" -v ak="$(column_median app 2)" -v ae="$(column_median app 3)" \
  -v af="$(column_median app 4)" 'BEGIN {
  printf "quorvel_hub: first frame %d ms, peak RSS %.1f MiB, whole run %d ms, %d page faults\n", am, ak / 1024, ae, af }'
for base in text bare; do
  if [ "$base" = bare ]; then goals="1.30 1.50"; else goals="$text_goals"; fi
  awk -v base="$base" -v bm="$(column_median "$base" 1)" -v bk="$(column_median "$base" 2)" \
    -v be="$(column_median "$base" 3)" -v bf="$(column_median "$base" 4)" -v tr="$(column_median "ratios.$base" 1)" \
    -v rr="$(column_median "ratios.$base" 2)" -v er="$(column_median "ratios.$base" 3)" -v goals="$goals" 'BEGIN {
    split(goals, g, " ")
    printf "%s window: first frame %d ms, peak RSS %.1f MiB, whole run %d ms, %d page faults\n", base, bm, bk / 1024, be, bf
    printf "  ratio: time %.2f (goal <= %s: %s), RSS %.2f (goal <= %s: %s), whole run %.2f\n",
      tr, g[1], (tr <= g[1] ? "met" : "missed"), rr, g[2], (rr <= g[2] ? "met" : "missed"), er
  }'
done
