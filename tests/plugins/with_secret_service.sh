#!/usr/bin/env bash
# Runs a program inside its own D-Bus session with an unlocked keyring that
# serves the Secret Service, on a virtual X display, with a scratch home so
# nothing touches the user's own keyring.
set -euo pipefail
scratch="${QH_TEST_TMP:-$(mktemp -d)}/session"
rm -rf "$scratch"
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
exec dbus-run-session -- bash -c '
  echo -n test | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  exec "$0" "$@"' "$(dirname "$0")/../support/with_x_server.sh" "$@"
