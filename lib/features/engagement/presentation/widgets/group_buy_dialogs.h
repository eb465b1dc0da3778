#pragma once
// The dialogs of the group buys page. Each runs its request itself (its
// button is busy meanwhile and the dialog cannot be dismissed), closes with
// true once it succeeded, and stays open with what was typed when the typed
// values are refused or the request fails.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::engagement {

// None when the request succeeded; else the text to show ("Error: …").
using GroupBuyOutcome = engine::Task<std::optional<std::string>>;

// "Join group buy": the quantity to add, a number above 0.
using JoinGroupBuyAction = std::function<GroupBuyOutcome(double quantity)>;
engine::Task<std::optional<bool>> showJoinGroupBuyDialog(engine::BuildContext& context, JoinGroupBuyAction join);

// What the farmer typed into "Create group buy", checked.
struct GroupBuyDraft {
  std::string title;  // trimmed, not empty
  std::optional<std::int64_t> productId;
  double targetQuantity = 0;  // above 0
  std::string unit;           // trimmed
};
using CreateGroupBuyAction = std::function<GroupBuyOutcome(GroupBuyDraft draft)>;
engine::Task<std::optional<bool>> showCreateGroupBuyDialog(engine::BuildContext& context, CreateGroupBuyAction create);

}  // namespace hub::engagement
