/*
 * Reads farms, pickup locations and products into the records the listing forms use, and sends new
 * pickup locations. The coroutines at the end await a marketplace service and hand its JSON to the
 * fromJson readers, while the plain functions between them choose a default farm and filter
 * locations without any request. Exceptions from the services are not caught here, so they reach
 * whoever awaits the task.
 */
#include "features/seller_tools/data/listing_farm.h"

#include "core/utils/text.h"
#include "features/marketplace/data/marketplace_seller_service.h"
#include "features/marketplace/data/product_listing_service.h"
#include "platform/json/json_values.h"

namespace hub::seller_tools {

using nlohmann::json;

namespace {

// None covers both an absent member and one that does not read as text, so callers need no
// separate check.
std::optional<std::string> textMember(const json& record, const char* key) {
  const json* value = platform::member(record, key);
  return value ? platform::asString(*value) : std::nullopt;
}

// Same two cases as textMember, for integers.
std::optional<std::int64_t> idMember(const json& record, const char* key) {
  const json* value = platform::member(record, key);
  return value ? platform::asInt(*value) : std::nullopt;
}

}  // namespace

// An empty text counts as missing, so a tile is not left blank.
std::string pickupText(const std::optional<std::string>& text, const std::string& fallback) {
  return text && !text->empty() ? *text : fallback;
}

ListingFarm ListingFarm::fromJson(const json& farm) {
  return {.id = idMember(farm, "id"), .name = textMember(farm, "name"), .location = textMember(farm, "location")};
}

PickupLocation PickupLocation::fromJson(const json& location) {
  const json* active = platform::member(location, "is_active");
  // Only the JSON value false switches a location off. A missing or null `is_active`, or the text
  // "false", leaves it active.
  return {.id = idMember(location, "id"),
          .active = !(active && *active == false),
          .label = textMember(location, "label"),
          .address = textMember(location, "address")};
}

// Trims before checking, so a label of only spaces is refused like an empty one. Instructions may
// end up empty without refusing the draft.
std::optional<PickupLocationDraft> PickupLocationDraft::of(const std::string& label, const std::string& address,
                                                           const std::string& instructions) {
  PickupLocationDraft d{.label = trim(label), .address = trim(address), .instructions = trim(instructions)};
  if (d.label.empty() || d.address.empty()) return std::nullopt;
  return d;
}

json PickupLocationDraft::toJson() const {
  json body = {{"label", label}, {"address", address}};
  // Blank instructions are left out of the body instead of being sent as an empty text.
  if (!instructions.empty()) body["instructions"] = instructions;
  return body;
}

ListingEdit ListingEdit::fromJson(const json& product) {
  return {.text = marketplace::listingTextOf(product),
          .farmId = idMember(product, "farm_id"),
          .pickupLocationIds = marketplace::pickupLocationIdsOf(product)};
}

// Returns a pointer into `farms`, valid only while that vector lives unchanged. A chosen id that
// is not in the list falls back to the single-farm rule: with farms 3 and 5, choosing 9 gives
// null, but with farm 3 alone it gives farm 3.
const ListingFarm* farmForDefault(const std::vector<ListingFarm>& farms, std::optional<std::int64_t> chosen) {
  if (farms.empty()) return nullptr;
  if (chosen)
    for (const auto& farm : farms)
      if (farm.id == chosen) return &farm;
  return farms.size() == 1 ? &farms.front() : nullptr;
}

// Returns copies in the original order.
std::vector<PickupLocation> activePickupLocations(const std::vector<PickupLocation>& locations) {
  std::vector<PickupLocation> kept;
  for (const auto& l : locations)
    if (l.active) kept.push_back(l);
  return kept;
}

// The service is taken by value, here and in the functions below, so the coroutine keeps it alive
// while it is suspended.
engine::Task<std::vector<ListingFarm>> listingFarms(std::shared_ptr<marketplace::ProductListingService> service,
                                                    bool administrator) {
  auto listing = service->listFarms(administrator);
  const auto farms = co_await listing;
  std::vector<ListingFarm> read;
  read.reserve(farms.size());
  for (const auto& farm : farms) read.push_back(ListingFarm::fromJson(farm));
  co_return read;
}

engine::Task<ListingEdit> editableListing(std::shared_ptr<marketplace::ProductListingService> service,
                                          std::int64_t productId) {
  auto getting = service->getProduct(productId);
  const auto product = co_await getting;
  co_return ListingEdit::fromJson(product);
}

engine::Task<std::vector<PickupLocation>> pickupLocations(
    std::shared_ptr<marketplace::MarketplaceSellerService> service) {
  auto listing = service->listPickupLocations();
  const auto locations = co_await listing;
  std::vector<PickupLocation> read;
  read.reserve(locations.size());
  // Entries that are not objects are skipped, so the result can be shorter than the answer.
  for (const auto& location : locations)
    if (location.is_object()) read.push_back(PickupLocation::fromJson(location));
  co_return read;
}

// Owns the draft, so the form may go away while the request runs. Finishing without an exception
// is the only sign of success.
engine::Task<void> createPickupLocation(std::shared_ptr<marketplace::MarketplaceSellerService> service,
                                        PickupLocationDraft draft) {
  auto creating = service->createPickupLocation(draft.toJson());
  co_await creating;
}

}  // namespace hub::seller_tools
