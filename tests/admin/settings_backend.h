#pragma once
// The console's settings on the admin fixture's fake back end, kept in
// memory: the platform configuration (a secret "smtp_password" whose stored
// value is "sk-TEST-9f3", kept when a blank value arrives, and a boolean
// item) and the custom settings, created, updated and deleted. The fixture's
// refusal list answers 403 to roles outside the console before any of these.
//
// `reply` lets a test answer a request itself; `hold` keeps an answer back
// until its predicate says true.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/admin/admin_fixture.h"

namespace hub::admin::testing {

inline constexpr const char* kStoredSecret = "sk-TEST-9f3";

inline json customSetting(std::int64_t id, const std::string& key) {
  return {{"id", id},
          {"key", key},
          {"value", "v" + std::to_string(id)},
          {"value_type", "string"},
          {"is_public", false},
          {"created_at", "2025-01-05T10:00:00Z"}};
}

class SettingsBackend {
 public:
  explicit SettingsBackend(AdminApp& app) : app_(app) {
    config = json::array({{{"key", "smtp_password"},
                           {"description", "Mail server password"},
                           {"value_type", "string"},
                           {"value", kStoredSecret},
                           {"is_secret", true}},
                          {{"key", "maintenance_mode"},
                           {"description", "Closes the service for maintenance"},
                           {"value_type", "boolean"},
                           {"value", "false"},
                           {"is_secret", false}}});
    serve("GET", "/admin/platform-config", [this](const RecordedRequest&) { return Reply::json(config); });
    serve("PUT", "/admin/platform-config", [this](const RecordedRequest& r) {
      const json body = r.json();
      for (json& item : config)
        if (item.value("key", "") == body.value("key", "")) {
          const bool secret = item.contains("is_secret") && item["is_secret"] != false && !item["is_secret"].is_null();
          const bool keep = secret && body.value("value", "").empty();
          if (!keep) item["value"] = body["value"];
        }
      return Reply::json({{"ok", true}});
    });
    serve("GET", "/admin/settings", [this](const RecordedRequest&) { return Reply::json(settings); });
    serve("POST", "/admin/settings", [this](const RecordedRequest& r) {
      json created = r.json();
      created["id"] = ++lastId;
      created["created_at"] = "2025-01-05T10:00:00Z";
      settings.push_back(created);
      return Reply::json(created, 201);
    });
    serve("PUT", "/admin/settings/:id", [this](const RecordedRequest& r) {
      for (json& s : settings)
        if (s["id"] == std::stoll(r.param("id"))) {
          json changed = r.json();
          for (auto it = changed.begin(); it != changed.end(); ++it) s[it.key()] = it.value();
          return Reply::json(s);
        }
      return Reply::json({{"detail", "Not found"}}, 404);
    });
    serve("DELETE", "/admin/settings/:id", [this](const RecordedRequest& r) {
      json kept = json::array();
      for (const json& s : settings)
        if (s["id"] != std::stoll(r.param("id"))) kept.push_back(s);
      settings = kept;
      return Reply::withStatus(204);
    });
  }

  json config;
  json settings = json::array();
  std::int64_t lastId = 100;

  std::function<std::optional<Reply>(const std::string& method, const RecordedRequest&)> reply;
  std::function<std::function<bool()>(const std::string& method, const RecordedRequest&)> hold;
  std::mutex mutex;

 private:
  void serve(const std::string& method, const std::string& pattern, std::function<Reply(const RecordedRequest&)> h) {
    app_.serve(method, pattern, [this, method, h](const RecordedRequest& r) {
      std::function<bool()> held;
      {
        std::lock_guard lock(mutex);
        if (reply)
          if (auto own = reply(method, r)) return *own;
        if (hold) held = hold(method, r);
      }
      Reply answer = [&] {
        std::lock_guard lock(mutex);
        return h(r);
      }();
      if (held) answer.until(held);
      return answer;
    });
  }

  AdminApp& app_;
};

}  // namespace hub::admin::testing
