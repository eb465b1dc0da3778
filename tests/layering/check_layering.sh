#!/bin/sh
# Fails when a source below ROOT crosses a layer: lib/ including a toolkit or
# HTTP library header, platform/ including the application, engine/ including
# platform/ or the application, or platform/ naming the application itself.
# Each offending line is printed.
# Usage: check_layering.sh ROOT
root=${1:?usage: check_layering.sh ROOT}
status=0
# The application's own includes are rooted at lib/ ("core/...", "shared/...").
app_paths='lib/|core/|shared/|features/|app/'

report() {  # folder, pattern, what
  hits=$(grep -rnE --include='*.h' --include='*.cc' --include='*.c' --include='*.inc' "$2" "$root/$1" 2>/dev/null)
  if [ -n "$hits" ]; then
    echo "$3:"
    echo "$hits" | sed "s|^$root/||"
    status=1
  fi
}

report lib '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](gtk|gdk|pango|atk|libsoup|X11|wayland-[a-z]+)[/.]' \
  "lib/ includes a toolkit or HTTP library header"
report platform "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($app_paths)" "platform/ includes the application"
report platform '"com\.quorvel\.hub|"QH_[A-Z0-9_]+"' \
  "platform/ names the application (its id and variables come from the caller)"
report engine "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"(platform/|$app_paths)" \
  "engine/ includes platform/ or the application"
exit $status
