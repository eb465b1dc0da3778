/*
 * Sends a sales record through the service and turns the outcome into a value: nullopt on success,
 * or a message to show when the call throws.
 */
#include "features/farmer/data/records/store_sales_record.h"

#include "features/farmer/data/record_field_values.h"

namespace hub::farmer {

engine::Task<std::optional<std::string>> storeSalesRecord(std::shared_ptr<engagement::EngagementService> service,
                                                          nlohmann::json record) {
  try {
    auto sending = service->createSalesRecord(std::move(record));
    co_await sending;
  } catch (...) {
    co_return recordErrorMessage(std::current_exception());
  }
  co_return std::nullopt;
}

}  // namespace hub::farmer
