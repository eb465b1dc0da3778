/*
 * Turns one JSON activity entry into an ActivityItem and derives from its type what a list row
 * shows. fromJson checks and fills the fields; the display methods and targetRoute then look the
 * type up in one constant table at every call, so an item stores no wording of its own. A type the
 * table lacks still parses and gets general texts and no target. formatActivityTime stands apart
 * and works on two timestamps alone.
 */
#include "features/home/data/activity_item.h"

#include "platform/json/json_fields.h"

namespace hub::home {
namespace {

struct TypeLook {
  const char* type;
  const char* title;
  const char* description;
  const char* icon;
  const char* routePrefix;  // null: no target
  // Read only after routePrefix proved non-null, so a row without a target can leave this and
  // routeSuffix null too.
  const char* metadataKey;
  const char* routeSuffix;
};

constexpr TypeLook kLooks[] = {
    {"message_sent", "Message Sent", "Sent a message", "chat_bubble", "/chat/", "room_id", ""},
    {"order_placed", "Order Placed", "Placed an order", "shopping_bag", "/marketplace/orders/", "order_id", ""},
    {"farm_log_created", "Farm Log Created", "Created a farm log", "agriculture", "/farms/", "farm_id", "/logs"},
    {"product_created", "Product Created", "Listed a product", "inventory_2", "/marketplace/products/", "product_id",
     ""},
    {"product_sold", "Product Sold", "Made a sale", "paid", nullptr, nullptr, nullptr},
    {"knowledge_shared", "Knowledge Shared", "Shared farming knowledge", "lightbulb", nullptr, nullptr, nullptr},
};
constexpr TypeLook kOther{"", "Activity", "User activity", "history", nullptr, nullptr, nullptr};

// The first match wins. The reference points at a constant with static lifetime, so callers may
// keep it; the default type "unknown" matches no row and ends at kOther.
const TypeLook& lookOf(const std::string& type) {
  for (const auto& look : kLooks)
    if (type == look.type) return look;
  return kOther;
}

// Checks the type and drops the value, because ActivityItem keeps no ids. Missing and null both
// pass.
void checkOptionalInt(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return;
  (void)platform::requiredInt(object, key);
}

}  // namespace

ActivityItem ActivityItem::fromJson(const nlohmann::json& json) {
  const auto& object = platform::requireObject(json, "activity");
  checkOptionalInt(object, "id");
  checkOptionalInt(object, "user_id");
  ActivityItem item;
  // A missing or null type leaves the default "unknown" in place.
  if (auto it = object.find("activity_type"); it != object.end() && !it->is_null())
    item.activityType = platform::requiredText(object, "activity_type");
  if (auto it = object.find("activity_metadata"); it != object.end() && !it->is_null()) {
    if (!it->is_object()) throw platform::JsonFieldError("activity_metadata", "is not an object");
    item.activityMetadata = *it;
  }
  if (auto it = object.find("created_at"); it != object.end() && !it->is_null())
    item.createdAt = platform::requiredDate(object, "created_at");
  else
    item.createdAt = platform::DateTime::now();
  return item;
}

std::string ActivityItem::displayTitle() const { return lookOf(activityType).title; }
std::string ActivityItem::displayDescription() const { return lookOf(activityType).description; }
std::string ActivityItem::icon() const { return lookOf(activityType).icon; }

std::optional<std::string> ActivityItem::targetRoute() const {
  const TypeLook& look = lookOf(activityType);
  if (!look.routePrefix || !activityMetadata) return std::nullopt;
  auto it = activityMetadata->find(look.metadataKey);
  if (it == activityMetadata->end()) return std::nullopt;
  // Server data never chooses the route: only a whole number (or its digits)
  // goes into the path.
  std::string id;
  if (it->is_number_integer()) {
    id = std::to_string(it->get<std::int64_t>());
  } else if (it->is_string()) {
    id = it->get<std::string>();
    // Eighteen digits always fit a signed 64-bit integer, whose largest value has nineteen.
    if (id.empty() || id.size() > 18 || id.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  } else {
    return std::nullopt;
  }
  // A "farm_log_created" entry with farm_id 7 gives "/farms/7/logs".
  return std::string(look.routePrefix) + id + look.routeSuffix;
}

std::string formatActivityTime(const platform::DateTime& createdAt, const platform::DateTime& now) {
  // A createdAt later than now gives a negative or zero count, which the first test turns into
  // "just now". Each later division drops the remainder: 3,599 seconds are 59 minutes, "59m ago",
  // and 3,600 are "1h ago".
  const std::int64_t seconds = (now.microsecondsSinceEpoch() - createdAt.microsecondsSinceEpoch()) / 1'000'000;
  if (seconds < 60) return "just now";
  const std::int64_t minutes = seconds / 60;
  if (minutes < 60) return std::to_string(minutes) + "m ago";
  const std::int64_t hours = minutes / 60;
  if (hours < 24) return std::to_string(hours) + "h ago";
  const std::int64_t days = hours / 24;
  if (days < 7) return std::to_string(days) + "d ago";
  return std::to_string(createdAt.day()) + "/" + std::to_string(createdAt.month()) + "/" +
         std::to_string(createdAt.year());
}

}  // namespace hub::home
