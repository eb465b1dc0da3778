#pragma once
// Whether two URLs share an origin: the test before any credential leaves
// for an address (the bearer token goes to the API's own origin only).

#include <string>

namespace platform::http {

// Scheme, host (without regard to case) and port (the scheme's default when
// absent) of both URLs are equal. False when either cannot be parsed.
bool sameOrigin(const std::string& url, const std::string& origin);

// The scheme is http or https (without regard to case): the only addresses
// a request may go to, however it was given or redirected.
bool isWebUrl(const std::string& url);

}  // namespace platform::http
