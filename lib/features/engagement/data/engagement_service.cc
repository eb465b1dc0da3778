/*
 * Turns each service call into one HTTP request and checks the shape of those answers that are
 * handed back. Most reads go through getObject or getList, which throw std::runtime_error on JSON
 * of the wrong shape, and most writes go through postOnly or putOnly, which drop the answer.
 * Methods with a rule of their own, such as a null answer that is valid, write the request out
 * themselves. The client pointer api_ is the only state, and no method here changes it, so the
 * calls need no particular order.
 */
#include "features/engagement/data/engagement_service.h"

#include "core/network/api_client_provider.h"
#include "core/network/ordered_json_body.h"

#include <stdexcept>

namespace hub::engagement {

// The parameters are taken by value because a coroutine keeps its own copies across a suspension,
// where a reference to a caller's temporary could dangle.
engine::Task<void> EngagementService::trackEvent(std::string eventName, std::optional<nlohmann::json> metadata,
                                                 std::optional<std::string> platform) {
  nlohmann::json body = nlohmann::json::object();
  body["event_name"] = eventName;
  // This tests whether metadata was given, not what it holds: a given JSON null is still sent as
  // "metadata": null.
  if (metadata) body["metadata"] = *metadata;
  if (platform) body["platform"] = *platform;
  // This reads api_ through the service, which must therefore live until this line runs. From here
  // the local pointer keeps the client alive while the request is under way.
  auto api = api_;
  co_await api->post("/engagement/analytics/track", std::move(body));
}

namespace {

// A list answer: a JSON array of objects, else the whole answer fails.
std::vector<nlohmann::json> listOfObjects(const nlohmann::json& body) {
  // An empty array passes both checks and gives an empty vector, while null or an object throws.
  // One bad entry fails the whole list instead of being skipped.
  if (!body.is_array()) throw std::runtime_error("The answer is not a list");
  for (const auto& item : body) {
    if (!item.is_object()) throw std::runtime_error("The answer holds an entry that is not a record");
  }
  return body.get<std::vector<nlohmann::json>>();
}

}  // namespace

engine::Task<std::vector<nlohmann::json>> EngagementService::getAchievements() {
  auto api = api_;
  auto response = co_await api->get("/engagement/achievements");
  co_return listOfObjects(response.data);
}

// The record is checked before any request is built, so a refused one causes no traffic. The
// exception surfaces through the returned task, since this is a coroutine.
engine::Task<void> EngagementService::createSalesRecord(nlohmann::json record) {
  // The contains test comes first because operator[] on a non-const object would insert a null
  // under a missing key. The type check that follows refuses both the text "12" and the real
  // number 12.0.
  const auto* farmId = record.is_object() && record.contains("farm_id") ? &record["farm_id"] : nullptr;
  // The farm id becomes part of the path: only a whole number may go there.
  if (!farmId || !farmId->is_number_integer()) throw std::invalid_argument("A sales record needs its farm id");
  // The path must be built before the record is moved into the request, because farmId points
  // inside that record. Farm 12 gives "/engagement/farms/12/sales-records".
  const std::string path = "/engagement/farms/" + std::to_string(farmId->get<std::int64_t>()) + "/sales-records";
  auto api = api_;
  auto request = api->post(path, std::move(record));
  co_await request;
}

namespace {

// Shared by the reads that expect a single record. The client and path are held by value in the
// coroutine, so callers may pass temporaries and return the task at once.
engine::Task<nlohmann::json> getObject(std::shared_ptr<ApiClient> api, std::string path) {
  auto request = api->get(std::move(path));
  auto response = co_await request;
  if (!response.data.is_object()) throw std::runtime_error("The answer is not a record");
  // A member of a local is not moved implicitly, so without std::move the whole JSON tree would be
  // copied.
  co_return std::move(response.data);
}

}  // namespace

// Not a coroutine itself: api_ is copied during the call, so the returned task does not need the
// service to stay alive.
engine::Task<nlohmann::json> EngagementService::getSummary() { return getObject(api_, "/users/me/summary"); }

engine::Task<nlohmann::json> EngagementService::getNotificationPreferences() {
  return getObject(api_, "/engagement/notification-preferences");
}

engine::Task<void> EngagementService::updateNotificationPreferences(nlohmann::json changes) {
  auto api = api_;
  auto request = api->patch("/engagement/notification-preferences", std::move(changes));
  co_await request;
}

engine::Task<nlohmann::json> EngagementService::getFarmerToday() { return getObject(api_, "/engagement/today/farmer"); }

engine::Task<nlohmann::json> EngagementService::getCustomerToday() {
  return getObject(api_, "/engagement/today/customer");
}

namespace {

// Common path of the three sell-assist calls, which differ only in the path segment and the body.
// "manual" with product 5 posts to "/sell-assist/manual/5".
engine::Task<nlohmann::json> postSellAssist(std::shared_ptr<ApiClient> api, std::string engine, std::int64_t productId,
                                            nlohmann::ordered_json body) {
  auto request = api->post("/sell-assist/" + engine + "/" + std::to_string(productId), orderedJsonBody(body));
  auto response = co_await request;
  if (!response.data.is_object()) throw std::runtime_error("The sell-assist answer is not a record");
  co_return std::move(response.data);
}

}  // namespace

engine::Task<nlohmann::json> EngagementService::sellAssistManual(std::int64_t productId,
                                                                 std::optional<DecimalAmount> suggestedPrice,
                                                                 std::optional<double> quantity) {
  // Starting from object() matters when both values are absent: the body is then {}, where a
  // default-constructed value would be null.
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  if (suggestedPrice) body["suggested_price"] = suggestedPrice->toJson();
  if (quantity) body["quantity"] = *quantity;
  return postSellAssist(api_, "manual", productId, std::move(body));
}

engine::Task<nlohmann::json> EngagementService::sellAssistSemi(std::int64_t productId,
                                                               std::optional<double> threshold) {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  // A threshold of 0 is still sent, because the test is on presence and not on the value.
  if (threshold) body["auto_accept_threshold"] = *threshold;
  return postSellAssist(api_, "semi-automatic", productId, std::move(body));
}

// The caller's body is passed on as it stands; only the answer is checked.
engine::Task<nlohmann::json> EngagementService::sellAssistAuto(std::int64_t productId, nlohmann::ordered_json body) {
  return postSellAssist(api_, "auto", productId, std::move(body));
}

// The cart arrives wrapped in an object, so getList, which wants a bare array, does not fit here.
engine::Task<std::vector<nlohmann::json>> EngagementService::getSavedCartItems() {
  auto api = api_;
  auto response = co_await api->get("/engagement/cart");
  if (!response.data.is_object()) throw std::runtime_error("The cart answer is not a record");
  // The iterator points into response.data, so the response has to stay untouched until the items
  // are copied out.
  const auto it = response.data.find("items");
  // The end test must come first, as the iterator may not be dereferenced there.
  if (it == response.data.end() || it->is_null()) co_return std::vector<nlohmann::json>{};
  if (!it->is_array()) throw std::runtime_error("The saved cart is not a list");
  // Unlike listOfObjects, this does not test the entries, so they may be of any JSON type.
  co_return it->get<std::vector<nlohmann::json>>();
}

engine::Task<void> EngagementService::saveCart(std::vector<nlohmann::ordered_json> items) {
  // The explicit array makes an empty cart go out as [] and not as null.
  nlohmann::ordered_json body = nlohmann::ordered_json::array();
  for (auto& item : items) body.push_back(std::move(item));
  auto api = api_;
  co_await api->put("/engagement/cart", orderedJsonBody(body));
}

engine::Task<void> EngagementService::addFavorite(std::optional<std::int64_t> farmerId,
                                                  std::optional<std::int64_t> productId) {
  // With neither id given the body is an empty object, and the request is still sent.
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  if (farmerId) body["farmer_id"] = *farmerId;
  if (productId) body["product_id"] = *productId;
  auto api = api_;
  co_await api->post("/engagement/favorites", orderedJsonBody(body));
}

engine::Task<void> EngagementService::createPriceAlert(std::int64_t productId) {
  // nlohmann reads a braced list of pairs that each start with a string as an object, not as an
  // array of arrays.
  nlohmann::ordered_json body = {{"product_id", productId}, {"alert_type", "restock"}};
  auto api = api_;
  co_await api->post("/engagement/price-alerts", orderedJsonBody(body));
}

namespace {

// Order 42 with the tail "rating" gives "/engagement/orders/42/rating".
std::string orderPath(std::int64_t orderId, const char* tail) {
  return "/engagement/orders/" + std::to_string(orderId) + "/" + tail;
}

}  // namespace

// This does not use getObject because a null answer is a valid result here, and getObject would
// throw on it.
engine::Task<std::optional<nlohmann::json>> EngagementService::getOrderRating(std::int64_t orderId) {
  auto api = api_;
  auto request = api->get(orderPath(orderId, "rating"));
  auto response = co_await request;
  // Null has to be handled before the object check, which would otherwise refuse it.
  if (response.data.is_null()) co_return std::nullopt;
  if (!response.data.is_object()) throw std::runtime_error("The rating answer is not a record");
  co_return std::move(response.data);
}

engine::Task<nlohmann::json> EngagementService::getOrderContext(std::int64_t orderId) {
  return getObject(api_, orderPath(orderId, "context"));
}

engine::Task<void> EngagementService::rateOrder(std::int64_t orderId, int quality, int delivery, int communication) {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["quality_score"] = quality;
  body["delivery_score"] = delivery;
  body["communication_score"] = communication;
  auto api = api_;
  co_await api->post(orderPath(orderId, "rate"), orderedJsonBody(body));
}

// The request carries no body; the order id in the path is all that is sent.
engine::Task<nlohmann::json> EngagementService::reorderFromOrder(std::int64_t orderId) {
  auto api = api_;
  auto request = api->post(orderPath(orderId, "reorder"));
  auto response = co_await request;
  if (!response.data.is_object()) throw std::runtime_error("The reorder answer is not a record");
  co_return std::move(response.data);
}

namespace {

// "<collection>/<id>" and "<collection>/<id>/<action>", from an integer id only.
std::string itemPath(const char* collection, std::int64_t id) {
  return std::string(collection) + "/" + std::to_string(id);
}
// Builds on the overload above: "/engagement/challenges", 7 and "join" give
// "/engagement/challenges/7/join".
std::string itemPath(const char* collection, std::int64_t id, const char* action) {
  return itemPath(collection, id) + "/" + action;
}

// Counterpart of getObject for bare arrays; listOfObjects does the checking, so one entry that is
// not an object fails the call.
engine::Task<std::vector<nlohmann::json>> getList(std::shared_ptr<ApiClient> api, std::string path,
                                                  QueryParameters query = {}) {
  auto request = api->get(std::move(path), std::move(query));
  auto response = co_await request;
  co_return listOfObjects(response.data);
}

// A POST whose answer is not read; no body when `body` is none.
engine::Task<void> postOnly(std::shared_ptr<ApiClient> api, std::string path,
                            std::optional<nlohmann::ordered_json> body = std::nullopt) {
  // Without a body the shorter post overload is used, which is not the same as passing an empty
  // object or null.
  auto request = body ? api->post(std::move(path), orderedJsonBody(*body)) : api->post(std::move(path));
  co_await request;
}

// The answer is awaited but not looked at, so a failure shows only as an exception from the
// client.
engine::Task<void> putOnly(std::shared_ptr<ApiClient> api, std::string path, nlohmann::ordered_json body) {
  auto request = api->put(std::move(path), orderedJsonBody(body));
  co_await request;
}

}  // namespace

engine::Task<nlohmann::json> EngagementService::getQuickLogTemplate(std::int64_t farmId) {
  return getObject(api_, itemPath("/engagement/quick-log", farmId));
}

engine::Task<nlohmann::json> EngagementService::getBriefing(std::int64_t farmId) {
  return getObject(api_, itemPath("/engagement/briefing", farmId));
}

engine::Task<nlohmann::json> EngagementService::getLogReminderPrefs() {
  return getObject(api_, "/engagement/log-reminders");
}

engine::Task<void> EngagementService::updateLogReminderPrefs(nlohmann::ordered_json record) {
  return putOnly(api_, "/engagement/log-reminders", std::move(record));
}

engine::Task<void> EngagementService::smsLogOptIn(std::string phoneNumber, bool enabled) {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["phone_number"] = std::move(phoneNumber);
  body["enabled"] = enabled;
  return postOnly(api_, "/engagement/sms-log-opt-in", std::move(body));
}

// The record is put whole, so pass a complete one; for single keys use
// updateNotificationPreferences.
engine::Task<void> EngagementService::updateNotificationPrefs(nlohmann::ordered_json record) {
  return putOnly(api_, "/engagement/notification-preferences", std::move(record));
}

// Written out because getObject can only send a GET, while postOnly would drop the reward.
engine::Task<nlohmann::json> EngagementService::dailySpin() {
  auto api = api_;
  auto request = api->post("/engagement/daily-spin");
  auto response = co_await request;
  if (!response.data.is_object()) throw std::runtime_error("The spin answer is not a record");
  co_return std::move(response.data);
}

engine::Task<std::vector<nlohmann::json>> EngagementService::getChallenges() {
  return getList(api_, "/engagement/challenges");
}

engine::Task<void> EngagementService::joinChallenge(std::int64_t challengeId) {
  return postOnly(api_, itemPath("/engagement/challenges", challengeId, "join"));
}

engine::Task<std::vector<nlohmann::json>> EngagementService::getGroupBuys() {
  return getList(api_, "/engagement/group-buys");
}

engine::Task<void> EngagementService::joinGroupBuy(std::int64_t groupBuyId, double quantity) {
  // A quantity of 2.5 gives {"quantity": 2.5}; the outer braces make the object and the inner ones
  // its single pair.
  nlohmann::ordered_json body = {{"quantity", quantity}};
  return postOnly(api_, itemPath("/engagement/group-buys", groupBuyId, "join"), std::move(body));
}

engine::Task<void> EngagementService::createGroupBuy(nlohmann::ordered_json groupBuy) {
  return postOnly(api_, "/engagement/group-buys", std::move(groupBuy));
}

engine::Task<std::vector<nlohmann::json>> EngagementService::getPostsFeed() {
  return getList(api_, "/engagement/posts");
}

// Also the sending step of publishPost, which passes its post here as JSON.
engine::Task<void> EngagementService::createPost(nlohmann::ordered_json post) {
  return postOnly(api_, "/engagement/posts", std::move(post));
}

engine::Task<std::vector<nlohmann::json>> EngagementService::getFavorites() {
  return getList(api_, "/engagement/favorites");
}

engine::Task<void> EngagementService::removeFavorite(std::int64_t favoriteId) {
  auto api = api_;
  auto request = api->del(itemPath("/engagement/favorites", favoriteId));
  co_await request;
}

engine::Task<nlohmann::json> EngagementService::getSavingsSummary() { return getObject(api_, "/engagement/savings"); }

engine::Task<nlohmann::json> EngagementService::getDeliveryPlanner() {
  return getObject(api_, "/engagement/delivery-planner");
}

engine::Task<nlohmann::json> EngagementService::getStorefront(std::int64_t farmerId) {
  return getObject(api_, itemPath("/engagement/storefront", farmerId));
}

engine::Task<std::vector<nlohmann::json>> EngagementService::getStandingOrders(bool asFarmer) {
  // The flag is sent in both cases, as the text "true" or "false", so false is not expressed by
  // leaving it out.
  return getList(api_, "/engagement/standing-orders", {{"as_farmer", asFarmer ? "true" : "false"}});
}

engine::Task<void> EngagementService::createStandingOrder(nlohmann::ordered_json standingOrder) {
  return postOnly(api_, "/engagement/standing-orders", std::move(standingOrder));
}

engine::Task<void> EngagementService::pauseStandingOrder(std::int64_t standingOrderId) {
  return postOnly(api_, itemPath("/engagement/standing-orders", standingOrderId, "pause"));
}

engine::Task<void> EngagementService::cancelStandingOrder(std::int64_t standingOrderId) {
  return postOnly(api_, itemPath("/engagement/standing-orders", standingOrderId, "cancel"));
}

// Builds the instance behind engagementServiceProvider around the client that apiClientProvider
// holds.
std::shared_ptr<EngagementService> createEngagementService(platform::Ref ref) {
  return std::make_shared<EngagementService>(ref.watch(apiClientProvider));
}

}  // namespace hub::engagement
