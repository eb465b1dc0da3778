#pragma once
// Messenger: the process's named message channels between the application
// library and the native plug-ins. A message is a JSON method call
// {"method": name, "args": value}; the reply is {"result": value} or
// {"error": {"code", "message", "details"}}. Nothing here needs GTK, so tests
// of the application register fake handlers on it headless.

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

#include "engine/async/task.h"

namespace engine {

struct MethodCall {
  std::string method;
  nlohmann::json args;
};

// Answers a call with its result, or fails with ChannelError (any other
// exception becomes the code "error" with the exception's message).
using MethodHandler = std::function<Task<nlohmann::json>(MethodCall call)>;

class Messenger {
 public:
  // The one messenger the view and the plug-ins share.
  static Messenger& instance();

  // Installs the handler of a channel, replacing an earlier one.
  void setHandler(const std::string& channel, MethodHandler handler);
  void removeHandler(const std::string& channel);
  bool hasHandler(const std::string& channel) const;

  // Delivers a message and completes with the reply envelope. A channel
  // nobody handles answers with the error code "no_handler".
  Task<nlohmann::json> send(std::string channel, nlohmann::json message);

  // Installs a handler for the lifetime of the guard (tests), restoring the
  // one it replaced.
  class ScopedHandler {
   public:
    ScopedHandler(std::string channel, MethodHandler handler, Messenger& messenger = Messenger::instance());
    ~ScopedHandler();
    ScopedHandler(const ScopedHandler&) = delete;
    ScopedHandler& operator=(const ScopedHandler&) = delete;

   private:
    Messenger& messenger_;
    std::string channel_;
    MethodHandler previous_;
  };

 private:
  std::map<std::string, MethodHandler> handlers_;
};

}  // namespace engine
