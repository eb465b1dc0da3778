#include "features/bills_expenses/presentation/providers/bills_providers.h"

#include "platform/json/json_values.h"

namespace hub::bills_expenses {

using accounting::Json;
using accounting::JsonList;

engine::Task<JsonList> fetchBills(platform::Ref ref) {
  auto service = ref.read(accounting::accountingServiceProvider);
  co_return co_await service->getBills();
}

engine::Task<Json> fetchBill(platform::Ref ref, std::int64_t id) {
  auto service = ref.read(accounting::accountingServiceProvider);
  co_return co_await service->getBill(id);
}

std::string billTitle(const Json& bill) {
  if (auto number = platform::stringAt(bill, "bill_number")) return *number;
  const Json* id = platform::member(bill, "id");
  return "Bill #" + (id ? platform::textAsReceived(*id) : std::string());
}

bool billIsPaid(const Json& bill) { return platform::stringAt(bill, "status").value_or("") == "paid"; }

}  // namespace hub::bills_expenses
