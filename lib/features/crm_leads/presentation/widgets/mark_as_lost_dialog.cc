/*
 * Asks for an optional reason and reports it through two nested optionals. The outer one says
 * whether the user confirmed, the inner one whether a reason was written. The dialog's state owns
 * the text controller, and the confirm button reads it once, when pressed.
 */
#include "features/crm_leads/presentation/widgets/mark_as_lost_dialog.h"

#include "core/utils/text.h"

namespace hub::crm_leads {
namespace {

using namespace engine;

class MarkAsLostDialog final : public StatefulComponent {
 public:
  explicit MarkAsLostDialog(std::string confirmLabel) : confirmLabel(std::move(confirmLabel)) {}
  std::string confirmLabel;
  std::unique_ptr<StateBase> createState() const override;
};

class MarkAsLostDialogState final : public State<MarkAsLostDialog> {
  Node build(BuildContext& context) override {
    return Dialog(
        {.title = Text("Mark as lost"),
         .content = TextField({.controller = &reason_, .label = "Reason (optional)", .maxLines = 2}),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
                     FilledButton({.onPressed =
                                       [this, &context] {
                                         const std::string reason = trim(reason_.text());
                                         // Both branches have the type showDialog was asked for. A
                                         // blank reason pops an empty inner optional, which is
                                         // still an answer, while Cancel pops nothing.
                                         Navigator::of(context).pop(reason.empty()
                                                                        ? std::optional<std::string>()
                                                                        : std::optional<std::string>(reason));
                                       },
                                   .label = widget().confirmLabel})}});
  }
  // Lives in the state, not in build, so the typed text survives a rebuild.
  TextEditingController reason_;
};

std::unique_ptr<StateBase> MarkAsLostDialog::createState() const { return std::make_unique<MarkAsLostDialogState>(); }

}  // namespace

// A caller must test the outer optional first: "  " then confirm gives a set outer and an empty
// inner one, and Cancel an empty outer one.
Task<std::optional<std::optional<std::string>>> showMarkAsLostDialog(BuildContext& context, std::string confirmLabel) {
  return showDialog<std::optional<std::string>>(context, [confirmLabel = std::move(confirmLabel)](BuildContext&) {
    return make<MarkAsLostDialog>(confirmLabel);
  });
}

}  // namespace hub::crm_leads
