#pragma once
// EngagementService: the engagement endpoints. It hands back the decoded
// answers and catches nothing; screens decide what a failure shows.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "core/utils/decimal_amount.h"
#include "features/engagement/data/farm_post.h"
#include "features/engagement/data/group_buy.h"
#include "features/engagement/data/standing_order.h"
#include "platform/state/provider.h"

namespace hub::engagement {

class EngagementService {
 public:
  explicit EngagementService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // POST "/engagement/analytics/track" {"event_name", "metadata"?, "platform"?};
  // raises the client's error.
  engine::Task<void> trackEvent(std::string eventName, std::optional<nlohmann::json> metadata = std::nullopt,
                                std::optional<std::string> platform = std::nullopt);

  // GET "/engagement/achievements": a list of objects; any other answer raises.
  engine::Task<std::vector<nlohmann::json>> getAchievements();

  // POST "/engagement/farms/<record's farm_id>/sales-records" with the whole
  // record; a record without an integer "farm_id" raises before sending.
  engine::Task<void> createSalesRecord(nlohmann::json record);

  // GET "/users/me/summary", "/engagement/today/farmer" and
  // "/engagement/today/customer": the answer object; any other answer raises.
  engine::Task<nlohmann::json> getSummary();
  engine::Task<nlohmann::json> getFarmerToday();
  engine::Task<nlohmann::json> getCustomerToday();

  // The sell-assist engine of one listing: POST "/sell-assist/manual/<id>"
  // with `suggested_price` and `quantity` each only when given,
  // "/sell-assist/semi-automatic/<id>" with `auto_accept_threshold` only when
  // given, "/sell-assist/auto/<id>" with `body`. The answer object; any other
  // answer raises.
  engine::Task<nlohmann::json> sellAssistManual(std::int64_t productId, std::optional<DecimalAmount> suggestedPrice,
                                                std::optional<double> quantity);
  engine::Task<nlohmann::json> sellAssistSemi(std::int64_t productId, std::optional<double> threshold);
  engine::Task<nlohmann::json> sellAssistAuto(std::int64_t productId, nlohmann::ordered_json body);

  // GET "/engagement/cart": the answer's "items", each element copied (an
  // empty list when the key is missing or null); an answer that is no object,
  // or "items" that is no list, raises.
  engine::Task<std::vector<nlohmann::json>> getSavedCartItems();
  // PUT "/engagement/cart" with the lines as a bare array, each line's keys in
  // the order given; the answer is not read.
  engine::Task<void> saveCart(std::vector<nlohmann::ordered_json> items);

  // GET "/engagement/notification-preferences": the user's preference
  // record; any other answer raises.
  engine::Task<nlohmann::json> getNotificationPreferences();
  // PATCH "/engagement/notification-preferences" with the changed keys only;
  // the answer is not read.
  engine::Task<void> updateNotificationPreferences(nlohmann::json changes);

  // POST "/engagement/favorites" {farmer_id, product_id}, each only when given.
  engine::Task<void> addFavorite(std::optional<std::int64_t> farmerId, std::optional<std::int64_t> productId);
  // POST "/engagement/price-alerts" {product_id, alert_type: "restock"}.
  engine::Task<void> createPriceAlert(std::int64_t productId);

  // One marketplace order: GET "/engagement/orders/<id>/rating" (the buyer's
  // scores, none when the answer is JSON null), GET ".../context" (the answer
  // object), POST ".../rate" with the three scores, POST ".../reorder" (the
  // answer object, whose "items" are the order's lines as cart lines).
  engine::Task<std::optional<nlohmann::json>> getOrderRating(std::int64_t orderId);
  engine::Task<nlohmann::json> getOrderContext(std::int64_t orderId);
  engine::Task<void> rateOrder(std::int64_t orderId, int quality, int delivery, int communication);
  engine::Task<nlohmann::json> reorderFromOrder(std::int64_t orderId);

  // A farm's day: GET "/engagement/quick-log/<farm>" (the template the quick
  // log pre-fills) and GET "/engagement/briefing/<farm>". The answer object;
  // any other answer raises.
  engine::Task<nlohmann::json> getQuickLogTemplate(std::int64_t farmId);
  engine::Task<nlohmann::json> getBriefing(std::int64_t farmId);

  // GET / PUT "/engagement/log-reminders": the reminder record, put whole.
  engine::Task<nlohmann::json> getLogReminderPrefs();
  engine::Task<void> updateLogReminderPrefs(nlohmann::ordered_json record);
  // POST "/engagement/sms-log-opt-in" {phone_number, enabled}.
  engine::Task<void> smsLogOptIn(std::string phoneNumber, bool enabled);
  // PUT "/engagement/notification-preferences" with the whole record (the
  // PATCH above sends the changed keys only).
  engine::Task<void> updateNotificationPrefs(nlohmann::ordered_json record);

  // POST "/engagement/daily-spin" (no body): the reward object.
  engine::Task<nlohmann::json> dailySpin();
  // GET "/engagement/challenges": a list of objects; POST
  // "/engagement/challenges/<id>/join" (no body).
  engine::Task<std::vector<nlohmann::json>> getChallenges();
  engine::Task<void> joinChallenge(std::int64_t challengeId);

  // GET "/engagement/group-buys": a list of objects; POST
  // "/engagement/group-buys/<id>/join" {quantity}; POST "/engagement/group-buys"
  // with the caller's record, its keys in the caller's order.
  engine::Task<std::vector<nlohmann::json>> getGroupBuys();
  engine::Task<void> joinGroupBuy(std::int64_t groupBuyId, double quantity);
  engine::Task<void> createGroupBuy(nlohmann::ordered_json groupBuy);
  // A farmer's new group buy, posted once (offline::createOnce): after a lost
  // answer the open group buys are looked up for it before it goes again;
  // `checking` is called when that lookup starts.
  engine::Task<void> startGroupBuy(const NewGroupBuy& groupBuy, std::function<void()> checking = {});

  // GET "/engagement/posts": a list of objects; POST "/engagement/posts".
  engine::Task<std::vector<nlohmann::json>> getPostsFeed();
  engine::Task<void> createPost(nlohmann::ordered_json post);
  // A post is sent once per press and never looked up: the feed holds every
  // farmer's posts with no author id, so a post of this account cannot be
  // told from another's.
  engine::Task<void> publishPost(const NewPost& post);

  // GET "/engagement/favorites": a list of objects; DELETE
  // "/engagement/favorites/<id>".
  engine::Task<std::vector<nlohmann::json>> getFavorites();
  engine::Task<void> removeFavorite(std::int64_t favoriteId);

  // GET "/engagement/savings", "/engagement/delivery-planner" and
  // "/engagement/storefront/<farmer>": the answer object.
  engine::Task<nlohmann::json> getSavingsSummary();
  engine::Task<nlohmann::json> getDeliveryPlanner();
  engine::Task<nlohmann::json> getStorefront(std::int64_t farmerId);

  // GET "/engagement/standing-orders?as_farmer=true|false": a list of
  // objects; POST "/engagement/standing-orders" with the caller's record;
  // POST "/engagement/standing-orders/<id>/pause" and ".../cancel" (no body).
  engine::Task<std::vector<nlohmann::json>> getStandingOrders(bool asFarmer);
  engine::Task<void> createStandingOrder(nlohmann::ordered_json standingOrder);
  // Posted once (offline::createOnce): after a lost answer the list of the
  // view it was made in (`asFarmer`) is looked up for it before it goes again.
  engine::Task<void> placeStandingOrder(const NewStandingOrder& standingOrder, bool asFarmer,
                                        std::function<void()> checking = {});
  engine::Task<void> pauseStandingOrder(std::int64_t standingOrderId);
  engine::Task<void> cancelStandingOrder(std::int64_t standingOrderId);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<EngagementService> createEngagementService(platform::Ref ref);

inline const auto engagementServiceProvider =
    platform::Provider<std::shared_ptr<EngagementService>>(createEngagementService, "engagementServiceProvider");

}  // namespace hub::engagement
