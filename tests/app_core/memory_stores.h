#pragma once
// In-memory stand-ins for the secret store and the plain preferences, for
// the algorithm tests of TokenStorage and its callers. The real secret store
// is exercised against a Secret Service in app_keyring_tests.

#include <map>
#include <stdexcept>

#include "core/storage/secret_store.h"

namespace hub::test_support {

// `failing` makes every call raise, as a locked or missing keyring would.
class MemorySecrets : public SecretStore {
 public:
  std::map<std::string, std::string> values;
  bool failing = false;

  engine::Task<std::optional<std::string>> read(std::string key) override {
    if (failing) throw std::runtime_error("keyring unavailable");
    auto it = values.find(key);
    if (it == values.end()) co_return std::nullopt;
    co_return it->second;
  }
  engine::Task<void> write(std::string key, std::string value) override {
    if (failing) throw std::runtime_error("keyring unavailable");
    values[key] = value;
    co_return;
  }
  engine::Task<void> remove(std::string key) override {
    if (failing) throw std::runtime_error("keyring unavailable");
    values.erase(key);
    co_return;
  }
};

class MemoryPrefs : public PlainKeyValues {
 public:
  std::map<std::string, std::string> values;
  std::optional<std::string> getString(const std::string& key) override {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  void remove(const std::string& key) override { values.erase(key); }
};

}  // namespace hub::test_support
