/*
 * Routes JSON method calls to the handler registered under a channel's name and carries the
 * outcome back as a reply envelope. MethodChannel::invoke packs a call, Messenger::send finds the
 * handler, and dispatch runs it and wraps its result or exception. invoke then unwraps the
 * envelope, so a failure in the handler reaches the caller as a ChannelError.
 */
#include "engine/embed/messenger.h"

#include "engine/async/uncaught.h"
#include "engine/embed/channel_error.h"
#include "engine/embed/method_channel.h"

namespace engine {
namespace {

nlohmann::json errorReply(const std::string& code, const std::string& message, const nlohmann::json& details) {
  nlohmann::json error = nlohmann::json::object();
  error["code"] = code;
  error["message"] = message;
  error["details"] = details;
  nlohmann::json reply = nlohmann::json::object();
  reply["error"] = std::move(error);
  return reply;
}

// Runs the handler and turns whatever it throws into an error envelope, so a
// failing plug-in never takes the caller's coroutine down with a foreign type.
Task<nlohmann::json> dispatch(MethodHandler handler, MethodCall call) {
  // The await stays inside the try, so this catches what the handler throws when called as well as
  // what its task fails with later.
  try {
    nlohmann::json result = co_await handler(std::move(call));
    nlohmann::json reply = nlohmann::json::object();
    reply["result"] = std::move(result);
    co_return reply;
  } catch (const ChannelError& e) {
    // Keeps the code and details the handler chose; the catch-all below has only a description to
    // pass on, under the code "error".
    co_return errorReply(e.code(), e.what(), e.details());
  } catch (...) {
    co_return errorReply("error", describeException(std::current_exception()), nullptr);
  }
}

}  // namespace

Messenger& Messenger::instance() {
  static Messenger messenger;
  return messenger;
}

void Messenger::setHandler(const std::string& channel, MethodHandler handler) {
  // An empty handler removes the entry rather than storing it, so hasHandler stays truthful and
  // send never calls an empty function.
  if (handler) {
    handlers_[channel] = std::move(handler);
  } else {
    handlers_.erase(channel);
  }
}

void Messenger::removeHandler(const std::string& channel) { handlers_.erase(channel); }

bool Messenger::hasHandler(const std::string& channel) const { return handlers_.count(channel) != 0; }

Task<nlohmann::json> Messenger::send(std::string channel, nlohmann::json message) {
  auto it = handlers_.find(channel);
  if (it == handlers_.end()) co_return errorReply("no_handler", "No handler on channel " + channel, nullptr);
  // The order matters: the key is looked up only in an object, and read only once it is known to
  // exist.
  if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
    co_return errorReply("bad_message", "A message names a method", nullptr);
  }
  // A message without "args" reaches the handler with a null value.
  MethodCall call{message["method"].get<std::string>(), message.value("args", nlohmann::json())};
  // A copy: the handler may replace itself while it runs.
  MethodHandler handler = it->second;
  co_return co_await dispatch(std::move(handler), std::move(call));
}

Messenger::ScopedHandler::ScopedHandler(std::string channel, MethodHandler handler, Messenger& messenger)
    : messenger_(messenger), channel_(std::move(channel)) {
  // previous_ stays empty when the channel had no handler. Guards on the same channel must end in
  // reverse order of creation, or an older handler is put back over a newer one.
  auto it = messenger_.handlers_.find(channel_);
  if (it != messenger_.handlers_.end()) previous_ = it->second;
  messenger_.setHandler(channel_, std::move(handler));
}

// With an empty previous_ this erases the channel, which is its state before the guard.
Messenger::ScopedHandler::~ScopedHandler() { messenger_.setHandler(channel_, std::move(previous_)); }

Task<nlohmann::json> MethodChannel::invoke(std::string method, nlohmann::json args) const {
  nlohmann::json message = nlohmann::json::object();
  message["method"] = std::move(method);
  message["args"] = std::move(args);
  nlohmann::json reply = co_await messenger_->send(name_, std::move(message));
  // The "error" key alone decides failure: a channel without a handler comes back as {"error":
  // {"code": "no_handler", ...}} and is thrown here with that code.
  if (reply.contains("error")) {
    const auto& e = reply["error"];
    throw ChannelError(e.value("code", std::string("error")), e.value("message", std::string()),
                       e.value("details", nlohmann::json()));
  }
  co_return reply.value("result", nlohmann::json());
}

}  // namespace engine
