/*
 * Asks the user to answer an invite and closes only once the request has ended. Each answer button
 * starts answerAndClose, which awaits the caller's `respond` and then pops the dialog with an
 * InviteAnswer holding the choice and any error. "Later" pops without a value, so the caller gets
 * none and nothing is sent.
 */
#include "features/notifications/presentation/widgets/collaboration_invite_dialog.h"

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"

namespace hub::notifications {

using namespace engine;

namespace {

constexpr Color kAcceptGreen = 0xFF2E7D32;

// By value: the button that starts it may be rebuilt before the answer.
Task<void> answerAndClose(Navigator navigator, std::function<Task<void>(bool)> respond, bool accept) {
  InviteAnswer answer{.accepted = accept};
  // Both handlers are needed so that the pop below is reached after any exception; otherwise the
  // dialog would stay open with its caller still waiting.
  try {
    auto sending = respond(accept);
    co_await sending;
  } catch (const std::exception& e) {
    answer.error = formatApiError(e);
  } catch (...) {
    answer.error = "Request failed";
  }
  navigator.pop(answer);
}

}  // namespace

Task<std::optional<InviteAnswer>> showCollaborationInviteDialog(BuildContext& context, std::string message,
                                                                std::function<Task<void>(bool)> respond) {
  // `message` and `respond` are copied into the builder, which can run after this call has
  // returned.
  return showDialog<InviteAnswer>(context, [message, respond](BuildContext& c) {
    const auto& th = theme::themeOf(c);
    const Color error = th.colorScheme.error;
    // Makes one action per button: the choice is fixed here, the request starts only on a press.
    auto answering = [&c, respond](bool accept) -> Action {
      return [&c, respond, accept] { return answerAndClose(Navigator::of(c), respond, accept); };
    };
    return Dialog({.icon = Icon("group_add", {.size = 32, .color = th.colorScheme.primary}),
                   .title = Text("Collaboration invite"),
                   .content = Text(message),
                   .actions = {TextButton({.onPressed = [&c] { Navigator::of(c).pop(); }, .label = "Later"}),
                               OutlinedButton({.action = answering(false),
                                               .label = "Decline",
                                               .style = {.foreground = error, .borderColor = error}}),
                               FilledButton({.action = answering(true),
                                             .label = "Accept",
                                             .style = {.background = kAcceptGreen, .foreground = 0xFFFFFFFF}})}});
  });
}

}  // namespace hub::notifications
