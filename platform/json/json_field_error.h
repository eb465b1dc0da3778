#pragma once
// The one error a record's strict reader throws: a required member is missing
// or has the wrong type. It names the key so that a log line says which field
// of which answer broke.

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class JsonFieldError : public std::runtime_error {
 public:
  // `problem` completes "field \"<key>\" ...", e.g. "is missing".
  JsonFieldError(std::string_view key, std::string_view problem)
      : std::runtime_error("field \"" + std::string(key) + "\" " + std::string(problem)), key_(key) {}

  const std::string& key() const { return key_; }

 private:
  std::string key_;
};

}  // namespace platform
