/*
 * Shows a confirmation whose confirm button runs the caller's action while the dialog is still
 * open. The result does not travel through the navigator but through an Outcome shared by
 * showCrmConfirmDialog and the dialog: confirm fills it, closes the dialog, and the waiting
 * function then reads it.
 */
#include "features/crm_leads/presentation/widgets/crm_confirm_dialog.h"

#include <exception>
#include <memory>

#include "core/theme/app_theme_scope.h"

namespace hub::crm_leads {
namespace {

using namespace engine;

// The outcome the dialog closes with: the action's success or its failure.
struct Outcome {
  bool done = false;
  std::exception_ptr error;
};

class ConfirmDialog final : public StatefulComponent {
 public:
  ConfirmDialog(CrmConfirmDialog dialog, std::shared_ptr<Outcome> outcome)
      : dialog(std::move(dialog)), outcome(std::move(outcome)) {}
  CrmConfirmDialog dialog;
  std::shared_ptr<Outcome> outcome;
  std::unique_ptr<StateBase> createState() const override;
};

class ConfirmDialogState final : public State<ConfirmDialog> {
  Task<void> confirm() {
    // The coroutine holds its own reference to the outcome, so it can still be written whatever
    // becomes of the widget during the wait.
    auto outcome = widget().outcome;
    try {
      auto running = widget().dialog.action();
      co_await running;
      outcome->done = true;
    } catch (...) {
      // Kept rather than thrown on, so that the dialog below closes after a failure too.
      outcome->error = std::current_exception();
    }
    Navigator::of(context()).pop(true);
  }

  Node build(BuildContext& context) override {
    const auto& t = theme::themeOf(context);
    const auto& d = widget().dialog;
    ButtonStyle style;
    if (d.destructive) style = {.background = t.colorScheme.error, .foreground = t.colorScheme.onError};
    return AlertDialog(
        d.title, d.message,
        {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
         FilledButton({.action = [this] { return confirm(); }, .label = d.confirmLabel, .style = style})});
  }
};

std::unique_ptr<StateBase> ConfirmDialog::createState() const { return std::make_unique<ConfirmDialogState>(); }

}  // namespace

// The outcome starts as not done and without error, so Cancel or a dismissal before the action
// ends gives false.
Task<bool> showCrmConfirmDialog(BuildContext& context, CrmConfirmDialog dialog) {
  auto outcome = std::make_shared<Outcome>();
  auto asking = showDialog<bool>(
      context, [dialog = std::move(dialog), outcome](BuildContext&) { return make<ConfirmDialog>(dialog, outcome); });
  co_await asking;
  // Rethrown here, in the caller's own await, after the dialog has closed.
  if (outcome->error) std::rethrow_exception(outcome->error);
  co_return outcome->done;
}

}  // namespace hub::crm_leads
