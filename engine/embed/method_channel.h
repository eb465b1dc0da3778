#pragma once
// MethodChannel: one named channel seen as method calls. The application
// calls invoke(); a plug-in installs the handler.

#include <nlohmann/json.hpp>

#include <string>

#include "engine/async/task.h"
#include "engine/embed/channel_error.h"
#include "engine/embed/messenger.h"

namespace engine {

class MethodChannel {
 public:
  explicit MethodChannel(std::string name, Messenger& messenger = Messenger::instance())
      : name_(std::move(name)), messenger_(&messenger) {}

  const std::string& name() const { return name_; }

  // Completes with the call's result or fails with ChannelError.
  Task<nlohmann::json> invoke(std::string method, nlohmann::json args = nullptr) const;

  void setHandler(MethodHandler handler) const { messenger_->setHandler(name_, std::move(handler)); }
  void removeHandler() const { messenger_->removeHandler(name_); }

 private:
  std::string name_;
  Messenger* messenger_;
};

}  // namespace engine
