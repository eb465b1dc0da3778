#pragma once
// AdminSettingsService: the console's settings requests: the platform
// configuration (read and changed one item at a time) and the custom system
// settings (listed, created, updated and deleted). Configuration answers may
// carry secrets: they are asked for with "Cache-Control: no-store", read into
// PlatformConfigItem (which drops a secret's value) and never kept or logged.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/network/api_client.h"
#include "features/admin/data/platform_config_item.h"
#include "features/admin/data/system_setting_model.h"
#include "platform/state/provider.h"

namespace hub::admin {

struct AdminSettingsLists {
  std::vector<PlatformConfigItem> platform;
  std::vector<SystemSettingModel> custom;
};

// The fields of a create or edit dialog, sent as typed (nothing trimmed);
// an empty value or description goes as null.
struct SystemSettingDraft {
  std::string key;
  std::string value;
  std::string valueType = "string";
  std::string description;
  bool isPublic = false;
};

class AdminSettingsService {
 public:
  explicit AdminSettingsService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // Both lists, asked for together; either failing (or not an array) fails.
  engine::Task<AdminSettingsLists> loadAll();
  // PUT /admin/platform-config {"key", "value"}.
  engine::Task<void> savePlatformConfig(std::optional<std::string> key, std::string value);
  engine::Task<void> createSetting(SystemSettingDraft draft);
  // The key sent is the setting's own; the draft's is ignored.
  engine::Task<void> updateSetting(std::int64_t id, std::string key, SystemSettingDraft draft);
  engine::Task<void> deleteSetting(std::int64_t id);

  static std::string settingPath(std::int64_t id) { return "/admin/settings/" + std::to_string(id); }

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<AdminSettingsService> createAdminSettingsService(platform::Ref ref);

inline const auto adminSettingsServiceProvider = platform::Provider<std::shared_ptr<AdminSettingsService>>(
    createAdminSettingsService, "adminSettingsServiceProvider");

}  // namespace hub::admin
