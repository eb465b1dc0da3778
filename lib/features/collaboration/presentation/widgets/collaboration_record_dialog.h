#pragma once
// The frame the collaboration's record dialogs share: a title, the fields
// (scrolling when they do not fit), the failure of the last try, "Cancel"
// and the confirm button. The confirm button runs the request itself and is
// busy until its answer, so a second press sends nothing and the dialog
// cannot be dismissed meanwhile; Escape or a click outside is Cancel. Done,
// the dialog closes with the outcome's message; failed, it stays open with
// its entries and says "Error: " and the failure's text.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "features/collaboration/presentation/providers/collaboration_detail_notifier.h"

namespace hub::collaboration {

struct RecordDialogFrame {
  std::string title;
  std::vector<engine::Node> fields;
  std::string failure;  // empty: none
  std::string confirmLabel = "Save";
  engine::Action confirm;
  bool destructive = false;  // "Delete", filled in the error colour
};
engine::Node recordDialog(engine::BuildContext& context, RecordDialogFrame frame);

// A field's message: none when the field is fine (an empty problem).
inline std::optional<std::string> fieldProblem(const std::string& problem) {
  return problem.empty() ? std::nullopt : std::optional<std::string>(problem);
}

// A record dialog's state: `finish` awaits the request and closes on success.
template <typename Component>
class RecordDialogState : public engine::State<Component> {
 protected:
  engine::Task<void> finish(engine::Task<RecordOutcome> request) {
    const RecordOutcome outcome = co_await request;
    if (outcome.done) {
      engine::Navigator::of(this->context()).pop(outcome.message);
      co_return;
    }
    this->setState([&] { failure_ = outcome.message; });
  }
  std::string failure_;
};

// "Delete …?" with "This cannot be undone."; its "Delete" runs `remove`.
// The outcome's message once done; none when cancelled.
engine::Task<std::optional<std::string>> confirmRecordDelete(engine::BuildContext& context, std::string title,
                                                             std::function<engine::Task<RecordOutcome>()> remove);

}  // namespace hub::collaboration
