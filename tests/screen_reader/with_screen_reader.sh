#!/usr/bin/env bash
# Runs a GUI test with the accessibility bridge live and a screen reader
# stand-in reading the program's tree the whole time:
#   with_screen_reader.sh CLIENT APP_NAME COMMAND...
# A session bus of its own (dbus-run-session), the accessibility bus on it,
# then the client, then COMMAND. It fails when COMMAND fails, and also when
# the client read nothing of APP_NAME (the bridge was not live, so the run
# proved nothing).
set -euo pipefail
if [ -z "${QH_SCREEN_READER_BUS:-}" ]; then
  export QH_SCREEN_READER_BUS=1
  exec dbus-run-session -- "$0" "$@"
fi
client=$1 app=$2
shift 2
dir=$(mktemp -d)
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$dir/bus.log" 2>&1 &
bus=$!
ASAN_OPTIONS=detect_leaks=0 "$client" "$app" "$dir/summary" >"$dir/client.log" 2>&1 &
reader=$!
finish() {
  kill "$reader" "$bus" 2>/dev/null || true
  wait "$reader" 2>/dev/null || true
  rm -rf "$dir"
}
trap finish EXIT
status=0
"$@" || status=$?
kill -TERM "$reader" 2>/dev/null || true
wait "$reader" 2>/dev/null || true
summary=$(cat "$dir/summary" 2>/dev/null || true)
echo "screen reader: ${summary:-no summary}"
cat "$dir/client.log"
if [ "$status" -eq 0 ] && ! [[ "$summary" =~ ^[1-9][0-9]*\ objects ]]; then
  echo "the screen reader read nothing of $app: the accessibility bridge was not live" >&2
  status=1
fi
exit "$status"
