#!/usr/bin/env bash
# Writes runner/startup_functions.txt: the functions of the quorvel_hub
# program that a start runs up to the paint of its first screen (and its
# exit), for both profiles (fresh and signed-in). The program's link places
# them side by side at the front of its code (qh_startup_order), so that a
# start keeps about 1 MiB of the application's code resident rather than most
# of its 10 MiB (each page fault maps 64 KiB around it, and every mapped page
# counts in the peak RSS).
#
#   bench/startup/order-functions.sh [build-dir]     (needs valgrind)
#
# Run it again when the start's code has moved a lot; a stale list costs only
# locality (a name the code no longer has is skipped, a function missing from
# it stays where the link puts it).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
command -v valgrind >/dev/null || { echo "needs valgrind" >&2; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# Two starts of each, as the order of the start's work varies between runs.
for run in fresh.1 fresh.2 signed-in.1 signed-in.2; do
  PROFILE="${run%.*}" bench/startup/profile.sh "$build" -- valgrind --tool=callgrind --demangle=no \
    --callgrind-out-file="$out/$run.cg" >"$out/$run.log" 2>&1
  grep -q '^first-frame-at-us' "$out/$run.log" || { echo "the $run start drew no first frame:" >&2; cat "$out/$run.log" >&2; exit 1; }
done
# callgrind names each object and function once and refers to it by number
# after that ("fn=(12) name", later "fn=(12)"); "ob=" sets the object of the
# functions that follow.
functions_of() {
  awk -v library="/$1" '
  FNR == 1 { object = ""; delete objects; delete functions }
  function split_entry(line,   id, name) {
    id = line; sub(/^[a-z]+=\(/, "", id); sub(/\).*$/, "", id)
    name = line; if (!sub(/^[a-z]+=\([0-9]+\) /, "", name)) name = ""
    entry_id = id; entry_name = name
  }
  /^c?ob=\(/ {
    split_entry($0)
    if (entry_name != "") objects[entry_id] = entry_name
    if ($0 ~ /^ob=/) object = objects[entry_id]
    next
  }
  /^c?fn=\(/ {
    split_entry($0)
    if (entry_name != "") functions[entry_id] = entry_name
    if ($0 !~ /^fn=/ || substr(object, length(object) - length(library) + 1) != library) next
    name = functions[entry_id]; sub(/\047[0-9]+$/, "", name)
    # Symbols only: not addresses, nor the names callgrind makes up ("(below main)").
    if (name !~ /^[A-Za-z0-9_.$]+$/ || name ~ /^0x/ || (name in seen)) next
    seen[name] = 1; print name
    # A complete-object constructor or destructor (C1, D1) is an alias of
    # the base-object one (C2, D2), whose name its section carries.
    base = name
    if (sub(/C1E/, "C2E", base) || sub(/D1E/, "D2E", base)) if (!(base in seen)) { seen[base] = 1; print base }
  }
' "$out"/*.cg
}
functions_of bin/quorvel_hub >runner/startup_functions.txt
echo "$(wc -l <runner/startup_functions.txt) functions of quorvel_hub"
