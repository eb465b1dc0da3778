#pragma once
// Money members of records decoded from server JSON, read exactly
// (DecimalAmount::fromJson). Like platform's field readers: the required one
// throws platform::JsonFieldError naming the key for a missing member or one
// that is not a number; the lenient ones give none (or the fallback) for a
// missing, null or unreadable member. Every reader refuses an amount beyond
// DecimalAmount's range with JsonFieldError ("is out of range"): the answer
// is bad, and a page shows it as its error rather than failing in a build.

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"

namespace hub {

DecimalAmount requiredAmount(const nlohmann::json& object, std::string_view key);
std::optional<DecimalAmount> optionalAmount(const nlohmann::json& object, std::string_view key);
DecimalAmount amountOr(const nlohmann::json& object, std::string_view key, DecimalAmount fallback = {});

}  // namespace hub
