#pragma once
// The settings page's dialogs: a platform item's edit dialog, the custom
// setting's create and edit dialogs, and the delete confirmation.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/async/task.h"
#include "engine/ui/component.h"
#include "features/admin/data/admin_settings_service.h"

namespace hub::admin {

// The value to save, or none when dismissed or cancelled. A boolean item's
// dialog closes on the "Enabled" switch with "true" or "false"; a text item's
// on "Save" with the field as typed. A secret's field starts empty, hides what
// is typed and is emptied when the dialog closes.
engine::Task<std::optional<std::string>> showPlatformItemDialog(engine::BuildContext& context, PlatformConfigItem item);

// Sends the draft from the dialog: "Create"/"Update" stays busy until the
// answer; a failure shows "Error: " and the text and keeps the dialog and its
// input. True once the request succeeded.
using SettingSend = std::function<engine::Task<void>(SystemSettingDraft)>;
engine::Task<bool> showCreateSettingDialog(engine::BuildContext& context, SettingSend send);
engine::Task<bool> showEditSettingDialog(engine::BuildContext& context, SystemSettingModel setting, SettingSend send);

// "Delete Setting": true only for "Delete".
engine::Task<bool> showDeleteSettingDialog(engine::BuildContext& context);

}  // namespace hub::admin
