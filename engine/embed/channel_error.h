#pragma once
// The failure of a method call on a message channel: a machine-readable code,
// a message for people and optional details.

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace engine {

class ChannelError : public std::runtime_error {
 public:
  ChannelError(std::string code, const std::string& message, nlohmann::json details = nullptr)
      : std::runtime_error(message), code_(std::move(code)), details_(std::move(details)) {}

  const std::string& code() const { return code_; }
  const nlohmann::json& details() const { return details_; }

 private:
  std::string code_;
  nlohmann::json details_;
};

}  // namespace engine
