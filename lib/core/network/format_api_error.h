#pragma once
// The one place that turns a failed request into text for the user.

#include <exception>
#include <string>

namespace hub {

// The answer's "detail" (a list gives each item's "msg" on its own line),
// else a non-empty text body, else the failure's message, else
// "Request failed". Other errors give their own text.
std::string formatApiError(const std::exception& error);
std::string formatApiError(std::exception_ptr error);

}  // namespace hub
