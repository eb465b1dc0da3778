/*
 * Shows a dialog around one text field and returns what was typed. showCrmTextDialog builds the
 * component from its props, the component's state holds the text while the dialog is open, and
 * popping the Navigator hands the result to the awaiting caller.
 */
#include "features/crm/presentation/utils/crm_text_dialog.h"

#include "core/utils/text.h"

namespace hub::crm {
namespace {

using namespace engine;

class TextDialog final : public StatefulComponent {
 public:
  explicit TextDialog(CrmTextDialogProps props) : props(std::move(props)) {}
  CrmTextDialogProps props;
  std::unique_ptr<StateBase> createState() const override;
};

class TextDialogState final : public State<TextDialog> {
 public:
  // Filled here and not in build, where a rebuild would overwrite what the user has typed.
  void initState() override { text_.setText(widget().props.initialText); }

  Node build(BuildContext& context) override {
    // Shared by the keyboard's Done action and the "Save" button. Blanks alone still pop an empty
    // string, which the caller must tell apart from the pop without a value on "Cancel".
    const auto save = [this, &context] { Navigator::of(context).pop(trim(text_.text())); };
    return Dialog(
        {.title = Text(widget().props.title),
         .content = TextField({.controller = &text_,
                               .label = widget().props.fieldLabel,
                               .action = KeyboardAction::Done,
                               .onSubmitted = [save](const std::string&) { save(); },
                               .autofocus = true,
                               .filled = false}),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
                     FilledButton({.onPressed = save, .label = "Save"})}});
  }

 private:
  TextEditingController text_;
};

std::unique_ptr<StateBase> TextDialog::createState() const { return std::make_unique<TextDialogState>(); }

}  // namespace

Task<std::optional<std::string>> showCrmTextDialog(BuildContext& context, CrmTextDialogProps props) {
  return showDialog<std::string>(context,
                                 [props = std::move(props)](BuildContext&) { return make<TextDialog>(props); });
}

}  // namespace hub::crm
