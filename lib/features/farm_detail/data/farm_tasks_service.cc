/*
 * Talks to the tasks endpoints of one farm through the shared API client, as coroutines that end
 * when the answer is in. Listing decodes the answer into a page of FarmTask, while creating and
 * updating just wait for success; a failed request surfaces as an exception at the caller's await.
 */
#include "features/farm_detail/data/farm_tasks_service.h"

#include <stdexcept>

#include "core/network/api_client_provider.h"
#include "core/network/farm_paths.h"
#include "features/farm_detail/data/farm_task_values.h"
#include "platform/json/json_fields.h"

namespace hub::farm_detail {

using nlohmann::json;

namespace {

constexpr const char* kTasksCollection = "tasks";

}  // namespace

engine::Task<FarmTaskPage> FarmTasksService::listTasks(std::int64_t farmId, int page, int pageSize,
                                                       std::optional<std::string> status) {
  QueryParameters query = {{"page", std::to_string(page)}, {"page_size", std::to_string(pageSize)}};
  if (status) query.push_back({"status", *status});
  // A copy of the pointer in the coroutine frame keeps the client alive across the wait, even if
  // the service is released meanwhile.
  auto api = api_;
  auto request = api->get(farm_paths::child(farmId, kTasksCollection), query);
  ApiResponse answer = co_await request;
  // Fails the call, so that such a body is not mistaken for a farm without tasks.
  if (!answer.data.is_object()) throw std::runtime_error("Unexpected task list answer");
  FarmTaskPage result;
  // Entries that are no objects are skipped, so `items` may be shorter than the list received.
  for (const json& item : platform::arrayAt(answer.data, "items"))
    if (item.is_object()) result.items.push_back(FarmTask::fromJson(item));
  // -1 keeps an unknown total apart from a real 0.
  result.total = platform::intOr(answer.data, "total", -1);
  co_return result;
}

engine::Task<void> FarmTasksService::createTask(std::int64_t farmId, std::string title, std::string taskType,
                                                std::string description, platform::DateTime taskDate) {
  auto api = api_;
  auto request = api->post(farm_paths::child(farmId, kTasksCollection),
                           farmTaskCreationBody(farmId, title, taskType, description, taskDate));
  co_await request;
}

engine::Task<void> FarmTasksService::updateTaskStatus(std::int64_t farmId, std::int64_t taskId, std::string status) {
  auto api = api_;
  auto request = api->put(farm_paths::childItem(farmId, kTasksCollection, taskId), json{{"status", std::move(status)}});
  co_await request;
}

std::shared_ptr<FarmTasksService> createFarmTasksService(platform::Ref ref) {
  return std::make_shared<FarmTasksService>(ref.watch(apiClientProvider));
}

}  // namespace hub::farm_detail
