#pragma once
// The dialog that answers a collaboration invite from the inbox: "Later"
// closes it, "Decline" and "Accept" send the answer and close it when the
// request has ended (the dialog stays, busy, meanwhile, so that one answer
// goes).

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::notifications {

struct InviteAnswer {
  bool accepted = false;
  std::optional<std::string> error;  // the failure's text; none when sent
};

// `respond(accept)` sends the answer; what it raises becomes the error.
// Nothing when "Later" or a dismissal closed it.
engine::Task<std::optional<InviteAnswer>> showCollaborationInviteDialog(
    engine::BuildContext& context, std::string message, std::function<engine::Task<void>(bool accept)> respond);

}  // namespace hub::notifications
