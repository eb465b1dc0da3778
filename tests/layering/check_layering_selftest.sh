#!/bin/sh
# The check must name each kind of crossing in a tree that has all three.
out=$("$(dirname "$0")/check_layering.sh" "$(dirname "$0")/violations") && { echo "violations passed the check"; exit 1; }
for file in lib/core/uses_gtk.h platform/x/uses_app.h platform/x/names_app.cc engine/ui/uses_platform.h; do
  echo "$out" | grep -q "^$file:1:" || { echo "not reported: $file"; echo "$out"; exit 1; }
done
