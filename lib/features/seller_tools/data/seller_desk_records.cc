/*
 * Asks the marketplace service for the seller's inbox or unsettled orders and turns each JSON
 * entry into a record with defaults filled in. Both requests share one path: await the answer,
 * then hand it to readAll, which calls the record type's own fromJson. The order of the answer is
 * kept.
 */
#include "features/seller_tools/data/seller_desk_records.h"

#include "features/marketplace/data/marketplace_seller_service.h"
#include "platform/json/json_values.h"

namespace hub::seller_tools {

using nlohmann::json;

namespace {

std::string sentText(const json& entry, const char* key) { return platform::stringAt(entry, key).value_or(""); }

// None covers a missing key, null and a number sent as text, so callers must be ready for an
// amount that is not there.
std::optional<DecimalAmount> number(const json& entry, const char* key) {
  const json* value = platform::member(entry, key);
  return value && value->is_number() ? DecimalAmount::fromJson(*value) : std::nullopt;
}

template <typename Record>
std::vector<Record> readAll(const std::vector<json>& answer) {
  std::vector<Record> records;
  records.reserve(answer.size());
  for (const auto& entry : answer) records.push_back(Record::fromJson(entry));
  return records;
}

}  // namespace

SellerInboxEntry SellerInboxEntry::fromJson(const json& entry) {
  SellerInboxEntry e;
  const auto type = platform::stringAt(entry, "type");
  // A missing type equals neither text, so both flags stay false, as they do for an unknown type;
  // they are never both true.
  e.chat = type == std::optional<std::string>("chat");
  e.order = type == std::optional<std::string>("order");
  e.roomId = platform::intAt(entry, "room_id");
  e.orderId = platform::intAt(entry, "order_id");
  e.title = sentText(entry, "title");
  e.subtitle = sentText(entry, "subtitle");
  return e;
}

UnsettledOrder UnsettledOrder::fromJson(const json& order) {
  UnsettledOrder o;
  o.id = platform::intAt(order, "id");
  o.orderNumber = platform::stringAt(order, "order_number");
  o.idText = sentText(order, "id");
  o.totalText = sentText(order, "total_amount");
  o.status = sentText(order, "status");
  o.buyerName = platform::stringAt(order, "buyer_name").value_or("Buyer");
  o.totalAmount = number(order, "total_amount");
  // An unreadable paid amount counts as zero, while an unreadable total stays none, so an unknown
  // total can be told from a total of 0.
  o.amountPaid = number(order, "amount_paid").value_or(DecimalAmount());
  return o;
}

// The service is taken by value, so the coroutine holds a share of it until the answer has
// arrived.
engine::Task<std::vector<SellerInboxEntry>> sellerInbox(
    std::shared_ptr<marketplace::MarketplaceSellerService> service) {
  auto asking = service->getInbox();
  const auto answer = co_await asking;
  co_return readAll<SellerInboxEntry>(answer);
}

engine::Task<std::vector<UnsettledOrder>> unsettledOrders(
    std::shared_ptr<marketplace::MarketplaceSellerService> service) {
  auto asking = service->getUnsettledOrders();
  const auto answer = co_await asking;
  co_return readAll<UnsettledOrder>(answer);
}

}  // namespace hub::seller_tools
