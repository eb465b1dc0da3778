#!/usr/bin/env bash
# Runs a command against a virtual X server of its own (1920 x 1080, 24 bits,
# or QH_X_SCREEN's WIDTHxHEIGHTxDEPTH).
# The server picks a free display itself (-displayfd) and says which, so GUI
# tests started side by side never race for one display number the way
# `xvfb-run -a` does (the loser connects to another test's server and is
# refused: "Authorization required").
set -euo pipefail
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${QH_X_SCREEN:-1920x1080x24}" -nolisten tcp 3>"$dir/display" >"$dir/log" 2>&1 &
server=$!
# A server that has not gone a few seconds after TERM (one was seen waiting
# on its clients for minutes on a loaded machine) is killed: the test's own
# result is already known.
stop_server() {
  kill "$server" 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  kill -9 "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$dir"
}
trap stop_server EXIT
trap 'exit 143' TERM INT
# It writes the number once it accepts connections; a loaded machine may
# take seconds to start it.
for _ in $(seq 1500); do
  [ -s "$dir/display" ] && break
  kill -0 "$server" 2>/dev/null || { echo "the X server did not start:" >&2; cat "$dir/log" >&2; exit 1; }
  sleep 0.02
done
[ -s "$dir/display" ] || { echo "the X server did not start within 30 s" >&2; exit 1; }
DISPLAY=":$(head -n 1 "$dir/display")" "$@"
