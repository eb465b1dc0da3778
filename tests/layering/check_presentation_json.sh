#!/bin/sh
# Fails when a file under a presentation/ folder of ROOT/lib holds the wire
# format (names nlohmann, includes a JSON reader of platform/json/ or names
# its Json or JsonList alias) and is not on ALLOWED, or when a file on ALLOWED
# no longer does: the list only shrinks, as records with fromJson move into
# their feature's data/ (or domain/) and pages get typed records. ALLOWED
# holds one file a line, a # comment after it saying why where the map is
# kept on purpose. Each offending file is printed.
# Usage: check_presentation_json.sh ROOT [ALLOWED]
root=${1:?usage: check_presentation_json.sh ROOT [ALLOWED]}
allowed=${2:-$(dirname "$0")/presentation_json_allowed.txt}
wire='nlohmann|#[[:space:]]*include[[:space:]]*"platform/json/(json_values|json_fields|nesting_limited_parse)\.h"|\bJson(List)?\b'
status=0
found=$(cd "$root" && grep -rlE --include='*.h' --include='*.cc' --include='*.inc' "$wire" lib 2>/dev/null |
  grep -E '^lib/([^/]*/)*presentation/' | sort -u)
listed=$(sed 's/#.*//' "$allowed" | awk 'NF >= 1 {print $1}' | sort -u)
new=$(printf '%s\n' "$found" | grep -vxF -e "$listed" | grep .)
gone=$(printf '%s\n' "$listed" | grep -vxF -e "$found" | grep .)
if [ -n "$new" ]; then
  echo "presentation/ holds JSON (give the page a typed record from the feature's data/):"
  for file in $new; do
    grep -nE "$wire" "$root/$file" | head -1 | sed "s|^|$file:|"
  done
  status=1
fi
if [ -n "$gone" ]; then
  echo "on $(basename "$allowed") but no longer holding JSON (remove the line):"
  echo "$gone"
  status=1
fi
exit $status
