#pragma once
// How the room service words a failed request, and which failures mean the
// server was never reached (so a text may wait on the device instead).

#include <exception>
#include <string>

namespace hub::chat {

// "Cannot reach server at <address>. Ensure the API is running." for a
// connection error or time-out; else the answer's "detail" (also that of a
// refused upload), the failure's message, or its text.
std::string connectionErrorMessage(std::exception_ptr failure);

// The conversation list's failed load: "Please sign in again to view
// conversations." for a 401 (or a text naming 401 or "Unauthorized"), the
// unreachable server's text, the answer's "detail", the failure's message,
// else "Failed to load conversations."; a failure other than a request's:
// "Failed to load conversations. Check your connection.".
std::string conversationListError(std::exception_ptr failure);

// A failed user search: the unreachable server's text (`withReach`: the new
// conversation page says so; the forward sheet does not), else the answer's
// "detail", else "Failed to load users".
std::string userSearchError(std::exception_ptr failure, bool withReach);

// A failed start of a conversation: the unreachable server's text, the
// answer's "detail", the failure's message, else "Something went wrong"; a
// failure other than a request's: "Failed to start conversation. Check
// your connection.".
std::string startConversationError(std::exception_ptr failure);

// A failure to connect, or a time-out before any answer came: the message
// cannot have reached the server's answer stage, so queuing it is safe.
bool serverNotReached(std::exception_ptr failure);

}  // namespace hub::chat
