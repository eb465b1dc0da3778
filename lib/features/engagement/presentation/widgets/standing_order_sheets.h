#pragma once
// The standing orders page's sheets. The detail sheet pauses or cancels one
// order (a cancel is asked first); the create sheet checks what was typed and
// posts it. Each runs its request itself (its button busy, the sheet not
// dismissable meanwhile), closes with true once it succeeded, and stays open
// with its values, saying the failure, when it did not.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/ui/ui.h"
#include "features/engagement/data/standing_order.h"

namespace hub::engagement {

// None when the request succeeded; else the text to show ("Error: …").
using StandingOrderOutcome = engine::Task<std::optional<std::string>>;
using StandingOrderRequest = std::function<StandingOrderOutcome()>;

struct StandingOrderActions {
  StandingOrderRequest pause;   // empty: no "Pause"
  StandingOrderRequest cancel;  // empty: no "Cancel subscription"
};
engine::Task<std::optional<bool>> showStandingOrderSheet(engine::BuildContext& context, StandingOrder order,
                                                         StandingOrderActions actions);

// The create sheet: "Farmer ID" only when `askFarmerId` (the customer view);
// `place` gets the order with the farmer id typed (0 when not asked).
using PlaceStandingOrder = std::function<StandingOrderOutcome(NewStandingOrder order)>;
engine::Task<std::optional<bool>> showNewStandingOrderSheet(engine::BuildContext& context, bool askFarmerId,
                                                            PlaceStandingOrder place);

}  // namespace hub::engagement
