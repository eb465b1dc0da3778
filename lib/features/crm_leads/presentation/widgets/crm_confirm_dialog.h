#pragma once
// showCrmConfirmDialog: a question with "Cancel" and a confirm button that
// runs the action itself. The confirm button acts once: it stays busy until
// the action's request has ended, then the dialog closes with the action's
// result (none when cancelled or dismissed).

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/ui.h"

namespace hub::crm_leads {

struct CrmConfirmDialog {
  std::string title;
  std::string message;
  std::string confirmLabel;
  bool destructive = false;  // error-coloured confirm button
  // Completes with what the dialog hands back; a failure closes the dialog
  // and reaches the caller as its exception.
  std::function<engine::Task<nlohmann::json>()> action;
};

engine::Task<std::optional<nlohmann::json>> showCrmConfirmDialog(engine::BuildContext& context,
                                                                 CrmConfirmDialog dialog);

}  // namespace hub::crm_leads
