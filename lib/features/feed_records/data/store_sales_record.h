#pragma once
// Stores one sales record (a sale or a free note) through the engagement
// service and tells the form how it went.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "features/engagement/data/engagement_service.h"
#include "features/feed_records/data/sales_record_values.h"

namespace hub::feed_records {

// None when the record was stored; otherwise "Error: " and the failure's text.
engine::Task<std::optional<std::string>> storeSalesRecord(std::shared_ptr<engagement::EngagementService> service,
                                                          nlohmann::json record);
// The same for the sale typed (saleRecordBody) and for a free note (otherRecordBody).
engine::Task<std::optional<std::string>> storeSale(std::shared_ptr<engagement::EngagementService> service,
                                                   std::int64_t farmId, platform::DateTime today, SaleEntry sale);
engine::Task<std::optional<std::string>> storeOtherRecord(std::shared_ptr<engagement::EngagementService> service,
                                                          std::int64_t farmId, platform::DateTime today,
                                                          std::string notes);

}  // namespace hub::feed_records
