/*
 * Shows the console's dialogs and turns the way each one closes into a task's result. Buttons pop
 * the navigator with a value, which showDialog hands back as an optional; the yes-or-no dialogs
 * read a missing value as false. The rejection dialog keeps state of its own because it checks the
 * text before it closes. runAdminLogout builds on the logout dialog and goes on to sign out and
 * change the route.
 */
#include "features/admin/presentation/widgets/admin_dialogs.h"

#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "engine/ui/ui.h"
#include "platform/routing/router.h"

namespace hub::admin {
namespace {

using namespace engine;

// Used for "Reject" and "Logout" whatever the theme; the delete dialog takes the theme's error
// colours instead.
constexpr Color kDanger{0xFFC62828};

class RejectReasonDialog final : public StatefulComponent {
 public:
  explicit RejectReasonDialog(std::string title) : title(std::move(title)) {}
  std::string title;
  std::unique_ptr<StateBase> createState() const override;
};

// Holds the typed text and whether the last "Reject" found it blank. That flag alone drives the
// error text, so it has to change inside setState for the field to be rebuilt.
class RejectReasonDialogState final : public State<RejectReasonDialog> {
 public:
  Node build(BuildContext& context) override {
    return Dialog(
        {.title = Text(widget().title),
         .content = TextField({.controller = &reason_,
                               .label = "Reason for rejection",
                               .hint = "Explain what the seller should fix",
                               .errorText = missing_ ? std::optional<std::string>("Reason is required") : std::nullopt,
                               .multiline = true,
                               .minLines = 3,
                               .maxLines = 3,
                               .onChanged =
                                   [this](const std::string& text) {
                                     // Rebuilds only when the error is showing and real text
                                     // arrives: typing "a" clears it, while more spaces leave it
                                     // in place.
                                     if (missing_ && !trim(text).empty()) setState([this] { missing_ = false; });
                                   },
                               .autofocus = true,
                               .filled = false}),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
                     FilledButton({.onPressed =
                                       [this, &context] {
                                         // Trimmed once, so the text that is checked is the text
                                         // returned: "  blurred photo " closes the dialog with
                                         // "blurred photo", and "   " only sets the flag.
                                         std::string reason = trim(reason_.text());
                                         if (reason.empty())
                                           setState([this] { missing_ = true; });
                                         else
                                           Navigator::of(context).pop(std::move(reason));
                                       },
                                   .label = "Reject",
                                   .style = {.background = kDanger, .foreground = Color(0xFFFFFFFF)}})}});
  }

 private:
  TextEditingController reason_;
  bool missing_ = false;
};

std::unique_ptr<StateBase> RejectReasonDialog::createState() const {
  return std::make_unique<RejectReasonDialogState>();
}

}  // namespace

Task<std::optional<std::string>> showAdminRejectReasonDialog(BuildContext& context, std::string title) {
  // The builder keeps the title and copies it into each dialog it makes, so it can run more than
  // once. "Cancel" pops without a value, which gives the caller a none.
  return showDialog<std::string>(context,
                                 [title = std::move(title)](BuildContext&) { return make<RejectReasonDialog>(title); });
}

Task<bool> showAdminDeleteDialog(BuildContext& context, std::string title, std::string message) {
  // Both texts move into the builder, where they are constant, so a rebuild shows them again
  // unchanged.
  auto asking = showDialog<bool>(context, [title = std::move(title), message = std::move(message)](BuildContext& c) {
    const auto& scheme = theme::themeOf(c).colorScheme;
    return AlertDialog(title, message,
                       {TextButton({.onPressed = [&c] { Navigator::of(c).pop(false); }, .label = "Cancel"}),
                        FilledButton({.onPressed = [&c] { Navigator::of(c).pop(true); },
                                      .label = "Delete",
                                      .style = {.background = scheme.error, .foreground = scheme.onError}})});
  });
  const std::optional<bool> answer = co_await asking;
  // Closing the dialog without a button leaves no value, which counts as a refusal, so nothing is
  // deleted by default.
  co_return answer.value_or(false);
}

Task<bool> showAdminConfirmDialog(BuildContext& context) {
  // Hands on the inner task without awaiting it; the literals become strings the called function
  // owns.
  return showAdminDeleteDialog(context, "Delete entry?", "This cannot be undone.");
}

Task<bool> showAdminLogoutDialog(BuildContext& context) {
  auto asking = showDialog<bool>(context, [](BuildContext& c) {
    return AlertDialog("Logout", "Are you sure you want to log out?",
                       {TextButton({.onPressed = [&c] { Navigator::of(c).pop(false); }, .label = "Cancel"}),
                        FilledButton({.onPressed = [&c] { Navigator::of(c).pop(true); },
                                      .label = "Logout",
                                      .style = {.background = kDanger, .foreground = Color(0xFFFFFFFF)}})});
  });
  const std::optional<bool> answer = co_await asking;
  // As with deletion, only an explicit true confirms.
  co_return answer.value_or(false);
}

// Both references are used after the first wait, so the page and the container must outlive it.
Task<void> runAdminLogout(StateBase& page, platform::ProviderContainer& container) {
  auto asking = showAdminLogoutDialog(page.context());
  const bool yes = co_await asking;
  if (!yes) co_return;
  auto signingOut = container.notifier(authProvider).logout();
  // The route changes only after the sign-out has finished; if that throws, the line below does
  // not run and the user stays on the page.
  co_await signingOut;
  // Asks the page for its context again instead of keeping one across the waits, and replaces the
  // route rather than adding one on top.
  platform::Router::of(page.context()).replace("/login");
}

}  // namespace hub::admin
