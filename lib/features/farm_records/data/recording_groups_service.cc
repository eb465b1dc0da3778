/*
 * Lists, adds, updates and removes a farm's recording groups over the API client. Each call builds
 * its path from groupsPath, awaits the request and lets its error pass to the caller; only list
 * reads the answer.
 */
#include "features/farm_records/data/recording_groups_service.h"

#include <string>

#include "core/network/api_client_provider.h"
#include "core/network/farm_paths.h"

namespace hub::farm_records {

namespace {

std::string groupsPath(std::int64_t farmId) { return farm_paths::child(farmId, "recording-groups"); }

}  // namespace

engine::Task<std::vector<RecordingGroup>> RecordingGroupsService::list(std::int64_t farmId) {
  // The coroutine's own shared_ptr keeps the client alive across the await, even if the service is
  // destroyed meanwhile. The other calls do the same.
  auto api = api_;
  auto request = api->get(groupsPath(farmId));
  ApiResponse answer = co_await request;
  std::vector<RecordingGroup> groups;
  if (answer.data.is_array())
    for (const auto& item : answer.data)
      if (item.is_object()) groups.push_back(RecordingGroup::fromJson(item));
  co_return groups;
}

engine::Task<void> RecordingGroupsService::add(std::int64_t farmId, RecordingGroupDraft draft, std::int64_t sortOrder) {
  auto api = api_;
  auto request = api->post(groupsPath(farmId), draft.addBody(sortOrder));
  co_await request;
}

engine::Task<void> RecordingGroupsService::update(std::int64_t farmId, std::int64_t groupId,
                                                  RecordingGroupDraft draft) {
  auto api = api_;
  auto request = api->put(groupsPath(farmId) + "/" + std::to_string(groupId), draft.updateBody());
  co_await request;
}

engine::Task<void> RecordingGroupsService::remove(std::int64_t farmId, std::int64_t groupId) {
  auto api = api_;
  auto request = api->del(groupsPath(farmId) + "/" + std::to_string(groupId));
  co_await request;
}

std::shared_ptr<RecordingGroupsService> createRecordingGroupsService(platform::Ref ref) {
  // Watching, not just reading, ties the service to the client provider, so a changed client leads
  // to a new service.
  return std::make_shared<RecordingGroupsService>(ref.watch(apiClientProvider));
}

}  // namespace hub::farm_records
