#pragma once
// Stores one sales record (a sale or a free note) through the engagement
// service and tells the form how it went.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "features/engagement/data/engagement_service.h"

namespace hub::feed_records {

// None when the record was stored; otherwise "Error: " and the failure's text.
engine::Task<std::optional<std::string>> storeSalesRecord(std::shared_ptr<engagement::EngagementService> service,
                                                          nlohmann::json record);

}  // namespace hub::feed_records
