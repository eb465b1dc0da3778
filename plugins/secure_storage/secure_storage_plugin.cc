#include "plugins/secure_storage/secure_storage_plugin.h"

#include <libsecret/secret.h>

#include <map>
#include <optional>
#include <string>

#include "engine/async/promise.h"
#include "engine/async/worker.h"
#include "engine/base/lazy_library.h"
#include "engine/embed/channel_error.h"
#include "engine/embed/messenger.h"

namespace {

using nlohmann::json;

// libsecret is opened on the first call rather than linked, so starting the
// program does not load it; a machine without it is treated like one without
// a Secret Service.
// clang-format off
#define LIBSECRET_FUNCTIONS(X) \
  X(secret_password_lookup_sync) \
  X(secret_password_free) \
  X(secret_password_store_sync) \
  X(secret_password_clear_sync) \
  X(secret_password_clearv_sync) \
  X(secret_service_search_sync) \
  X(secret_item_get_attributes) \
  X(secret_item_get_secret) \
  X(secret_value_get_text) \
  X(secret_value_unref)
// clang-format on

struct SecretFunctions {
  LIBSECRET_FUNCTIONS(QH_LAZY_FUNCTION)
};

QH_LAZY_TABLE(SecretFunctions, secret, "libsecret-1.so.0", LIBSECRET_FUNCTIONS)

const SecretSchema* schema() {
  static const SecretSchema s = {"com.quorvel.hub",
                                 SECRET_SCHEMA_NONE,
                                 {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}};
  return &s;
}

// No Secret Service to talk to (no session bus, nothing owning the name),
// as opposed to a refusal (locked keyring, cancelled prompt).
bool service_unavailable(const GError* error) {
  if (error->domain == G_DBUS_ERROR) return true;
  return error->domain == G_IO_ERROR && error->code != G_IO_ERROR_CANCELLED;
}

// Whether an item of the schema holds `key`, found without loading any
// secret. False with `error` set when the service could not be asked.
bool is_stored(const std::string& key, GError** error) {
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(attributes, const_cast<gchar*>("key"), const_cast<gchar*>(key.c_str()));
  GList* items = secret().secret_service_search_sync(nullptr, schema(), attributes, SECRET_SEARCH_NONE, nullptr, error);
  g_hash_table_unref(attributes);
  const bool found = items != nullptr;
  g_list_free_full(items, g_object_unref);
  return found;
}

// What one call on the keyring thread gives back to the main thread.
struct Reply {
  bool failed = false;
  bool unavailable = false;
  std::string message;
  std::optional<std::string> value;
  json all = json::object();
};

// Takes (and frees) the error of a libsecret call.
Reply reply_for(GError* error) {
  Reply reply;
  if (!error) return reply;
  reply.failed = true;
  reply.unavailable = service_unavailable(error);
  reply.message = error->message;
  g_error_free(error);
  return reply;
}

// Every libsecret call runs here, one after another, with the library's
// blocking functions: opening the encrypted session with the service costs a
// key exchange of some 20 ms of computation, which must not hold up the
// window's first frame. Never destroyed: a call blocked at exit (a keyring
// prompt) must not hold up the exit either. Calls are named before they are
// awaited: a lambda temporary inside co_await is destroyed twice by GCC 12.
engine::Worker& keyring_thread() {
  static engine::Worker* worker = new engine::Worker("keyring");
  return *worker;
}

class SecureStorage {
 public:
  engine::Task<json> handle(engine::MethodCall call) {
    const json& args = call.args;
    if (call.method == "read") co_return co_await read(key_of(args));
    if (call.method == "write") {
      if (!args.is_object() || !args.contains("value") || !args["value"].is_string()) {
        throw engine::ChannelError("invalid_argument", "write needs a string value");
      }
      co_await write(key_of(args), args["value"].get<std::string>());
      co_return json(nullptr);
    }
    if (call.method == "delete") {
      co_await remove(key_of(args));
      co_return json(nullptr);
    }
    if (call.method == "readAll") co_return co_await readAll();
    if (call.method == "deleteAll") {
      co_await removeAll();
      co_return json(nullptr);
    }
    throw engine::ChannelError("not_implemented", "Unknown method " + call.method);
  }

 private:
  static std::string key_of(const json& args) {
    if (!args.is_object() || !args.contains("key") || !args["key"].is_string()) {
      throw engine::ChannelError("invalid_argument", "a string key is required");
    }
    return args["key"].get<std::string>();
  }

  // Whether to ask the Secret Service; switches to memory for good when
  // libsecret itself cannot be loaded.
  bool use_service() {
    if (in_memory_) return false;
    try {
      secret();
    } catch (const engine::LibraryUnavailable& missing) {
      g_message("The Secret Service cannot be reached (%s); secrets are kept in memory until the program exits",
                missing.what());
      in_memory_ = true;
    }
    return !in_memory_;
  }

  // Switches to memory for good when the service is unreachable; any other
  // failure is the caller's.
  void fail_or_fall_back(const Reply& reply) {
    if (reply.unavailable) {
      if (!in_memory_) {
        g_message("No Secret Service answered (%s); secrets are kept in memory until the program exits",
                  reply.message.c_str());
      }
      in_memory_ = true;
      return;
    }
    throw engine::ChannelError("secret_service", reply.message);
  }

  engine::Task<json> read(std::string key) {
    if (use_service()) {
      auto call = [key] {
        GError* error = nullptr;
        // Whether the key is stored at all is asked first: the search loads no
        // secret and so opens no encrypted session, whose key exchange a start
        // without a stored session (the first one) would pay for nothing.
        if (!is_stored(key, &error)) return reply_for(error);
        gchar* value = secret().secret_password_lookup_sync(schema(), nullptr, &error, "key", key.c_str(), nullptr);
        Reply r = reply_for(error);
        if (value) r.value = value;
        secret().secret_password_free(value);
        return r;
      };
      auto calling = keyring_thread().run(std::move(call));
      Reply reply = co_await calling;
      if (!reply.failed) co_return reply.value ? json(*reply.value) : json(nullptr);
      fail_or_fall_back(reply);
    }
    auto it = memory_.find(key);
    co_return it == memory_.end() ? json(nullptr) : json(it->second);
  }

  engine::Task<void> write(std::string key, std::string value) {
    if (use_service()) {
      auto call = [key, value] {
        GError* error = nullptr;
        const std::string label = "com.quorvel.hub: " + key;
        const gboolean stored =
            secret().secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(),
                                                nullptr, &error, "key", key.c_str(), nullptr);
        Reply r = reply_for(error);
        if (!stored && !r.failed) {
          r.failed = true;
          r.message = "the secret was not stored";
        }
        return r;
      };
      auto calling = keyring_thread().run(std::move(call));
      Reply reply = co_await calling;
      if (!reply.failed) co_return;
      fail_or_fall_back(reply);
    }
    memory_[key] = std::move(value);
  }

  engine::Task<void> remove(std::string key) {
    if (use_service()) {
      auto call = [key] {
        GError* error = nullptr;
        // FALSE without an error: there was nothing to delete.
        secret().secret_password_clear_sync(schema(), nullptr, &error, "key", key.c_str(), nullptr);
        return reply_for(error);
      };
      auto calling = keyring_thread().run(std::move(call));
      Reply reply = co_await calling;
      if (!reply.failed) co_return;
      fail_or_fall_back(reply);
    }
    memory_.erase(key);
  }

  engine::Task<json> readAll() {
    if (use_service()) {
      auto call = [] {
        GError* error = nullptr;
        GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
        GList* items = secret().secret_service_search_sync(
            nullptr, schema(), attributes,
            static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS),
            nullptr, &error);
        g_hash_table_unref(attributes);
        Reply r = reply_for(error);
        for (GList* l = items; l; l = l->next) {
          auto* item = static_cast<SecretItem*>(l->data);  // the search returns items only
          GHashTable* attrs = secret().secret_item_get_attributes(item);
          auto* key = static_cast<const gchar*>(g_hash_table_lookup(attrs, "key"));
          SecretValue* stored = secret().secret_item_get_secret(item);
          if (key && stored) {
            if (const gchar* text = secret().secret_value_get_text(stored)) r.all[key] = text;
          }
          if (stored) secret().secret_value_unref(stored);
          g_hash_table_unref(attrs);
        }
        g_list_free_full(items, g_object_unref);
        return r;
      };
      auto calling = keyring_thread().run(std::move(call));
      Reply reply = co_await calling;
      if (!reply.failed) co_return reply.all;
      fail_or_fall_back(reply);
    }
    json all = json::object();
    for (const auto& [k, v] : memory_) all[k] = v;
    co_return all;
  }

  engine::Task<void> removeAll() {
    if (use_service()) {
      auto call = [] {
        GError* error = nullptr;
        GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
        secret().secret_password_clearv_sync(schema(), attributes, nullptr, &error);
        g_hash_table_unref(attributes);
        return reply_for(error);
      };
      auto calling = keyring_thread().run(std::move(call));
      Reply reply = co_await calling;
      if (!reply.failed) co_return;
      fail_or_fall_back(reply);
    }
    memory_.clear();
  }

  bool in_memory_ = false;
  std::map<std::string, std::string> memory_;
};

}  // namespace

void secure_storage_plugin_register_with_registrar(QhPluginRegistrar*) {
  auto storage = std::make_shared<SecureStorage>();
  engine::Messenger::instance().setHandler(
      SECURE_STORAGE_CHANNEL, [storage](engine::MethodCall call) { return storage->handle(std::move(call)); });
}
