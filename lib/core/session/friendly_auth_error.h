#pragma once
// The sentence a user reads when a sign-in request fails, by failure kind and
// status. One owner, so every sign-in page words a failure the same way.

#include <exception>
#include <string>

namespace hub {

std::string friendlyAuthError(const std::exception& error);
std::string friendlyAuthError(std::exception_ptr error);

}  // namespace hub
