#!/bin/sh
# Fails when a source below ROOT crosses a layer: lib/ including a toolkit or
# HTTP library header, platform/ including the application, engine/ including
# platform/ or the application, or platform/ naming the application itself.
# Inside lib/: core/ including a feature, lib/shared or lib/app, a feature's
# data/ including another feature's presentation/, a presentation/ file
# reaching the API client, the local store (its connection or its
# repositories) or platform/http (pages go through providers and their
# feature's data/) or gluing a location together by hand, a presentation/
# file asking the connectivity or counting its own loads (beyond ROOT's
# tests/layering/presentation_loads_allowed.txt, which may only shrink), and
# two folders whose includes lead back to each other.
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
report lib/core "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"(features/|shared/|app/)" \
  "lib/core/ includes a feature, lib/shared or lib/app"

for data in "$root"/lib/features/*/data; do
  [ -d "$data" ] || continue
  feature=$(basename "$(dirname "$data")")
  hits=$(grep -rnE --include='*.h' --include='*.cc' --include='*.inc' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"features/[^/"]+/presentation/' "$data" |
    grep -v "\"features/$feature/presentation/")
  if [ -n "$hits" ]; then
    echo "a feature's data/ includes another feature's presentation/:"
    echo "$hits" | sed "s|^$root/||"
    status=1
  fi
done

# Pages reach the back end and the local store only through providers and
# their feature's data/: no presentation/ file includes the API client (or its
# provider), the local store (a repository in core/offline or beside its
# entity's declaration in a feature's data/) or platform/http.
presentation_io='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](([^">]*/)?api_client(_provider)?\.h|core/offline/([^">/]*repository|local_database)\.h|features/[^">/]+/data/[^">/]*local_repository\.h|platform/http/)'
hits=$(grep -rnE --include='*.h' --include='*.cc' --include='*.inc' "$presentation_io" "$root/lib" 2>/dev/null |
  sed "s|^$root/||" | grep -E '^lib/([^:]*/)?presentation/')
if [ -n "$hits" ]; then
  echo "presentation/ includes the API client, the local store or platform/http:"
  echo "$hits"
  status=1
fi

# Pages neither choose between the server and the device (the service's
# offline-aware save does) nor count their loads (the list holder and the
# notifiers keep the newest): no presentation/ file names isOnline or a load
# counter (loads_, latestLoad_, generation_, or any ticket taken from a
# member, "const int load = ++latest_;"), beyond the allowed ones, and an
# allowed one that no longer does leaves the list.
counter='isOnline|\b(loads_|latestLoad_|generation_)\b|=[[:space:]]*\+\+[A-Za-z0-9_]+_[[:space:]]*;'
allowed="$root/tests/layering/presentation_loads_allowed.txt"
counting=$(grep -rlE --include='*.h' --include='*.cc' --include='*.inc' "$counter" "$root/lib" 2>/dev/null |
  sed "s|^$root/||" |
  grep -E '^lib/([^:]*/)?presentation/' | sort)
listed=""
[ -f "$allowed" ] && listed=$(grep -vE '^[[:space:]]*(#|$)' "$allowed" | sed 's/[[:space:]]*#.*//' | sort)
extra=$(printf '%s\n' "$counting" | grep -vxF -e "$listed" -e '' 2>/dev/null)
[ -z "$listed" ] && extra=$counting
if [ -n "$extra" ]; then
  echo "presentation/ asks the connectivity or counts its own loads:"
  for file in $extra; do
    grep -nE "$counter" "$root/$file" | head -1 | sed "s|^|$file:|"
  done
  status=1
fi
stale=$(printf '%s\n' "$listed" | grep -vxF -e "$counting" -e '' 2>/dev/null)
[ -z "$counting" ] && stale=$listed
if [ -n "$stale" ]; then
  echo "allowed in tests/layering/presentation_loads_allowed.txt but no longer counting (remove the entry):"
  echo "$stale"
  status=1
fi

# A page takes a location that carries an id from the location builders of
# the feature that owns it (lib/features/<feature>/locations/): no
# presentation/ file glues a path literal to an id ("/crm/leads/" + id,
# base + "/edit"). A query built with percentEncode ("/x?key=" + value) and
# comments are left alone.
hits=$(grep -rnE --include='*.h' --include='*.cc' --include='*.inc' '"/[a-z][^"?]*" *\+|\+ *"/[a-z]' "$root/lib" 2>/dev/null |
  sed "s|^$root/||" | grep -E '^lib/([^:]*/)?presentation/' |
  awk '{ code = $0; sub(/^[^:]*:[0-9]+:/, "", code); sub(/\/\/.*/, "", code)
         if (code ~ /"\/[a-z][^"?]*" *\+|\+ *"\/[a-z]/) print }')
if [ -n "$hits" ]; then
  echo "presentation/ glues a location together (use the owning feature's locations/ builders):"
  echo "$hits"
  status=1
fi

loops=$("$(dirname "$0")/folder_include_loops.sh" "$root")
if [ -n "$loops" ]; then
  echo "folders of lib/ whose includes lead back to each other:"
  echo "$loops"
  status=1
fi
exit $status
