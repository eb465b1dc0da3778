#!/bin/sh
# The money check must name every money double of a planted tree (also the
# second name of a declaration and a function's result), and leave alone
# weights, words that only begin like money ("feed") and allowed names.
dir=$(dirname "$0")
out=$("$dir/check_money_doubles.sh" "$dir/money_violations" "$dir/money_violations/allowed.txt") &&
  { echo "money doubles passed the check"; exit 1; }
for hit in basket.h:8:deliveryFee basket.h:9:unitPrice basket.h:15:basketSubtotal; do
  echo "$out" | grep -q "^lib/features/shop/data/$hit$" || { echo "not reported: $hit"; echo "$out"; exit 1; }
done
for name in weightKg feedKg totalKg feedbackScores discountPercent; do
  if echo "$out" | grep -q ":$name$"; then
    echo "reported a double that holds no money: $name"
    echo "$out"
    exit 1
  fi
done
# An allowed name needs its reason.
reasonless=$(mktemp)
trap 'rm -f "$reasonless"' EXIT
echo "totalKg" >"$reasonless"
"$dir/check_money_doubles.sh" "$dir/money_violations" "$reasonless" | grep -q "totalKg has no reason" ||
  { echo "an allowed name without a reason passed"; exit 1; }
exit 0
