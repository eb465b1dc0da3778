#!/bin/sh
# The check must name each kind of crossing in a tree that has all of them,
# and leave alone what the rules allow (a feature's data/ including its own
# presentation/, a query built onto a location, a comment or a text).
out=$("$(dirname "$0")/check_layering.sh" "$(dirname "$0")/violations") && { echo "violations passed the check"; exit 1; }
for file in lib/core/uses_gtk.h platform/x/uses_app.h platform/x/names_app.cc engine/ui/uses_platform.h \
  lib/core/x/uses_feature.h lib/core/x/uses_shared_provider.h lib/core/x/uses_shared_model.h \
  lib/features/a/data/uses_other_presentation.h \
  lib/features/a/presentation/pages/uses_api_client.cc lib/features/a/presentation/pages/uses_api_client_type.cc \
  lib/features/a/presentation/pages/uses_repository.cc lib/features/a/presentation/pages/uses_feature_repository.cc \
  lib/features/a/presentation/pages/uses_local_database.cc \
  lib/features/a/presentation/widgets/uses_http.cc lib/features/a/presentation/pages/counts_loads.cc \
  lib/features/a/presentation/pages/takes_ticket.cc \
  lib/features/a/presentation/pages/asks_online.cc lib/features/a/presentation/pages/glues_location.cc \
  lib/features/a/presentation/pages/glues_segment.cc lib/shared/loop_a/a.h lib/shared/loop_b/b.h; do
  echo "$out" | grep -q "^$file:1:" || { echo "not reported: $file"; echo "$out"; exit 1; }
done
if echo "$out" | grep -q "uses_own_presentation"; then
  echo "reported a feature's data/ including its own presentation/"
  echo "$out"
  exit 1
fi
if echo "$out" | grep -q "builds_query"; then
  echo "reported a query, a comment or a text as a glued location"
  echo "$out"
  exit 1
fi
echo "$out" | grep -q "^lib/shared/loop_a/a.h:1: shared/loop_a -> shared/loop_b -> shared/loop_a$" ||
  { echo "the loop is not named"; echo "$out"; exit 1; }

# The table names of lib/core/offline: a new one is reported, one on the list
# is not, and a line the tree no longer holds is.
here=$(dirname "$0")
out=$("$here/check_core_table_names.sh" "$here/violations" "$here/violations/core_offline_table_names.txt") &&
  { echo "a table name passed the check"; exit 1; }
echo "$out" | grep -qx "lib/core/offline/names_table.cc farms" || { echo "not reported: farms"; echo "$out"; exit 1; }
echo "$out" | grep -qx "lib/core/offline/moved.cc products" || { echo "stale line not reported"; echo "$out"; exit 1; }
if echo "$out" | grep -q "allowed_table"; then
  echo "reported a listed table"
  echo "$out"
  exit 1
fi

# The JSON of presentation/: a new file holding it is reported (an include, a
# reader of platform/json/, the alias), one on the list is not, nor data/ or a
# page that only formats numbers, and a line the tree no longer holds is.
out=$("$here/check_presentation_json.sh" "$here/violations" "$here/violations/presentation_json_allowed.txt") &&
  { echo "JSON under presentation/ passed the check"; exit 1; }
for file in pages/holds_json.cc widgets/reads_fields.cc pages/names_alias.cc; do
  echo "$out" | grep -q "^lib/features/a/presentation/$file:1:" || { echo "not reported: $file"; echo "$out"; exit 1; }
done
echo "$out" | grep -qx "lib/features/a/presentation/pages/moved.cc" || { echo "stale line not reported"; echo "$out"; exit 1; }
if echo "$out" | grep -qE "listed_json|formats_numbers|data/record"; then
  echo "reported a listed file, a number formatter or data/"
  echo "$out"
  exit 1
fi
