#pragma once
// The two stores TokenStorage sits on: the platform's secret store, and the
// plain preferences where earlier versions kept the same keys.

#include <optional>
#include <string>

#include "engine/async/task.h"

namespace hub {

// Failures are raised as exceptions; TokenStorage absorbs them.
class SecretStore {
 public:
  virtual ~SecretStore() = default;
  virtual engine::Task<std::optional<std::string>> read(std::string key) = 0;
  virtual engine::Task<void> write(std::string key, std::string value) = 0;
  virtual engine::Task<void> remove(std::string key) = 0;
};

class PlainKeyValues {
 public:
  virtual ~PlainKeyValues() = default;
  virtual std::optional<std::string> getString(const std::string& key) = 0;
  virtual void remove(const std::string& key) = 0;
};

}  // namespace hub
