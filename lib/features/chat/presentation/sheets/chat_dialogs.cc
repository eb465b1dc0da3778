/*
 * Shows the chat's delete confirmation and its two one-field dialogs, for editing a message and
 * for a caption. Each public function opens a dialog, waits for it to be popped and turns the
 * popped value, or its absence, into its own result. The field dialogs share one component that is
 * configured by strings and two callbacks; those callbacks, not the component, must pop the
 * dialog. Presses that do slow work return a task, and the pop comes only after that work has
 * ended.
 */
#include "features/chat/presentation/sheets/chat_dialogs.h"

#include <memory>

namespace hub::chat {

using namespace engine;

namespace {

const ButtonStyle kRed{.background = Color(0xFFC62828), .foreground = Color(0xFFFFFFFF)};

// Strips spaces, tabs and line ends at both ends only: " a b\n" has its first kept character at 1
// and its last at 3, so 3 characters, "a b", remain.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\n\r");
  // A blank text has no first character to keep; without this return, substr would throw on npos.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\n\r") - first + 1);
}

// A dialog with one text field; its controller lives as long as the dialog.
class FieldDialog final : public StatefulComponent {
 public:
  std::string title, hint, initial, cancelLabel, confirmLabel;
  // Above 1 the field also becomes multiline.
  int maxLines = 1;
  // The confirm press with the field's text; closes the dialog when it returns.
  std::function<Task<void>(BuildContext&, std::string)> confirm;
  std::function<void(BuildContext&)> cancel;
  std::unique_ptr<StateBase> createState() const override;
};

// Owns the text controller, so the typed text survives rebuilds of the dialog.
class FieldDialogState final : public State<FieldDialog> {
  TextEditingController field_;
  // Filled here and not in build, where each rebuild would overwrite what was typed.
  void initState() override { field_.setText(widget().initial); }
  Node build(BuildContext& context) override {
    BuildContext* c = &context;
    return Dialog(
        {.title = Text(widget().title),
         .content = TextField({.controller = &field_,
                               .hint = widget().hint,
                               .multiline = widget().maxLines > 1,
                               .maxLines = widget().maxLines,
                               .autofocus = true,
                               .semantics = {.label = widget().hint}}),
         .actions = {TextButton({.onPressed = [this, c] { widget().cancel(*c); }, .label = widget().cancelLabel}),
                     FilledButton({.action = [this, c] { return widget().confirm(*c, field_.text()); },
                                   .label = widget().confirmLabel})}});
  }
};

// Defined down here because make_unique needs the complete state class, which itself names
// FieldDialog.
std::unique_ptr<StateBase> FieldDialog::createState() const { return std::make_unique<FieldDialogState>(); }

// Runs the press, then closes the dialog with `result`.
Task<void> runThenClose(BuildContext& c, std::function<Task<void>()> run, bool result) {
  auto running = run();
  // If the run throws, the pop below is not reached and the dialog stays open.
  co_await running;
  Navigator::of(c).pop(result);
}

Task<void> saveEdit(BuildContext& c, std::string before, std::function<Task<void>(std::string)> save,
                    std::string text) {
  // Compared after trimming: " hi " over an old "hi" counts as unchanged and only closes.
  const std::string next = trimmed(text);
  // Nothing is sent for a blank text or one that did not change.
  if (!next.empty() && next != before) {
    auto saving = save(next);
    co_await saving;
  }
  Navigator::of(c).pop();
}

// Has nothing to await; it is a coroutine only to fit the task-returning `confirm` callback.
Task<void> closeWithCaption(BuildContext& c, std::string text) {
  Navigator::of(c).pop(trimmed(text));
  co_return;
}

}  // namespace

Task<bool> confirmDeletion(BuildContext& context, std::string title, std::string text,
                           std::function<Task<void>()> onConfirm) {
  auto asking = showDialog<bool>(context, [title, text, onConfirm](BuildContext& c) {
    // With `onConfirm` the button gets a task to run before the pop; without it, a plain press
    // that pops true at once. The closures hold the dialog's own context by reference, so popping
    // acts on the dialog and not on the page beneath.
    Node remove =
        onConfirm ? FilledButton({.action = [&c, onConfirm] { return runThenClose(c, onConfirm, true); },
                                  .label = "Delete",
                                  .style = kRed})
                  : FilledButton({.onPressed = [&c] { Navigator::of(c).pop(true); }, .label = "Delete", .style = kRed});
    return AlertDialog(
        title, text,
        {TextButton({.onPressed = [&c] { Navigator::of(c).pop(false); }, .label = "Cancel"}), std::move(remove)});
  });
  // A dialog dismissed without a button gives no value, which counts as a refusal.
  co_return (co_await asking).value_or(false);
}

Task<void> editMessageDialog(BuildContext& context, std::string content, std::function<Task<void>(std::string)> save) {
  FieldDialog dialog;
  dialog.title = "Edit message";
  dialog.hint = "Update your message";
  dialog.initial = content;
  dialog.cancelLabel = "Cancel";
  dialog.confirmLabel = "Save";
  dialog.maxLines = 4;
  dialog.cancel = [](BuildContext& c) { Navigator::of(c).pop(); };
  dialog.confirm = [content, save](BuildContext& c, std::string text) { return saveEdit(c, content, save, text); };
  Node node(std::move(dialog));
  // The builder hands back the one prepared node. Cancel and Save both pop without a value, so the
  // answer is only awaited, not read.
  auto shown = showDialog<bool>(context, [node](BuildContext&) { return node; });
  co_await shown;
}

Task<std::string> captionDialog(BuildContext& context) {
  FieldDialog dialog;
  dialog.title = "Add a caption";
  dialog.hint = "Say something…";
  dialog.cancelLabel = "Skip";
  dialog.confirmLabel = "Send";
  dialog.maxLines = 3;
  dialog.cancel = [](BuildContext& c) { Navigator::of(c).pop(std::string()); };
  dialog.confirm = [](BuildContext& c, std::string text) { return closeWithCaption(c, text); };
  Node node(std::move(dialog));
  auto shown = showDialog<std::string>(context, [node](BuildContext&) { return node; });
  // "Skip" pops an empty string and a dismissal pops nothing; both end as "", so the caller can't
  // tell them apart.
  co_return (co_await shown).value_or("");
}

}  // namespace hub::chat
