/*
 * Rounds the amount to two places or none, drops the sign of a zero and appends the currency.
 */
#include "features/admin/domain/admin_money.h"

namespace hub::admin {

std::string formatAdminMoney(const DecimalAmount& amount, bool includeDecimals) {
  std::string text = amount.fixed(includeDecimals ? 2 : 0);
  // "-0.00" becomes "0.00", while "-0.01" keeps its minus because the 1 is found.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text + " MWK";
}

}  // namespace hub::admin
