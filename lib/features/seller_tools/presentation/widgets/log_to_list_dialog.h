#pragma once
// showLogToListDialog: offers to turn a saved daily log into a draft
// marketplace listing ("List on marketplace?"). It never fails, so a caller
// simply awaits it; it is bound to the calling state's life, so nothing of
// it runs on after that screen has gone.

#include <cstdint>
#include <functional>

#include "engine/ui/ui.h"

namespace hub::seller_tools {

// "Skip" closes the dialog. "Create listing" sends a draft listing through
// MarketplaceService with `log_id`, and `name`, `quantity` and
// `price_per_unit` when typed (numbers read as decimals; a typed number
// that cannot be read is refused under its field and nothing is sent); on
// success it shows "Listing submitted: " and the answer's name, calls
// `leaveCaller` (a saved form closes itself, so it is not left behind to be
// saved twice) and pushes "/marketplace"; a failure shows its text. The
// answer is true when the marketplace was opened (the caller has left).
engine::Task<bool> showLogToListDialog(engine::StateBase& caller, std::int64_t logId,
                                       std::function<void()> leaveCaller = {});

}  // namespace hub::seller_tools
