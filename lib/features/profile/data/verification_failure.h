#pragma once
// What the verification screen says of a failed request: the back end's
// "detail" where its answer has one, and whether the failure means there is
// no submission yet.

#include <exception>
#include <string>

namespace hub::profile {

// The text shown for a failure. With `connectionText`, a request that never
// reached the server says so ("Cannot reach server. …").
std::string verificationFailureText(std::exception_ptr error, bool connectionText);
// A 404: nothing has been submitted yet, which is no failure to show.
bool isVerificationNotFound(std::exception_ptr error);

}  // namespace hub::profile
