#pragma once
// The console's two order dialogs: the status override and the payment
// settlement. A drop-down is preset only with a value it lists; anything
// else selects nothing.
//
// With `send`, the dialog sends itself: its button is busy until the answer,
// it closes on success (answering what it sent) and stays open on failure,
// showing `failurePrefix` and the error's text. Without `send`, its button
// closes it at once and it answers the choice (the page sends).

#include <functional>
#include <optional>
#include <string>

#include "engine/async/task.h"
#include "engine/ui/component.h"
#include "features/admin/data/admin_market_service.h"

namespace hub::admin {

struct OrderStatusDialogProps {
  std::string title;
  std::optional<std::string> currentLine;  // "Current status: PENDING"
  std::string fieldLabel;                  // "New Status"
  std::optional<std::string> preset;       // kept only when it is one of the six
  std::string confirmLabel;                // "Update", "Save"
  bool needsChoice = true;                 // the button waits for a choice
  std::function<engine::Task<void>(std::string status)> send;
  std::string failurePrefix;
};

// The status chosen (and sent, with `send`); none when cancelled or when
// nothing was selected.
engine::Task<std::optional<std::string>> showOrderStatusDialog(engine::BuildContext& context,
                                                               OrderStatusDialogProps props);

struct SettlementDialogProps {
  std::string title;
  std::optional<std::string> preset;  // kept only when it is one of the four
  std::string methodLabel, methodHint, methodPreset;
  std::string referenceLabel;
  bool needsChoice = true;
  std::function<engine::Task<void>(AdminSettlement settlement)> send;
  std::string failurePrefix;
};

// The settlement chosen (and sent, with `send`); none when cancelled or
// when no payment status was selected.
engine::Task<std::optional<AdminSettlement>> showPaymentDialog(engine::BuildContext& context,
                                                               SettlementDialogProps props);

// The orders tab's forms: sent from the dialog.
engine::Task<std::optional<std::string>> showUpdateOrderStatusDialog(
    engine::BuildContext& context, const AdminOrder& order, std::function<engine::Task<void>(std::string)> send);
engine::Task<std::optional<AdminSettlement>> showSettlementDialog(
    engine::BuildContext& context, const AdminOrder& order, std::function<engine::Task<void>(AdminSettlement)> send);

}  // namespace hub::admin
