#pragma once
// The "Invite by email or phone" dialog. "Invite" runs `invite` with the
// trimmed entries and closes once it succeeded; with both entries empty it
// says "Enter email or phone" under them and stays, as it does (with the
// failure's message) when the invitation fails.

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/ui.h"
#include "features/collaboration/presentation/providers/collaboration_detail_notifier.h"

namespace hub::collaboration {

using InviteAction = std::function<engine::Task<CollaborationOutcome>(std::string email, std::string phone)>;

// Completes with the outcome's message once an invitation went out; none
// when the dialog was cancelled.
engine::Task<std::optional<std::string>> showInviteMemberDialog(engine::BuildContext& context, InviteAction invite);

}  // namespace hub::collaboration
