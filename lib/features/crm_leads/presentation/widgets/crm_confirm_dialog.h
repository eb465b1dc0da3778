#pragma once
// showCrmConfirmDialog: a question with "Cancel" and a confirm button that
// runs the action itself. The confirm button acts once: it stays busy until
// the action's request has ended, then the dialog closes. What the action
// brings back, the caller's action keeps itself.

#include <functional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::crm_leads {

struct CrmConfirmDialog {
  std::string title;
  std::string message;
  std::string confirmLabel;
  bool destructive = false;  // error-coloured confirm button
  // A failure closes the dialog and reaches the caller as its exception.
  std::function<engine::Task<void>()> action;
};

// True once the action has succeeded; false when cancelled or dismissed.
engine::Task<bool> showCrmConfirmDialog(engine::BuildContext& context, CrmConfirmDialog dialog);

}  // namespace hub::crm_leads
