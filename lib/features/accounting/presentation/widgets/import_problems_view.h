#pragma once
// The problems found in a pasted import, under its text: the first few, then
// "and N more", so a paste with many bad lines never pushes the page's
// button out of the window.

#include <string>
#include <vector>

#include "engine/ui/ui.h"

namespace hub::accounting {

inline constexpr std::size_t kImportProblemsShown = 5;

// None when there are no problems.
engine::Node importProblemsView(engine::BuildContext& context, const std::vector<std::string>& problems);

}  // namespace hub::accounting
