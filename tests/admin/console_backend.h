/*
 * Answers the console's requests from JSON records held in public fields that a test fills and
 * changes directly. Building a ConsoleBackend registers its routes on the AdminApp; each handler
 * then locks the mutex and reads the fields as they are at that moment, so changes made after
 * construction show in the next answer. Changing requests write to the same fields, which is how a
 * later list shows their effect. The optional replies and totals override what would be answered.
 * The handlers keep a pointer to the object, so it must stay alive while requests can still
 * arrive.
 */
#pragma once
// The console's accounts, verifications, deletion requests and actions log on
// the admin fixture's fake back end, kept in memory. Besides the fixture's
// refusal list by role, the back end refuses (403) by its own account rules,
// written out here and never derived from the client's ConsolePermissions:
// - only a super_admin activates or deactivates an admin or super_admin
//   account, and nobody deactivates their own;
// - only a super_admin changes an account's role, or the e-mail or phone of
//   an admin, moderator or super_admin account;
// - only a super_admin creates an admin or moderator; nobody a super_admin.

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/admin/admin_fixture.h"

namespace hub::admin::testing {

inline json consoleUser(std::int64_t id, const std::string& role, const std::string& name = "") {
  return {{"id", id},
          {"full_name", name.empty() ? "User " + std::to_string(id) : name},
          {"email", "user" + std::to_string(id) + "@example.org"},
          {"phone_number", "+26599900" + std::to_string(id)},
          {"bio", nullptr},
          {"role", role},
          {"is_active", true},
          {"is_verified", false},
          {"created_at", "2025-01-05T14:03:09.5+02:00"},
          {"updated_at", "2025-02-01T08:00:00Z"}};
}

inline Reply forbidden() { return Reply::json({{"detail", "Not enough permissions"}}, 403); }

class ConsoleBackend {
 public:
  explicit ConsoleBackend(AdminApp& app) : app_(app) {
    serveAccounts();
    serveVerifications();
    serveDeletionRequests();
    serveActions();
  }

  // Accounts by id; the list answers them in id order. `usersTotal` (when
  // set) is the "total" the list says, whatever it holds.
  std::map<std::int64_t, json> users;
  std::optional<std::int64_t> usersTotal;
  // Returned before the body is read or the role rules run, and no account is stored.
  std::optional<Reply> createReply;  // instead of creating

  // Pending verifications, and each one's document (body, content type; an
  // empty type sends no content type header).
  std::vector<json> verifications;
  // Changes only the reported number, not the rows: with two submissions held and 21 set here, the
  // list still returns two rows. Unset, the number of rows held is reported.
  std::optional<std::int64_t> verificationsTotal;
  std::map<std::int64_t, std::pair<std::string, std::string>> documents;
  // Stays in force for each PATCH until it is reset, and while it is set no submission is removed.
  std::optional<Reply> patchReply;

  std::vector<json> deletionRequests;
  std::optional<std::int64_t> deletionTotal;

  // The actions log, paged by the request; `actionsReply` instead when set.
  std::vector<json> actions;
  // Receives the request itself, so the answer can depend on its query. It is called without the
  // mutex held.
  std::function<Reply(const RecordedRequest&)> actionsReply;

  // Held by the handlers while they use the fields above. It is not recursive, so code that
  // already holds it must not lock it again.
  std::mutex mutex;

  // `count` log rows, "Action n" by "Admin n", cycling through the categories.
  static std::vector<json> actionLog(int count) {
    static const char* const types[] = {"user_management", "farm_management", "market_control"};
    std::vector<json> rows;
    // Rows count from 1 and the types from 0, hence n - 1: rows 1 and 4 are both user_management.
    for (int n = 1; n <= count; ++n)
      rows.push_back({{"action_type", types[(n - 1) % 3]},
                      {"description", "Action " + std::to_string(n)},
                      {"admin_name", "Admin " + std::to_string(n)},
                      {"created_at", "2025-01-05T15:04:00Z"}});
    return rows;
  }

 private:
  std::string roleOf(const RecordedRequest& r) const { return app_.callerRole(r); }
  std::int64_t callerId(const RecordedRequest& r) const { return app_.callerId(r); }

  // The id must be numeric; std::stoll throws on anything else.
  static std::int64_t idOf(const RecordedRequest& r) { return std::stoll(r.param("id")); }
  static bool higherStaff(const std::string& role) { return role == "admin" || role == "super_admin"; }
  static bool staff(const std::string& role) { return higherStaff(role) || role == "moderator"; }

  // Pages count from 1: page 2 of size 20 covers indexes 20 to 39. A page past the end has no
  // items but still reports the total, and a given total replaces the count without adding rows.
  static json page(const std::vector<json>& all, const RecordedRequest& r, std::optional<std::int64_t> total) {
    const int page = std::stoi(r.queryParam("page").value_or("1"));
    const int size = std::stoi(r.queryParam("page_size").value_or("20"));
    json items = json::array();
    for (std::size_t i = std::size_t((page - 1) * size); i < all.size() && i < std::size_t(page * size); ++i)
      items.push_back(all[i]);
    return {{"items", items}, {"total", total.value_or(std::int64_t(all.size()))}};
  }

  void serveAccounts() {
    app_.serve("GET", "/admin/users", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex);
      std::vector<json> all;
      const auto role = r.queryParam("role");
      for (const auto& [id, user] : users)
        if (!role || user.value("role", "") == *role) all.push_back(user);
      return Reply::json(page(all, r, usersTotal));
    });
    app_.serve("POST", "/admin/users", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex);
      if (createReply) return *createReply;
      const json body = r.json();
      const std::string role = body.value("role", "");
      // A super_admin role is refused for every caller, the other staff roles for callers who are
      // not super_admin. An admin may thus create a farmer but not a moderator.
      if (role == "super_admin" || (staff(role) && roleOf(r) != "super_admin")) return forbidden();
      // The map is ordered by id, so its last key is the highest: after 7 comes 8, and an empty
      // store starts at 100.
      const std::int64_t id = users.empty() ? 100 : users.rbegin()->first + 1;
      json user = consoleUser(id, role, body.value("full_name", ""));
      // Replaces the address consoleUser made up from the id with the one that was sent.
      user["email"] = body.value("email", "");
      users[id] = user;
      return Reply::json(user, 201);
    });
    app_.serve("GET", "/users/:id", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex);
      auto it = users.find(idOf(r));
      return it == users.end() ? Reply::json({{"detail", "Not found"}}, 404) : Reply::json(it->second);
    });
    app_.serve("PUT", "/users/:id", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex);
      auto it = users.find(idOf(r));
      if (it == users.end()) return Reply::json({{"detail", "Not found"}}, 404);
      const json body = r.json();
      json& user = it->second;
      const bool super = roleOf(r) == "super_admin";
      // Only a different role is refused, so a save that sends every key with the role unchanged
      // passes. The contains check must come first, because body is const and indexing a missing
      // key in it is not allowed.
      if (!super && body.contains("role") && body["role"] != user["role"]) return forbidden();
      // A key left out reads as null here and so differs from a stored address or number. A caller
      // who is not super_admin must therefore send both unchanged when editing a staff account.
      if (!super && staff(user.value("role", "")) &&
          (body.value("email", json()) != user.value("email", json()) ||
           body.value("phone_number", json()) != user.value("phone_number", json())))
        return forbidden();
      // This covers admin and super_admin accounts but not moderators. An account without the key
      // counts as active, so sending true for it is no change.
      if (!super && higherStaff(user.value("role", "")) && body.contains("is_active") &&
          body["is_active"] != user.value("is_active", json(true)))
        return forbidden();
      // The checks are all above this loop, so a refused save changes nothing. Each key sent is
      // written over the stored one, nulls included; keys not sent stay as they are.
      for (const auto& [key, value] : body.items()) user[key] = value;
      return Reply::json(user);
    });
    for (const char* verb : {"activate", "deactivate"}) {
      const bool on = std::string(verb) == "activate";
      // The flag is captured by value because the handler runs long after this pass of the loop
      // has ended.
      app_.serve("POST", std::string("/users/:id/") + verb, [this, on](const RecordedRequest& r) {
        std::lock_guard lock(mutex);
        auto it = users.find(idOf(r));
        if (it == users.end()) return Reply::json({{"detail", "Not found"}}, 404);
        if (higherStaff(it->second.value("role", "")) && roleOf(r) != "super_admin") return forbidden();
        // Holds for a super_admin too. Activating one's own account is not stopped here, though an
        // admin is already refused by the line above.
        if (!on && it->first == callerId(r)) return forbidden();
        it->second["is_active"] = on;
        return Reply::json({{"ok", true}});
      });
    }
    for (const char* verb : {"verify", "unverify"}) {
      const bool on = std::string(verb) == "verify";
      app_.serve("POST", std::string("/users/:id/") + verb, [this, on](const RecordedRequest& r) {
        std::lock_guard lock(mutex);
        auto it = users.find(idOf(r));
        if (it == users.end()) return Reply::json({{"detail", "Not found"}}, 404);
        // This handler checks only that the account exists; it has no role rule of its own.
        it->second["is_verified"] = on;
        return Reply::json({{"is_verified", on}});
      });
    }
    app_.serve("DELETE", "/users/:id", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex);
      // Erasing by key returns how many were removed, 1 or 0, which decides between 204 and 404.
      return users.erase(idOf(r)) ? Reply::withStatus(204) : Reply::json({{"detail", "Not found"}}, 404);
    });
  }

  void serveVerifications() {
    app_.serve("GET", "/verifications/pending", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex);
      return Reply::json(page(verifications, r, verificationsTotal));
    });
    app_.serve("PATCH", "/verifications/:id", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex);
      if (patchReply) return *patchReply;
      const std::int64_t id = idOf(r);
      // Approve and reject both just take the submission out of the queue; the status in the body
      // is not looked at. An id that matches nothing is answered with ok as well.
      verifications.erase(std::remove_if(verifications.begin(), verifications.end(),
                                         [id](const json& v) { return v.value("id", 0) == id; }),
                          verifications.end());
      return Reply::json({{"ok", true}});
    });
    app_.serve("GET", "/verifications/:id/document", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex);
      auto it = documents.find(idOf(r));
      if (it == documents.end()) return Reply::json({{"detail", "Not found"}}, 404);
      Reply reply = Reply::bytes(it->second.first, it->second.second);
      return reply;
    });
  }

  void serveDeletionRequests() {
    app_.serve("GET", "/admin/deletion-requests", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex);
      return Reply::json(page(deletionRequests, r, deletionTotal));
    });
    app_.serve("POST", "/admin/deletion-requests/:id/approve", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex);
      const std::int64_t id = idOf(r);
      // Ids are compared as JSON values, so a request whose id is missing or null matches no
      // number and stays in the list.
      deletionRequests.erase(std::remove_if(deletionRequests.begin(), deletionRequests.end(),
                                            [id](const json& v) { return v.value("id", json()) == json(id); }),
                             deletionRequests.end());
      return Reply::json({{"ok", true}});
    });
  }

  void serveActions() {
    // Unlike the other lists this one answers a bare array without a total, and its default page
    // size is 30.
    app_.serve("GET", "/admin/actions", [this](const RecordedRequest& r) {
      std::function<Reply(const RecordedRequest&)> custom;
      std::vector<json> all;
      {
        std::lock_guard lock(mutex);
        // Copied under the lock and called after it is released, so a custom reply may lock the
        // mutex itself or take its time without holding up the other routes.
        custom = actionsReply;
        const auto type = r.queryParam("action_type");
        for (const auto& a : actions)
          if (!type || a.value("action_type", json()) == json(*type)) all.push_back(a);
      }
      if (custom) return custom(r);
      const int page = std::stoi(r.queryParam("page").value_or("1"));
      const int size = std::stoi(r.queryParam("page_size").value_or("30"));
      json rows = json::array();
      for (std::size_t i = std::size_t((page - 1) * size); i < all.size() && i < std::size_t(page * size); ++i)
        rows.push_back(all[i]);
      return Reply::json(rows);
    });
  }

  // A reference, so the app must outlive the back end; QueueScreen gets this by declaring the app
  // first.
  AdminApp& app_;
};

}  // namespace hub::admin::testing
