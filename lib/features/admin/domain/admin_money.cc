#include "features/admin/domain/admin_money.h"

#include <cmath>

namespace hub::admin {

std::string formatAdminMoney(const DecimalAmount& amount, bool includeDecimals) {
  std::string text = amount.fixed(includeDecimals ? 2 : 0);
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text + " MWK";
}

std::string formatAdminMoney(double amount, bool includeDecimals) {
  // The shortest text of the number (what the server sent), not its binary value.
  const auto exact = std::isfinite(amount) ? DecimalAmount::fromJson(nlohmann::json(amount)) : std::nullopt;
  return formatAdminMoney(exact.value_or(DecimalAmount()), includeDecimals);
}

}  // namespace hub::admin
