#pragma once
// FarmTasksService: a farm's tasks, "/farmers/farms/<farm>/tasks". It hands
// back the decoded answers and catches nothing; screens decide what a failure
// shows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "features/farm_detail/data/farm_task.h"
#include "platform/intl/date_time.h"
#include "platform/state/provider.h"

namespace hub::farm_detail {

// One page of the farm's tasks as the back end answered it.
struct FarmTaskPage {
  std::vector<FarmTask> items;
  std::int64_t total = -1;  // none: the answer did not say
};

class FarmTasksService {
 public:
  explicit FarmTasksService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET ".../tasks" page `page` (from 1) of `pageSize`, only those of
  // `status` when one is given. The objects of "items" in order, and
  // "total" when the answer gives a number; a body that is not an object
  // raises.
  engine::Task<FarmTaskPage> listTasks(std::int64_t farmId, int page, int pageSize,
                                       std::optional<std::string> status = std::nullopt);
  // POST ".../tasks" with the creation body of the typed task
  // (farmTaskCreationBody); the answer is not read.
  engine::Task<void> createTask(std::int64_t farmId, std::string title, std::string taskType, std::string description,
                                platform::DateTime taskDate);
  // PUT ".../tasks/<task>" {"status"}.
  engine::Task<void> updateTaskStatus(std::int64_t farmId, std::int64_t taskId, std::string status);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<FarmTasksService> createFarmTasksService(platform::Ref ref);

inline const auto farmTasksServiceProvider =
    platform::Provider<std::shared_ptr<FarmTasksService>>(createFarmTasksService, "farmTasksServiceProvider");

}  // namespace hub::farm_detail
