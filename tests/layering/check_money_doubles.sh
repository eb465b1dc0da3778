#!/bin/sh
# Fails when a source under ROOT/lib/features declares a double (or an
# optional, vector or map of doubles) whose name reads as money: one of its
# words (camelCase or snake_case) is price, amount, total, balance, fee, cost,
# subtotal, due, paid, revenue, income, expense, money or payment. Every name
# of a declaration counts ("double count = 0, revenue = 0;"). Money is a
# DecimalAmount from the wire to the text; a double of such a name that is no
# money (a weight, a count) is listed with its reason in ALLOWED ("name
# reason", one a line, # comments).
# Each offending declaration is printed as file:line:name.
# Usage: check_money_doubles.sh ROOT [ALLOWED]
root=${1:?usage: check_money_doubles.sh ROOT [ALLOWED]}
allowed=${2:-$(dirname "$0")/money_doubles_allowed.txt}
[ -d "$root/lib/features" ] || { echo "no lib/features under $root"; exit 2; }

hits=$(grep -rnE --include='*.h' --include='*.cc' --include='*.inc' '\bdouble\b' "$root/lib/features" |
  sed "s|^$root/||" |
  awk -v allowed="$allowed" '
    BEGIN {
      while ((getline line < allowed) > 0) {
        sub(/#.*/, "", line)
        n = split(line, f, /[[:space:]]+/)
        if (n >= 1 && f[1] != "") {
          if (n < 2) { print allowed ": " f[1] " has no reason"; bad = 1 }
          ok[f[1]] = 1
        }
      }
      split("price amount total balance fee cost subtotal due paid revenue income expense money payment", w, " ")
      for (i in w) { money[w[i]] = 1; money[w[i] "s"] = 1 }
    }
    function moneyName(name,   words, n, part, i) {
      if (name in ok) return 0
      words = name
      gsub(/[A-Z]/, "_&", words)
      n = split(tolower(words), part, "_")
      for (i = 1; i <= n; i++)
        if (part[i] in money) return 1
      return 0
    }
    {
      # file:line: then the source text
      match($0, /^[^:]*:[0-9]+:/)
      where = substr($0, 1, RLENGTH)
      rest = substr($0, RLENGTH + 1)
      while (match(rest, /(^|[^A-Za-z0-9_])double[[:space:]]*>*[[:space:]]*[&*]?[[:space:]]*/)) {
        rest = substr(rest, RSTART + RLENGTH)
        # The declared names: up to the end of the declaration, split at
        # commas; a piece counts when it starts with a name standing alone or
        # followed by "=", "{", "[" or "(" (a function).
        decl = rest
        sub(/;.*/, "", decl)
        n = split(decl, piece, ",")
        for (i = 1; i <= n; i++) {
          p = piece[i]
          sub(/^[[:space:]&*]+/, "", p)
          if (!match(p, /^[A-Za-z_][A-Za-z0-9_]*/)) continue
          name = substr(p, 1, RLENGTH)
          after = substr(p, RLENGTH + 1)
          if (i > 1 && after !~ /^[[:space:]]*([={[(]|$|\))/) continue
          if (moneyName(name)) { print where name; found = 1 }
          if (i == 1 && after ~ /^[[:space:]]*\(/) break
        }
      }
    }
    END { exit (found || bad) ? 1 : 0 }')
status=$?
if [ $status -ne 0 ]; then
  echo "money held in a double under lib/features (use DecimalAmount, or list a non-money name with its reason):"
  echo "$hits"
fi
exit $status
