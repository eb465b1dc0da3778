/*
 * Sends each secret store call over a method channel as a JSON object of arguments and awaits the
 * reply. Nothing is caught here, so an exception from the channel reaches the caller.
 */
#include "core/storage/plugin_secret_store.h"

#include "engine/embed/method_channel.h"

namespace hub {

engine::Task<std::optional<std::string>> PluginSecretStore::read(std::string key) {
  nlohmann::json args = nlohmann::json::object();
  args["key"] = key;
  auto value = co_await engine::MethodChannel(kChannel).invoke("read", std::move(args));
  // A reply of another type, null included, reads as no value.
  if (!value.is_string()) co_return std::nullopt;
  co_return value.get<std::string>();
}

engine::Task<void> PluginSecretStore::write(std::string key, std::string value) {
  nlohmann::json args = nlohmann::json::object();
  args["key"] = key;
  args["value"] = value;
  co_await engine::MethodChannel(kChannel).invoke("write", std::move(args));
}

engine::Task<void> PluginSecretStore::remove(std::string key) {
  nlohmann::json args = nlohmann::json::object();
  args["key"] = key;
  co_await engine::MethodChannel(kChannel).invoke("delete", std::move(args));
}

}  // namespace hub
