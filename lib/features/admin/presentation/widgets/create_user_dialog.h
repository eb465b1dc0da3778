#pragma once
// The console's "Create user" dialog. It offers only the roles the signed-in
// user may create, checks the input before sending, stays open and busy
// while it sends and keeps its input after a failure; the password is
// hidden and dropped with the dialog. True once the account was created.

#include "engine/async/task.h"
#include "engine/ui/component.h"

namespace hub::admin {

engine::Task<bool> showCreateUserDialog(engine::BuildContext& context);

}  // namespace hub::admin
