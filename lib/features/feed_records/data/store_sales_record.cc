/*
 * Sends a sale or a free note to the engagement service and turns a failure into text for the
 * form. Both entry points build their body, then wait on storeSalesRecord, the one place that
 * catches.
 */
#include "features/feed_records/data/store_sales_record.h"

#include "features/farm_records/data/record_field_values.h"

namespace hub::feed_records {

using farm_records::recordErrorMessage;

engine::Task<std::optional<std::string>> storeSalesRecord(std::shared_ptr<engagement::EngagementService> service,
                                                          nlohmann::json record) {
  try {
    auto sending = service->createSalesRecord(std::move(record));
    co_await sending;
  } catch (...) {
    // std::current_exception is only meaningful inside the handler, so the message is made here.
    co_return recordErrorMessage(std::current_exception());
  }
  co_return std::nullopt;
}

engine::Task<std::optional<std::string>> storeSale(std::shared_ptr<engagement::EngagementService> service,
                                                   std::int64_t farmId, platform::DateTime today, SaleEntry sale) {
  // The body is built outside that try: a quantity or amount it refuses leaves as
  // std::invalid_argument, not as a returned text, so check the sale first.
  auto storing = storeSalesRecord(std::move(service), saleRecordBody(farmId, today, sale));
  co_return co_await storing;
}

engine::Task<std::optional<std::string>> storeOtherRecord(std::shared_ptr<engagement::EngagementService> service,
                                                          std::int64_t farmId, platform::DateTime today,
                                                          std::string notes) {
  auto storing = storeSalesRecord(std::move(service), otherRecordBody(farmId, today, notes));
  co_return co_await storing;
}

}  // namespace hub::feed_records
