#pragma once
// Opening links with the desktop's handlers.

#include <string>

#include "engine/async/task.h"

namespace hub {

// The link's scheme in lower case when it may be opened (http, https,
// mailto, tel, sms); "" otherwise. Links come from outside (push messages,
// server texts): file:, javascript: or custom schemes are never opened.
std::string launchableScheme(const std::string& url);

// Opens the trimmed link with the URL launcher; false when it has no scheme,
// a refused one, or the launcher fails. Never raises.
engine::Task<bool> launchExternalUrl(std::string url);

}  // namespace hub
