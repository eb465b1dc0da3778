/*
 * Builds the dialogs that ask before a governance request runs. askThenRun shows a plain question
 * and showPendingChangeReview a comparison of values; both pair cancelButton with a RunningButton.
 * Only the RunningButton calls the request, and it pops the dialog with the RecordOutcome it gets,
 * which becomes the result of the showDialog task. Cancel pops without a value, so the caller can
 * tell a cancelled question from a request that ran and failed.
 */
#include "features/collaboration/presentation/widgets/governance_dialogs.h"

#include "core/theme/app_theme_scope.h"

namespace hub::collaboration {
namespace {

using namespace engine;

// The confirm button of a question: runs the request, then closes the dialog
// with its outcome. A state's member coroutine: it ends with the dialog.
class RunningButton final : public StatefulComponent {
 public:
  RunningButton(std::string label, bool destructive, GovernanceRequest request)
      : label(std::move(label)), destructive(destructive), request(std::move(request)) {}
  std::string label;
  bool destructive;
  // Must hold a callable: run calls it without a check, and an empty std::function throws when
  // called.
  GovernanceRequest request;
  std::unique_ptr<StateBase> createState() const override;
};

class RunningButtonState final : public State<RunningButton> {
  // Pops whatever the outcome is, a failure included; telling the user about it is left to the
  // caller that awaits the dialog.
  Task<void> run() {
    // Kept in a named local so that the task stays in this coroutine's frame until it has
    // answered.
    auto asking = widget().request();
    RecordOutcome outcome = co_await asking;
    Navigator::of(context()).pop(std::move(outcome));
  }

  Node build(BuildContext& context) override {
    ButtonStyle style;
    // Background and foreground are set as a pair, so the label keeps the theme's matching colour
    // on the error fill. Otherwise the style stays at its defaults.
    if (widget().destructive) {
      style.background = theme::themeOf(context).colorScheme.error;
      style.foreground = theme::themeOf(context).colorScheme.onError;
    }
    // The action returns the task of run instead of starting it unseen, which lets the button
    // follow the request to its end.
    return FilledButton({.action = [this] { return run(); }, .label = widget().label, .style = style});
  }
};

std::unique_ptr<StateBase> RunningButton::createState() const { return std::make_unique<RunningButtonState>(); }

// The press uses the context by reference, so it has to be the dialog's own context, which the
// callers pass as `inner`, and not one that goes away sooner.
Node cancelButton(BuildContext& context) {
  return TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"});
}

// Stacks each key above its value, in the order of `values`. The key colour tells the two sides of
// a review apart: muted for current, primary for proposed.
Node entries(BuildContext& context, const std::vector<ReviewEntry>& values, Color keyColour) {
  const auto& t = theme::themeOf(context);
  std::vector<Node> column;
  for (const auto& [key, value] : values)
    column.push_back(Column(
        {.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 2},
        {Text(key, {.style = {.fontSize = 12, .color = keyColour}}), Text(value, {.style = t.textTheme.bodyMedium})}));
  return Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 8}, std::move(column));
}

// Puts the two sides in equally expanded columns aligned at the top, so a side with fewer entries
// does not shift the other.
Node reviewColumns(BuildContext& context, const PendingChangeDetail& d) {
  const auto& t = theme::themeOf(context);
  const Color muted = t.colorScheme.onSurfaceVariant;
  std::vector<Node> current{Text("Current", {.style = {.fontWeight = 700, .color = t.colorScheme.outline}})};
  // An empty side gets a line of text, so the reader sees that there is no record and not a gap.
  if (d.current.empty())
    current.push_back(Text("(No current record)", {.style = {.color = muted}}));
  else
    current.push_back(entries(context, d.current, muted));
  std::vector<Node> proposed{Text("Proposed", {.style = {.fontWeight = 700, .color = t.colorScheme.primary}})};
  // Deletion is tested first: it wins over `proposed`, whether that is empty or not, since the
  // values no longer matter once the record goes.
  if (d.deletion)
    proposed.push_back(Text("This record will be deleted.", {.style = {.color = t.colorScheme.error}}));
  else if (d.proposed.empty())
    proposed.push_back(Text("(No changes)", {.style = {.color = muted}}));
  else
    proposed.push_back(entries(context, d.proposed, t.colorScheme.primary));
  return Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 16},
             {Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 8},
                              std::move(current))),
              Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 8},
                              std::move(proposed)))});
}

}  // namespace

std::string askRemoveMember(const std::string& name) { return "Remove " + name + " from this collaboration?"; }

Task<std::optional<RecordOutcome>> askThenRun(BuildContext& context, std::string question, std::string confirmLabel,
                                              bool destructive, GovernanceRequest request, std::string title) {
  // Everything the builder needs is captured by copy, because the parameters are gone once this
  // function has returned its task. The builder uses `inner`, not the caller's context, so that
  // the buttons act on the dialog.
  return showDialog<RecordOutcome>(context, [=](BuildContext& inner) {
    // An empty title becomes an empty Node, not a Text with nothing in it.
    return Dialog({.title = title.empty() ? Node() : Text(title),
                   .content = Text(question),
                   .actions = {cancelButton(inner), make<RunningButton>(confirmLabel, destructive, request)},
                   .maxWidth = 440});
  });
}

Task<std::optional<RecordOutcome>> showPendingChangeReview(BuildContext& context, PendingChangeDetail detail,
                                                           GovernanceRequest approve) {
  // The detail is moved into the builder and stays there for every rebuild; reviewColumns only
  // reads it.
  return showDialog<RecordOutcome>(context, [detail = std::move(detail), approve](BuildContext& inner) {
    return Dialog({.title = Text("Review change before approving"),
                   .content = ScrollView(
                       Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                              {Text(detail.heading(), {.style = {.fontWeight = 600}}), reviewColumns(inner, detail)})),
                   .actions = {cancelButton(inner), make<RunningButton>("Confirm Approve", false, approve)},
                   .maxWidth = 560});
  });
}

}  // namespace hub::collaboration
