#pragma once
// The three transient messages of the sign-in pages: each replaces the one on
// screen and shows a white icon before its text.

#include <string>

namespace engine {
class BuildContext;
}

namespace hub::auth {

void showAuthError(engine::BuildContext& context, const std::string& text);
void showAuthSuccess(engine::BuildContext& context, const std::string& text);
void showAuthInfo(engine::BuildContext& context, const std::string& text);

}  // namespace hub::auth
