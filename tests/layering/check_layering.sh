#!/bin/sh
# Fails when a source below ROOT crosses a layer: lib/ including a toolkit or
# HTTP library header, platform/ including the application, engine/ including
# platform/ or the application, or platform/ naming the application itself.
# Inside lib/: core/ including a feature or a shared provider, a feature's
# data/ including another feature's presentation/, a presentation/ file
# reaching the API client, the local store's repositories or platform/http
# (pages go through providers and their feature's data/), and two folders
# whose includes lead back to each other. Each offending line is printed.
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
report lib/core "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"(features/|shared/providers/)" \
  "lib/core/ includes a feature or a shared provider"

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

# Pages that still reach the API client, a repository or platform/http
# themselves. Their I/O is moving into their features' data/; each file leaves
# this list when it no longer offends (the check fails on an entry that is
# stale), until the list is empty. Add nothing to it.
presentation_io_allowed='
lib/features/farm_detail/presentation/pages/create_farm_health_metric_page.cc
lib/features/farm_detail/presentation/pages/create_farm_log_page.cc
lib/features/farm_detail/presentation/pages/farm_detail_page.cc
lib/features/farm_detail/presentation/pages/farm_log_detail_page.cc
lib/features/farm_detail/presentation/pages/farm_logs_list_page.cc
lib/features/farm_detail/presentation/pages/farm_tasks_page.cc
lib/features/farm_detail/presentation/pages/farmer_dashboard_page.cc
lib/features/farm_detail/presentation/widgets/farm_analytics_tab.cc
lib/features/farm_detail/presentation/widgets/farm_health_tab.cc
lib/features/farm_detail/presentation/widgets/farm_overview_tab.cc
lib/features/farm_records/presentation/pages/egg_production_record_edit_page.cc
lib/features/farm_records/presentation/pages/egg_production_record_form.cc
lib/features/farm_records/presentation/pages/egg_production_table_page.cc
lib/features/farms/presentation/pages/create_farm_page.cc
lib/features/farms/presentation/pages/edit_farm_page.cc
lib/features/farms/presentation/pages/farm_profile_page.cc
lib/features/farms/presentation/pages/farmer_reputation_page.cc
lib/features/farms/presentation/widgets/farm_logo_field.cc
'
presentation_io='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](([^">]*/)?api_client_provider\.h|core/offline/[^">/]*repository\.h|platform/http/)'
hits=$(grep -rnE --include='*.h' --include='*.cc' --include='*.inc' "$presentation_io" "$root/lib" 2>/dev/null |
  sed "s|^$root/||" | grep -E '^lib/([^:]*/)?presentation/')
offending=$(echo "$hits" | cut -d: -f1 | sort -u)
new_hits=$(echo "$hits" | while IFS= read -r line; do
  [ -n "$line" ] || continue
  file=${line%%:*}
  echo "$presentation_io_allowed" | grep -qxF "$file" || echo "$line"
done)
if [ -n "$new_hits" ]; then
  echo "presentation/ includes the API client, a local repository or platform/http:"
  echo "$new_hits"
  status=1
fi
# Only the project's own tree holds the listed files.
if [ -f "$root/CMakeLists.txt" ]; then
  stale=$(echo "$presentation_io_allowed" | while IFS= read -r file; do
    [ -n "$file" ] || continue
    echo "$offending" | grep -qxF "$file" || echo "$file"
  done)
  if [ -n "$stale" ]; then
    echo "no longer offends (take it off presentation_io_allowed in $0):"
    echo "$stale"
    status=1
  fi
fi

loops=$("$(dirname "$0")/folder_include_loops.sh" "$root")
if [ -n "$loops" ]; then
  echo "folders of lib/ whose includes lead back to each other:"
  echo "$loops"
  status=1
fi
exit $status
