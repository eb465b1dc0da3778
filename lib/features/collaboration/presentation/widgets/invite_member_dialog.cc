/*
 * Asks for an e-mail address or phone number and sends the invitation from inside the dialog. send
 * trims both fields, stops if both are empty, and otherwise awaits the InviteAction held by the
 * component. Success pops the dialog with the outcome's message; a failure is shown as a floating
 * message while the dialog stays open, so the entries can be corrected and sent again.
 */
#include "features/collaboration/presentation/widgets/invite_member_dialog.h"

#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"

namespace hub::collaboration {
namespace {

using namespace engine;

constexpr const char* kEnterContact = "Enter email or phone";

class InviteMemberDialog final : public StatefulComponent {
 public:
  explicit InviteMemberDialog(InviteAction invite) : invite(std::move(invite)) {}
  InviteAction invite;
  std::unique_ptr<StateBase> createState() const override;
};

class InviteMemberDialogState final : public State<InviteMemberDialog> {
 private:
  // Checks only that something was entered. The form of an address or number is not looked at
  // here, so the invite action has to cope with any text.
  Task<void> send() {
    std::string email = trim(email_.text());
    std::string phone = trim(phone_.text());
    // Tested after trimming, so a field of blanks counts as empty. One filled field is enough, and
    // with both filled both are sent.
    if (email.empty() && phone.empty()) {
      setState([&] { error_ = kEnterContact; });
      co_return;
    }
    // Cleared before the request starts, so the old message does not stand under the fields while
    // the invitation is on its way.
    setState([&] { error_.reset(); });
    auto inviting = widget().invite(std::move(email), std::move(phone));
    const CollaborationOutcome outcome = co_await inviting;
    // Success is recognised by this exact text. If the wording of the outcome changes, this line
    // must change with it, or a sent invitation would be treated as a failure and leave the dialog
    // open.
    if (outcome.message != "Invite sent") {
      showFloatingMessage(context(), {.text = outcome.message});
      co_return;
    }
    Navigator::of(context()).pop(outcome.message);
  }

  Node build(BuildContext& context) override {
    std::vector<Node> fields{
        TextField({.controller = &email_, .label = "Email (optional)", .keyboard = KeyboardType::Email}),
        TextField({.controller = &phone_, .label = "Phone (optional)", .keyboard = KeyboardType::Phone})};
    // Only the empty-entry error appears here; a failed request is reported by send as a floating
    // message.
    if (error_)
      fields.push_back(Text(*error_, {.style = {.fontSize = 12, .color = theme::themeOf(context).colorScheme.error}}));
    fields.push_back(Text("Provide either email or phone to invite.", {.style = {.fontSize = 12}}));
    return Dialog(
        {.title = Text("Invite by email or phone"),
         .content = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                           std::move(fields)),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
                     FilledButton({.action = [this] { return send(); }, .label = "Invite"})}});
  }

  TextEditingController email_, phone_;
  std::optional<std::string> error_;
};

std::unique_ptr<StateBase> InviteMemberDialog::createState() const {
  return std::make_unique<InviteMemberDialogState>();
}

}  // namespace

// The builder keeps its own copy of the action, so it can run after this function has returned.
Task<std::optional<std::string>> showInviteMemberDialog(BuildContext& context, InviteAction invite) {
  return showDialog<std::string>(
      context, [invite = std::move(invite)](BuildContext&) { return make<InviteMemberDialog>(invite); });
}

}  // namespace hub::collaboration
