// The creates of EngagementService that a user may press again: each reaches
// the server once, looked up in its list after a lost answer.
#include "core/offline/create_once.h"
#include "features/engagement/data/engagement_service.h"

namespace hub::engagement {
namespace {

constexpr const char* kGroupBuys = "/engagement/group-buys";
constexpr const char* kStandingOrders = "/engagement/standing-orders";

// The lists answer whole, as bare arrays.
offline::OfflineCreateLookup wholeListLookup(std::string path, std::vector<std::string> identifyingKeys,
                                             std::vector<std::pair<std::string, std::string>> query = {}) {
  return {.listPath = [path](const offline::PushTarget&) { return path; },
          .query = std::move(query),
          .identifyingKeys = std::move(identifyingKeys),
          .wholeList = true};
}

engine::Task<void> postOnce(std::shared_ptr<ApiClient> api, std::string kind, std::string path,
                            nlohmann::ordered_json body, offline::OfflineCreateLookup rules,
                            std::function<void()> checking) {
  nlohmann::json subject = nlohmann::json::object();
  for (const auto& key : rules.identifyingKeys) subject[key] = body.contains(key) ? nlohmann::json(body[key]) : nullptr;
  offline::OnlineCreate create{.kind = std::move(kind),
                               .subject = std::move(subject),
                               .path = path,
                               .body = std::move(body),
                               .lookUp = offline::listedCreate(path, std::move(rules))};
  auto posting = offline::createOnce(*api, std::move(create), std::move(checking));
  co_await posting;
}

}  // namespace

engine::Task<void> EngagementService::startGroupBuy(const NewGroupBuy& groupBuy, std::function<void()> checking) {
  // The open list names the farmer, not always by id: the buy is known by
  // what was typed.
  return postOnce(api_, "group_buy", kGroupBuys, groupBuy.toJson(),
                  wholeListLookup(kGroupBuys, {"title", "product_id", "target_quantity", "unit"}), std::move(checking));
}

engine::Task<void> EngagementService::publishPost(const NewPost& post) { return createPost(post.toJson()); }

engine::Task<void> EngagementService::placeStandingOrder(const NewStandingOrder& standingOrder, bool asFarmer,
                                                         std::function<void()> checking) {
  return postOnce(api_, "standing_order", kStandingOrders, standingOrder.toJson(),
                  wholeListLookup(kStandingOrders,
                                  {"farmer_id", "product_name", "quantity", "unit", "frequency", "next_delivery_date"},
                                  {{"as_farmer", asFarmer ? "true" : "false"}}),
                  std::move(checking));
}

}  // namespace hub::engagement
