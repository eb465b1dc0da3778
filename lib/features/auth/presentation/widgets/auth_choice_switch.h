#pragma once
// The two-way switch of the sign-in pages ("Farmer" / "Customer / Buyer",
// "Email" / "Phone"): a tinted box with two segments of equal width, the
// chosen one filled with the primary colour.

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ui.h"

namespace hub::auth {

struct AuthChoice {
  std::string label;
  std::string icon;
};

engine::Node authChoiceSwitch(engine::BuildContext& context, std::vector<AuthChoice> choices, int selected,
                              std::function<void(int)> onSelected);

}  // namespace hub::auth
