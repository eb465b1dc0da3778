#pragma once
// How the push treats a failed upload: transient failures (no network,
// time-outs, 429, 5xx, 401/403 once nobody is signed in) leave the row as it
// was for the next pass; anything else marks it "error" and it waits for its
// backoff before it is sent again.

#include <exception>
#include <stdexcept>
#include <string>

namespace hub::offline {

// An answer that is not what the wire format promises (not an object, no id).
struct UnexpectedAnswer : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool isTransientFailure(std::exception_ptr error, bool signedIn);
std::string failureText(std::exception_ptr error);

}  // namespace hub::offline
