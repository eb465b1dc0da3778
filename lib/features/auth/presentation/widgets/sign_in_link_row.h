#pragma once
// "Already have an account? Sign In": a muted question and the text button
// that goes to the sign-in page, under the forms of the sign-in pages.

#include <string>

#include "engine/ui/ui.h"

namespace hub::auth {

engine::Node signInLinkRow(engine::BuildContext& context, std::string question, std::string label = "Sign In");

}  // namespace hub::auth
