/*
 * Reads and writes a farm's daily logs, one coroutine per request. Reads turn the JSON answer into
 * rows, records or an id; writes first build the JSON body from the form's texts and then send it.
 * A count or price text that cannot be read throws while the body is built, before any request
 * goes out, so the inputs should have passed EggInputs::firstError beforehand.
 */
#include "features/farm_records/data/egg_production_service.h"

#include "core/network/api_client_provider.h"
#include "core/network/farm_paths.h"
#include "features/farm_records/data/recording_group.h"
#include "platform/json/json_values.h"

namespace hub::farm_records {

using nlohmann::json;

namespace {

std::string logsPath(std::int64_t farmId) { return farm_paths::child(farmId, "daily-logs"); }
std::string logPath(std::int64_t farmId, std::int64_t recordId) {
  return farm_paths::childItem(farmId, "daily-logs", recordId);
}
std::string byDatePath(std::int64_t farmId) { return logsPath(farmId) + "/by-date"; }

}  // namespace

engine::Task<RecordRows<EggProductionRow>> EggProductionService::page(std::int64_t farmId, QueryParameters query) {
  auto paging = fetchRecordRows<EggProductionRow>(api_, logsPath(farmId), std::move(query));
  co_return co_await paging;
}

engine::Task<std::optional<EggRecord>> EggProductionService::record(std::int64_t farmId, std::int64_t recordId) {
  // The coroutine frame holds its own shared_ptr to the client, so from here on the pending
  // request does not depend on the service object staying alive. The methods below do the same.
  auto api = api_;
  auto asking = api->get(logPath(farmId, recordId));
  ApiResponse answer = co_await asking;
  if (!answer.data.is_object()) co_return std::nullopt;
  co_return EggRecord::fromJson(std::move(answer.data));
}

engine::Task<std::vector<EggRecord>> EggProductionService::entriesOfDay(std::int64_t farmId, std::string day) {
  auto api = api_;
  auto asking = api->get(byDatePath(farmId), {{"date", std::move(day)}});
  ApiResponse answer = co_await asking;
  std::vector<EggRecord> entries;
  // An answer that is not an object gives an empty list, and elements that are not objects are
  // skipped, so the result can be shorter than the array.
  if (answer.data.is_object())
    for (const json& entry : platform::arrayAt(answer.data, "entries"))
      if (entry.is_object()) entries.push_back(EggRecord::fromJson(entry));
  co_return entries;
}

engine::Task<std::optional<std::int64_t>> EggProductionService::firstEntryIdOfDay(std::int64_t farmId,
                                                                                  std::string dayIso) {
  auto api = api_;
  auto asking = api->get(byDatePath(farmId), {{"log_date", std::move(dayIso)}});
  ApiResponse answer = co_await asking;
  const json& entries = platform::arrayAt(answer.data, "entries");
  if (entries.empty()) co_return std::nullopt;
  const json* id = platform::member(entries.front(), "id");
  co_return id ? groupIdValue(*id) : std::nullopt;
}

engine::Task<void> EggProductionService::createWholeFarm(std::int64_t farmId, std::string dayIso, EggInputs inputs) {
  auto api = api_;
  auto posting = api->post(logsPath(farmId), newWholeFarmEggRecord(farmId, dayIso, inputs));
  co_await posting;
}

engine::Task<EggRecord> EggProductionService::createForGroup(std::int64_t farmId, RecordingGroup group,
                                                             std::string dayIso, EggInputs inputs) {
  // A group without "id" puts null in group_id. The object is kept as a local and not moved into
  // post because it is also the fallback result below.
  json record = newGroupEggRecord(farmId, group.raw.value("id", json()), dayIso, inputs);
  auto api = api_;
  auto posting = api->post(logsPath(farmId), record);
  ApiResponse answer = co_await posting;
  const json* id = platform::member(answer.data, "id");
  // The id is tested before the move because it points into answer.data. The fallback record has
  // no "id" key, so its storedId is none.
  if (id && groupIdValue(*id) && answer.data.is_object()) co_return EggRecord::fromJson(std::move(answer.data));
  co_return EggRecord::fromJson(std::move(record));
}

engine::Task<void> EggProductionService::saveEdit(std::int64_t farmId, EggRecord record, std::string dayIso,
                                                  EggInputs inputs, std::optional<std::int64_t> id) {
  json body = mergeEggRecordForPut(record.wire(), dayIso, inputs);
  auto api = api_;
  // The merge drops "id" from the body, so the target is read from record. Without an id argument,
  // a record with the integer id 7 is PUT to its own path, while one with the text "7" is posted.
  if (!id) id = record.storedId();
  if (id) {
    auto putting = api->put(logPath(farmId, *id), std::move(body));
    co_await putting;
  } else {
    auto posting = api->post(logsPath(farmId), std::move(body));
    co_await posting;
  }
}

engine::Task<void> EggProductionService::createDayByGroup(std::int64_t farmId, std::string dayIso,
                                                          std::vector<RecordingGroup> groups,
                                                          std::vector<EggInputs> inputs) {
  json entries = json::array();
  // Pairs the lists by index and stops at the shorter one: 3 groups with 2 inputs give 2 entries.
  // This must run before dayIso is moved into the request.
  for (size_t i = 0; i < groups.size() && i < inputs.size(); ++i)
    entries.push_back(eggBatchEntry(groups[i].raw.value("id", json()), dayIso, inputs[i]));
  auto api = api_;
  auto posting =
      api->post(logsPath(farmId) + "/batch", json{{"log_date", std::move(dayIso)}, {"entries", std::move(entries)}});
  co_await posting;
}

std::shared_ptr<EggProductionService> createEggProductionService(platform::Ref ref) {
  return std::make_shared<EggProductionService>(ref.watch(apiClientProvider));
}

}  // namespace hub::farm_records
