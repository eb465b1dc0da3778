#pragma once
// How the room service words a failed request, and which failures mean the
// server was never reached (so a text may wait on the device instead).

#include <exception>
#include <string>

namespace hub::chat {

// "Cannot reach server at <address>. Ensure the API is running." for a
// connection error or time-out; else the answer's "detail", the failure's
// message, or its text.
std::string connectionErrorMessage(std::exception_ptr failure);

// A failure to connect, or a time-out before any answer came: the message
// cannot have reached the server's answer stage, so queuing it is safe.
bool serverNotReached(std::exception_ptr failure);

}  // namespace hub::chat
