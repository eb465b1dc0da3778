#!/bin/sh
# Prints every include that closes a loop between folders of ROOT/lib/: an
# edge runs from a file's folder to the folder of each application header it
# includes ("core/network/api_client.h" → core/network), and an edge lies on a
# loop when its target's includes lead back to its source. One line per such
# edge: the including line, then the loop ("a -> b -> a").
# Usage: folder_include_loops.sh ROOT
root=${1:?usage: folder_include_loops.sh ROOT}
[ -d "$root/lib" ] || exit 0
grep -rnoE --include='*.h' --include='*.cc' --include='*.c' --include='*.inc' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(core|shared|features|app)/[^"]+"' "$root/lib" |
  sed "s|^$root/||" |
  awk '
  {
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
    match(rest, /"[^"]+"/); to = substr(rest, RSTART + 1, RLENGTH - 2); sub(/\/[^\/]*$/, "", to)
    from = file; sub(/^lib\//, "", from); sub(/\/[^\/]*$/, "", from)
    if (from == to) next
    key = from SUBSEP to
    if (key in where) next
    where[key] = file ":" line
    out[from, ++outs[from]] = to
  }
  END {
    for (key in where) {
      split(key, ends, SUBSEP); a = ends[1]; b = ends[2]
      # Breadth first from b, looking for a.
      delete seen; delete parent
      head = 1; tail = 1; queue[1] = b; seen[b] = 1; found = (a == b)
      while (head <= tail && !found) {
        v = queue[head++]
        for (i = 1; i <= outs[v] && !found; i++) {
          w = out[v, i]
          if (w in seen) continue
          seen[w] = 1; parent[w] = v; queue[++tail] = w
          if (w == a) found = 1
        }
      }
      if (!found) continue
      chain = a; v = a
      while (v != b) { v = parent[v]; chain = v " -> " chain }
      print where[key] ": " a " -> " chain
    }
  }' | sort
