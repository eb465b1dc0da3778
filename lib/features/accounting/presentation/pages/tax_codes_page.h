#pragma once
// "/accounting/tax-codes": the rates invoice lines can carry, and adding one.

#include <optional>
#include <string>

#include "core/utils/decimal_amount.h"
#include "engine/ui/component.h"

namespace hub::accounting {

class TaxCodesPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

inline constexpr const char* kTaxRateError = "Enter the rate as a number, for example 16.5";

// The typed rate: empty is 0; none for text that is not a number ("16,5").
std::optional<DecimalAmount> taxRateOf(const std::string& typed);

}  // namespace hub::accounting
