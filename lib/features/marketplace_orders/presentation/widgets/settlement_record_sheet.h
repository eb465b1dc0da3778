#pragma once
// The seller's record of one payment received off the platform for one
// order, in full or in part, as a bottom sheet: method, reference, notes and
// a receipt link (typed or uploaded from a picked image).

#include <cstdint>
#include <optional>
#include <string>

#include "core/utils/decimal_amount.h"
#include "engine/async/task.h"
#include "engine/ui/build_context.h"

namespace hub::marketplace_orders {

// True when a payment was saved, false on "Cancel", none when the sheet was
// dismissed otherwise (callers treat that like "Cancel"). `total` none and
// `alreadyPaid` 0 when the order has none.
engine::Task<std::optional<bool>> showSettlementRecordSheet(engine::BuildContext& context, std::int64_t orderId,
                                                            std::optional<std::string> orderNumber,
                                                            std::optional<DecimalAmount> total,
                                                            DecimalAmount alreadyPaid);

}  // namespace hub::marketplace_orders
