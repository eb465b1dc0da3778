#pragma once
// The console's shared dialogs: the rejection reason, the delete
// confirmation and the logout confirmation of the home page and dashboard.

#include <optional>
#include <string>

#include "engine/async/task.h"
#include "engine/ui/component.h"
#include "platform/state/provider_container.h"

namespace hub::admin {

// The trimmed reason, or none when the user cancels or dismisses. "Reject"
// with nothing but blanks shows "Reason is required" and keeps the dialog.
engine::Task<std::optional<std::string>> showAdminRejectReasonDialog(engine::BuildContext& context, std::string title);

// `title` and `message` with "Cancel" and a red "Delete": true only for
// "Delete".
engine::Task<bool> showAdminDeleteDialog(engine::BuildContext& context, std::string title, std::string message);

// "Delete entry?": true only for "Delete".
engine::Task<bool> showAdminConfirmDialog(engine::BuildContext& context);

// "Logout": true only for the "Logout" button.
engine::Task<bool> showAdminLogoutDialog(engine::BuildContext& context);

// The logout confirmation, then the sign-out and "/login", each step only
// while `page` is on screen (the task is bound to it).
engine::Task<void> runAdminLogout(engine::StateBase& page, platform::ProviderContainer& container);

}  // namespace hub::admin
