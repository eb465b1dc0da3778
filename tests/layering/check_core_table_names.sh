#!/bin/sh
# Fails when a file of ROOT/lib/core/offline names an entity's table (as a
# quoted name, or after FROM, INTO, UPDATE, JOIN, TABLE or EXISTS) and the
# pair is not on ALLOWED, or when a pair on ALLOWED is no longer found: the
# list only shrinks, as each entity's special cases move into its
# declaration in its feature's data/. Each offending pair is printed.
# Usage: check_core_table_names.sh ROOT [ALLOWED]
root=${1:?usage: check_core_table_names.sh ROOT [ALLOWED]}
allowed=${2:-$(dirname "$0")/core_offline_table_names.txt}
tables='farms|farm_logs|daily_farm_logs|daily_farm_log_outbox|products|crm_leads|crm_activities|price_board_cache'
tables="$tables|messages|knowledge_requests|collaborations|collaboration_(contributions|expenses|hatch_records|loss_records|manual_distributions|payouts|sales)"
status=0
found=$(cd "$root" && grep -rnoE --include='*.h' --include='*.cc' \
  "\"($tables)\"|(FROM|INTO|UPDATE|JOIN|TABLE|EXISTS) ($tables)([^a-z_]|\$)" lib/core/offline 2>/dev/null |
  sed -E 's/^([^:]*):[0-9]+:/\1 /; s/"//g; s/ (FROM|INTO|UPDATE|JOIN|TABLE|EXISTS) / /; s/[^a-z_]$//' | sort -u)
listed=$(sed 's/#.*//' "$allowed" | awk 'NF >= 2 {print $1, $2}' | sort -u)
new=$(printf '%s\n' "$found" | grep -vxF -e "$listed" | grep .)
gone=$(printf '%s\n' "$listed" | grep -vxF -e "$found" | grep .)
if [ -n "$new" ]; then
  echo "lib/core/offline names a table (move the case into the entity's declaration):"
  echo "$new"
  status=1
fi
if [ -n "$gone" ]; then
  echo "on $(basename "$allowed") but no longer found (remove the line):"
  echo "$gone"
  status=1
fi
exit $status
