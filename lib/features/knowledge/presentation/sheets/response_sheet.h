#pragma once
// The response sheet: "Share Your Experience" with its three fields, fresh
// each time it opens. "Submit Response" checks the fields in place and runs
// `post`; the sheet closes with true when the post went through, and stays
// with what was typed when it failed (`post` says why, as its text).

#include <functional>
#include <optional>
#include <string>

#include "engine/async/task.h"
#include "engine/ui/ui.h"

namespace hub::knowledge {

struct ResponseDraft {
  std::string actionTaken;
  std::string duration;
  std::string observedOutcome;
};

// The failure's text, or none when the response was posted.
using PostResponse = std::function<engine::Task<std::optional<std::string>>(ResponseDraft)>;

// The field's message, or none when its trimmed text has at least 10 characters.
std::optional<std::string> responseFieldError(const std::string& text);

engine::Task<std::optional<bool>> showResponseSheet(engine::BuildContext& context, PostResponse post);

}  // namespace hub::knowledge
