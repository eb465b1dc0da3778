/*
 * Reads an amount cell, removing commas only once groupedThousands has accepted the part before
 * the decimal point. Thus "12,50" is refused instead of being read as 1250.
 */
#include "features/accounting/domain/imported_amount.h"

#include <string>

namespace hub::accounting {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "1,500" or "-12,500.00": one to three digits, then groups of a comma and
// three digits, before any decimal point.
bool groupedThousands(std::string_view whole) {
  if (!whole.empty() && (whole.front() == '-' || whole.front() == '+')) whole.remove_prefix(1);
  const std::size_t first = whole.find(',');
  if (first == std::string_view::npos || first == 0 || first > 3) return false;
  for (std::size_t i = 0; i < first; ++i)
    if (!isDigit(whole[i])) return false;
  std::size_t at = first;
  while (at < whole.size()) {
    // For "-12,500" the sign is gone, the comma is at 2 and the group ends at 6, the length. For
    // "1,50" the group would end at 5, past the length of 4.
    if (whole[at] != ',' || at + 4 > whole.size()) return false;
    for (std::size_t i = at + 1; i < at + 4; ++i)
      if (!isDigit(whole[i])) return false;
    at += 4;
  }
  return true;
}

}  // namespace

std::optional<DecimalAmount> importedAmount(std::string_view cell) {
  if (cell.find(',') == std::string_view::npos) return DecimalAmount::parse(cell);
  // Without a point, find gives npos and substr takes the whole cell.
  const std::string_view whole = cell.substr(0, cell.find('.'));
  if (!groupedThousands(whole)) return std::nullopt;
  std::string plain;
  for (char c : cell)
    if (c != ',') plain += c;
  return DecimalAmount::parse(plain);
}

}  // namespace hub::accounting
