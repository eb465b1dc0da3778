#pragma once
// The platform's secret store, reached through the secure-storage plug-in's
// message channel.

#include "core/storage/secret_store.h"

namespace hub {

class PluginSecretStore final : public SecretStore {
 public:
  static constexpr const char* kChannel = "quorvel_hub/secure_storage";

  engine::Task<std::optional<std::string>> read(std::string key) override;
  engine::Task<void> write(std::string key, std::string value) override;
  engine::Task<void> remove(std::string key) override;
};

}  // namespace hub
