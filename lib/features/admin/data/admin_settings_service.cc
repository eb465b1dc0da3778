/*
 * Loads the platform configuration and the custom settings side by side, and sends changes to
 * either. Loading starts both requests, waits for both, and decodes only when neither failed.
 * Create and update share draftBody, which passes a draft through SystemSettingModel so that both
 * send the same JSON shape.
 */
#include "features/admin/data/admin_settings_service.h"

#include <exception>
#include <stdexcept>

#include "core/network/api_client_provider.h"

namespace hub::admin {

using nlohmann::json;

namespace {

RequestOptions noStore() {
  RequestOptions options;
  options.headers.set("Cache-Control", "no-store");
  return options;
}

// A null body counts as an empty list; any other non-array throws with `what` in the message. The
// result refers to `data` or to the static empty array, so `data` must outlive its use.
const json& arrayBody(const json& data, const char* what) {
  static const json kEmpty = json::array();
  if (data.is_null()) return kEmpty;
  if (!data.is_array()) throw std::runtime_error(std::string("Unexpected ") + what + " answer");
  return data;
}

// The key comes from the caller and draft.key is not read, which lets an update keep the setting's
// own key.
json draftBody(std::string key, SystemSettingDraft draft) {
  SystemSettingModel model;
  model.key = std::move(key);
  if (!draft.value.empty()) model.value = std::move(draft.value);
  model.valueType = std::move(draft.valueType);
  if (!draft.description.empty()) model.description = std::move(draft.description);
  model.isPublic = draft.isPublic;
  return model.toJson();
}

}  // namespace

engine::Task<AdminSettingsLists> AdminSettingsService::loadAll() {
  auto api = api_;
  // Tasks start at once: both requests are under way before either is awaited.
  auto config = api->get("/admin/platform-config", {}, noStore());
  auto settings = api->get("/admin/settings");
  // The first error is held until the second request has also been awaited, then rethrown; if both
  // fail, the configuration's error wins. Cancellation skips this and leaves at once.
  std::exception_ptr failure;
  ApiResponse configAnswer, settingsAnswer;
  try {
    configAnswer = co_await config;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    settingsAnswer = co_await settings;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
  AdminSettingsLists lists;
  for (const json& item : arrayBody(configAnswer.data, "configuration"))
    lists.platform.push_back(PlatformConfigItem::fromJson(item));
  // Releases the raw configuration body as soon as its items are read, before the settings are
  // decoded.
  configAnswer = ApiResponse{};
  for (const json& item : arrayBody(settingsAnswer.data, "settings"))
    lists.custom.push_back(SystemSettingModel::fromJson(item));
  co_return lists;
}

engine::Task<void> AdminSettingsService::savePlatformConfig(std::optional<std::string> key, std::string value) {
  json body = json::object();
  // Without a key the field is still sent, as null.
  body["key"] = key ? json(*key) : json(nullptr);
  body["value"] = std::move(value);
  auto api = api_;
  auto request = api->put("/admin/platform-config", std::move(body));
  co_await request;
}

engine::Task<void> AdminSettingsService::createSetting(SystemSettingDraft draft) {
  // Copied out first: the draft is moved in the same call below, and the order in which arguments
  // are initialized is not fixed.
  std::string key = draft.key;
  auto api = api_;
  auto request = api->post("/admin/settings", draftBody(std::move(key), std::move(draft)));
  co_await request;
}

engine::Task<void> AdminSettingsService::updateSetting(std::int64_t id, std::string key, SystemSettingDraft draft) {
  auto api = api_;
  auto request = api->put(settingPath(id), draftBody(std::move(key), std::move(draft)));
  co_await request;
}

engine::Task<void> AdminSettingsService::deleteSetting(std::int64_t id) {
  auto api = api_;
  auto request = api->del(settingPath(id));
  co_await request;
}

std::shared_ptr<AdminSettingsService> createAdminSettingsService(platform::Ref ref) {
  return std::make_shared<AdminSettingsService>(ref.watch(apiClientProvider));
}

}  // namespace hub::admin
