# Sourced by measure.sh and profile.sh: the profile a benchmark start runs in.
# With PROFILE=signed-in (default: fresh) the caller re-executes itself inside
# a D-Bus session of its own with an unlocked keyring (the session lives in
# the secure-storage plug-in); then a scratch profile is made in which every
# start shows the onboarding slides (fresh) or a signed-in farmer's home
# (signed-in: onboarding done, a session an earlier version left in the plain
# preferences, which the first start moves into the keyring, and the farmer
# the last run confirmed; the server address answers nothing).
# Sets $scratch (removed at exit) and the XDG variables.

profile="${PROFILE:-fresh}"
if [ "$profile" = signed-in ] && [ -z "${QH_BENCH_KEYRING:-}" ]; then
  command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null ||
    { echo "PROFILE=signed-in needs dbus-run-session and gnome-keyring-daemon" >&2; exit 1; }
  export QH_BENCH_KEYRING=1
  exec dbus-run-session -- bash -c 'echo -n bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null; exec "$0" "$@"' "$0" "$@"
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/profile/config" XDG_DATA_HOME="$scratch/profile/data" XDG_CACHE_HOME="$scratch/profile/cache"
unset QH_CONFIG_DIR
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
if [ "$profile" = signed-in ]; then
  mkdir -p "$XDG_CONFIG_HOME/com.quorvel.hub"
  cat >"$XDG_CONFIG_HOME/com.quorvel.hub/preferences.json" <<'JSON'
{"onboarding_complete": true, "access_token": "bench-access", "refresh_token": "bench-refresh",
 "api_endpoint_preset": "custom", "api_custom_base_url": "http://127.0.0.1:9",
 "last_confirmed_user": "{\"id\": 1, \"full_name\": \"Bench Farmer\", \"role\": \"farmer\"}"}
JSON
fi
