#pragma once
// showLogToListDialog: offers to turn a saved daily log into a draft
// marketplace listing ("List on marketplace?"). It never fails, so a caller
// simply awaits it; it is bound to the calling state's life, so nothing of
// it runs on after that screen has gone.

#include <cstdint>
#include "engine/ui/ui.h"

namespace hub::seller_tools {

// "Skip" closes the dialog. "Create listing" sends a draft listing through
// MarketplaceService with `log_id`, and `name`, `quantity` and
// `price_per_unit` when typed (numbers read as decimals, null when they
// are not); on success it shows "Listing submitted: " and the answer's name
// and puts "/marketplace" in place of the caller's page (a saved form is not
// left behind to be saved twice); a failure shows its text. The answer is
// true when the caller's page has been put aside for the marketplace, so
// the caller does not close itself as well.
engine::Task<bool> showLogToListDialog(engine::StateBase& caller, std::int64_t logId);

}  // namespace hub::seller_tools
