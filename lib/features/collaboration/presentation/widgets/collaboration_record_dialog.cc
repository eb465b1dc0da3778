/*
 * Provides the common layout of the record dialogs and, built on it, the delete confirmation. A
 * confirm press starts the request through `finish`, which either closes the dialog with a message
 * or stores the failure and rebuilds, so that the text reaches the layout through the frame. The
 * message given to the closing dialog is what the awaiting caller receives.
 */
#include "features/collaboration/presentation/widgets/collaboration_record_dialog.h"

#include "core/theme/app_theme_scope.h"

namespace hub::collaboration {

using namespace engine;

namespace {

constexpr double kDialogWidth = 460;
// Keep this below `kDialogWidth`: the difference, 48, is the room left around the content.
constexpr double kContentWidth = 412;

class DeleteRecordDialog final : public StatefulComponent {
 public:
  DeleteRecordDialog(std::string title, std::function<Task<RecordOutcome>()> remove)
      : title(std::move(title)), remove(std::move(remove)) {}
  std::string title;
  std::function<Task<RecordOutcome>()> remove;
  std::unique_ptr<StateBase> createState() const override;
};

// `remove` is called anew on each confirm press, so trying again after a failure starts a fresh
// request. `failure_` belongs to the state and therefore survives the rebuild that shows it.
class DeleteRecordDialogState final : public RecordDialogState<DeleteRecordDialog> {
  Node build(BuildContext& context) override {
    return recordDialog(context, {.title = widget().title,
                                  .fields = {Text("This cannot be undone.")},
                                  .failure = failure_,
                                  .confirmLabel = "Delete",
                                  .confirm = [this] { return finish(widget().remove()); },
                                  .destructive = true});
  }
};

std::unique_ptr<StateBase> DeleteRecordDialog::createState() const {
  return std::make_unique<DeleteRecordDialogState>();
}

}  // namespace

Node recordDialog(BuildContext& context, RecordDialogFrame frame) {
  const auto& scheme = theme::themeOf(context).colorScheme;
  std::vector<Node> fields = std::move(frame.fields);
  // Added after the caller's fields, so the failure appears below them, at the end of the
  // scrolling content.
  if (!frame.failure.empty())
    fields.push_back(Text(std::move(frame.failure), {.style = {.fontSize = 13, .color = scheme.error}}));
  ButtonProps confirm{.action = std::move(frame.confirm), .label = std::move(frame.confirmLabel)};
  // Set only for destructive dialogs; the others keep the button's default style.
  if (frame.destructive) confirm.style = {.background = scheme.error, .foreground = scheme.onError};
  // Cancel closes without a value, which is how a caller tells it from a finished request.
  return Dialog({.title = Text(std::move(frame.title)),
                 // Wide enough for a name beside a field, whatever the texts.
                 .content = ScrollView(
                     Box({.minWidth = kContentWidth},
                         Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                                std::move(fields)))),
                 .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
                             FilledButton(std::move(confirm))},
                 .maxWidth = kDialogWidth});
}

Task<std::optional<std::string>> confirmRecordDelete(BuildContext& context, std::string title,
                                                     std::function<Task<RecordOutcome>()> remove) {
  // The builder copies `title` and `remove` into the dialog instead of moving them, so it can run
  // more than once.
  return showDialog<std::string>(context, [title = std::move(title), remove = std::move(remove)](BuildContext&) {
    return make<DeleteRecordDialog>(title, remove);
  });
}

}  // namespace hub::collaboration
