#pragma once
// FarmListService: the signed-in farmer's farms (the list, the farm switcher), from the device and from the
// back end. It catches nothing of the request; the merge rule is
// farm_list_merge's.

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "features/farms/data/farm_list_entry.h"
#include "platform/state/provider.h"

namespace hub::farms {

class FarmListService {
 public:
  explicit FarmListService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // The device's farms in their toApiMap form; none when the local store
  // cannot be read (there is then simply nothing to show early).
  engine::Task<std::vector<nlohmann::json>> localFarms();
  // GET "/farmers/farms" read by serverFarmsInOrder (farm_list_merge.h), for
  // merging with the device's farms. Fails with the request's error or the
  // answer's shape.
  engine::Task<std::vector<nlohmann::json>> serverFarmsInOrder();
  // The "items" of GET "/farmers/farms" as sent (an answer without them has
  // none). Fails with the request's error, or when "items" is not a list or
  // holds an entry that is not an object.
  engine::Task<std::vector<nlohmann::json>> serverFarms();
  // Every farm of GET "/farmers/farms", page after page of 100 up to the
  // answer's total, at most `maxPages` pages.
  engine::Task<std::vector<nlohmann::json>> everyServerFarm(int maxPages = 50);

  // The same reads as the farm list's entries.
  engine::Task<std::vector<FarmListEntry>> localFarmEntries();
  engine::Task<std::vector<FarmListEntry>> serverFarmEntries();
  // The farms of serverFarms() with an integer "id", labelled by "name" (else
  // "Farm"): the farms a page that needs one may open.
  engine::Task<std::vector<FarmChoice>> openableServerFarms();

 private:
  engine::Task<nlohmann::json> listAnswer();

  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<FarmListService> createFarmListService(platform::Ref ref);

inline const auto farmListServiceProvider =
    platform::Provider<std::shared_ptr<FarmListService>>(createFarmListService, "farmListServiceProvider");

}  // namespace hub::farms
