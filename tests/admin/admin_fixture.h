#pragma once
// The console's back end on the app harness's fake server. It knows who is
// calling by the session's access token (`signInAs` switches the user on the
// app and here), answers GET "/admin/analytics" with `analytics` (or with
// `analyticsReply` when a test sets one), and refuses (403 {"detail": "Not
// enough permissions"}) every request of its refusal list for a role the
// list does not allow, before any handler sees it.
//
// The refusal list is the back end's own, written out here: it is never
// derived from the client's ConsolePermissions, so a hole in that table
// shows up as a 403 in a test instead of passing unseen.
//
// Later console tests register their endpoints with `serve(method, pattern,
// handler)`, keeping their in-memory state in their own fixture beside this
// one; the refusal list applies to them as well.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/session/auth_provider.h"
#include "core/storage/token_storage.h"
#include "engine/async/main_loop.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::admin::testing {

using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

// One row of the back end's refusal list: requests matching the method and
// the pattern (":name" matches one segment) are answered only for `roles`.
struct Refusal {
  std::string method;
  std::string pattern;
  std::vector<std::string> roles;
};

inline const std::vector<std::string> kConsoleRoles{"super_admin", "admin", "moderator"};
inline const std::vector<std::string> kSuperAdminOnly{"super_admin"};

// clang-format off
inline const std::vector<Refusal>& consoleRefusals() {
  static const std::vector<Refusal> rows{
      {"GET",    "/admin/analytics",                          kConsoleRoles},
      {"GET",    "/admin/users",                              kConsoleRoles},
      {"POST",   "/admin/users",                              kConsoleRoles},
      {"POST",   "/users/:id/activate",                       kConsoleRoles},
      {"POST",   "/users/:id/deactivate",                     kConsoleRoles},
      {"POST",   "/users/:id/verify",                         kSuperAdminOnly},
      {"POST",   "/users/:id/unverify",                       kSuperAdminOnly},
      {"DELETE", "/users/:id",                                kSuperAdminOnly},
      {"GET",    "/verifications/pending",                    kConsoleRoles},
      {"PATCH",  "/verifications/:id",                        kConsoleRoles},
      {"GET",    "/verifications/:id/document",               kConsoleRoles},
      {"GET",    "/admin/deletion-requests",                  kSuperAdminOnly},
      {"POST",   "/admin/deletion-requests/:id/approve",      kSuperAdminOnly},
      {"GET",    "/admin/actions",                            kConsoleRoles},
      {"GET",    "/admin/farms",                              kConsoleRoles},
      {"POST",   "/admin/farms/:id/approve",                  kConsoleRoles},
      {"POST",   "/admin/farms/:id/reject",                   kConsoleRoles},
      {"PUT",    "/admin/farms/:id",                          kConsoleRoles},
      {"GET",    "/admin/products",                           kConsoleRoles},
      {"POST",   "/admin/products/:id/approve",               kConsoleRoles},
      {"POST",   "/admin/products/:id/reject",                kConsoleRoles},
      {"DELETE", "/admin/products/:id",                       kConsoleRoles},
      {"GET",    "/admin/orders",                             kConsoleRoles},
      {"GET",    "/admin/orders/:id",                         kConsoleRoles},
      {"GET",    "/admin/orders/:id/actions",                 kConsoleRoles},
      {"POST",   "/admin/orders/:id/override",                kConsoleRoles},
      {"POST",   "/admin/orders/:id/settlement",              kConsoleRoles},
      {"GET",    "/admin/platform-config",                    kConsoleRoles},
      {"PUT",    "/admin/platform-config",                    kConsoleRoles},
      {"GET",    "/admin/settings",                           kConsoleRoles},
      {"POST",   "/admin/settings",                           kConsoleRoles},
      {"PUT",    "/admin/settings/:id",                       kConsoleRoles},
      {"DELETE", "/admin/settings/:id",                       kConsoleRoles},
      {"POST",   "/admin/broadcast-notifications",            kConsoleRoles},
      {"GET",    "/admin/knowledge/flags",                    kConsoleRoles},
      {"PUT",    "/admin/knowledge/flags/:id/review",         kConsoleRoles},
      {"GET",    "/admin/market-intelligence/:board",         kConsoleRoles},
      {"POST",   "/admin/market-intelligence/:board",         kConsoleRoles},
      {"DELETE", "/admin/market-intelligence/:board/:id",     kConsoleRoles},
      {"GET",    "/admin/accounting/invoices",                kConsoleRoles},
      {"POST",   "/admin/accounting/invoices/:id/revoke-share", kConsoleRoles},
      {"GET",    "/admin/oversight/:area/:list",              kConsoleRoles},
      {"DELETE", "/admin/oversight/engagement/posts/:id",     kConsoleRoles},
      {"GET",    "/admin/vet/credentials/pending",            kConsoleRoles},
      {"GET",    "/admin/vet/credentials/:id/document",       kConsoleRoles},
      {"PATCH",  "/admin/vet/credentials/:id",                kConsoleRoles},
      {"GET",    "/admin/vet/ai-contributions/pending",       kConsoleRoles},
      {"GET",    "/admin/vet/ai-contributions/:id/image",     kConsoleRoles},
      {"PATCH",  "/admin/vet/ai-contributions/:id",           kConsoleRoles},
      {"GET",    "/admin/vet/ai-contributions/export/zip",    kConsoleRoles},
  };
  return rows;
}
// clang-format on

inline std::vector<std::string> pathSegments(const std::string& path) {
  std::vector<std::string> out;
  std::stringstream in(path);
  for (std::string part; std::getline(in, part, '/');)
    if (!part.empty()) out.push_back(part);
  return out;
}

inline bool matchesPattern(const std::string& pattern, const std::string& path) {
  const auto want = pathSegments(pattern);
  const auto got = pathSegments(path);
  if (want.size() != got.size()) return false;
  for (size_t i = 0; i < want.size(); ++i)
    if (want[i].front() != ':' && want[i] != got[i]) return false;
  return true;
}

// Whether the back end answers `method` `path` (without "/api/v1") for `role`.
inline bool backendAllows(const std::string& method, const std::string& path, const std::string& role) {
  for (const auto& row : consoleRefusals())
    if (row.method == method && matchesPattern(row.pattern, path))
      return std::find(row.roles.begin(), row.roles.end(), role) != row.roles.end();
  return true;
}

// A full "/admin/analytics" answer: every count its position in the list
// (total_users 1 … sell_assist_rules 60), total_revenue 16.5.
inline json fullAnalytics() {
  static const char* const keys[] = {"total_users",
                                     "total_farmers",
                                     "total_customers",
                                     "farm_employees",
                                     "admin_users",
                                     "total_farms",
                                     "active_farms",
                                     "pending_farms",
                                     "rejected_farms",
                                     "total_products",
                                     "active_products",
                                     "pending_products",
                                     "rejected_products",
                                     "active_listing_boosts",
                                     "total_orders",
                                     "total_revenue",
                                     "active_orders",
                                     "completed_orders",
                                     "pending_orders",
                                     "cancelled_orders",
                                     "unsettled_orders",
                                     "pending_offers",
                                     "pending_verifications",
                                     "pending_knowledge_flags",
                                     "total_knowledge_requests",
                                     "total_knowledge_responses",
                                     "pending_deletion_requests",
                                     "pending_vet_credentials",
                                     "pending_vet_ai_contributions",
                                     "certified_vets",
                                     "total_vet_ai_contributions",
                                     "approved_vet_ai_contributions",
                                     "total_invoices",
                                     "open_invoices",
                                     "overdue_invoices",
                                     "total_bills",
                                     "total_booking_clients",
                                     "total_bookings",
                                     "pending_bookings",
                                     "upcoming_bookings_7d",
                                     "total_crm_leads",
                                     "open_crm_leads",
                                     "crm_follow_ups_due",
                                     "total_crm_activities",
                                     "total_collaborations",
                                     "active_collaborations",
                                     "pending_collaboration_changes",
                                     "active_team_members",
                                     "active_farmer_posts",
                                     "active_group_buys",
                                     "active_standing_orders",
                                     "active_challenges",
                                     "daily_spins_today",
                                     "total_favorites",
                                     "total_chat_rooms",
                                     "chat_messages_24h",
                                     "total_notifications",
                                     "price_board_entries",
                                     "demand_board_entries",
                                     "sell_assist_rules"};
  json body = json::object();
  int n = 0;
  for (const char* key : keys) body[key] = ++n;
  body["total_revenue"] = 16.5;
  return body;
}

class AdminApp : public testsupport::AppHarness {
 public:
  explicit AdminApp(const std::string& role = "admin", testsupport::AppHarnessOptions options = {})
      : AppHarness(role, std::move(options)) {
    rolesByToken_["harness-access"] = role;
    serve("GET", "/admin/analytics", [this](const RecordedRequest& r) {
      std::function<Reply(const RecordedRequest&)> custom;
      json body;
      {
        std::lock_guard lock(mutex_);
        custom = analyticsReply;
        body = analytics;
      }
      return custom ? custom(r) : Reply::json(body);
    });
  }
  // The harness may still answer a late request while it shuts down: from
  // here on nothing reaches a handler of this (destroyed) object.
  ~AdminApp() { server.failNext(1 << 30, 503); }

  // The body of GET "/admin/analytics", and a reply of the test's own
  // instead (a status, a hold, an empty body). Set them before the request.
  json analytics = json::object();
  std::function<Reply(const RecordedRequest&)> analyticsReply;

  // Registers a console endpoint (pattern without "/api/v1"); the refusal
  // list answers first.
  void serve(const std::string& method, const std::string& pattern,
             std::function<Reply(const RecordedRequest&)> handler) {
    server.on(method, "/api/v1" + pattern, [this, method, handler](const RecordedRequest& r) {
      const std::string path = r.path.substr(std::string("/api/v1").size());
      if (!backendAllows(method, path, callerRole(r))) return Reply::json({{"detail", "Not enough permissions"}}, 403);
      return handler(r);
    });
  }

  // Switches the signed-in user on the app and here, with a session of its
  // own, as a completed sign-in leaves it.
  void signInAs(std::int64_t id, const std::string& role) {
    const std::string token = "console-user-" + std::to_string(id) + "-access";
    engine::runUntilComplete(TokenStorage::saveTokens(token, 3600, "console-user-refresh", 30, true));
    {
      std::lock_guard lock(mutex_);
      rolesByToken_[token] = role;
    }
    signIn(UserModel{.id = id, .fullName = "User " + std::to_string(id), .role = role});
  }

  std::size_t analyticsRequests() const { return requestsTo("GET", "/admin/analytics"); }

  // The back end knows the stored session as `role` (a change of role the
  // app has not heard of yet).
  void backendSees(const std::string& role) {
    std::lock_guard lock(mutex_);
    rolesByToken_["harness-access"] = role;
  }

  // The role and user id the back end knows the caller by (the harness's own
  // session is user 1).
  std::string callerRole(const RecordedRequest& r) {
    const std::string header = r.headers.get("Authorization").value_or("");
    const std::string token = header.rfind("Bearer ", 0) == 0 ? header.substr(7) : std::string();
    std::lock_guard lock(mutex_);
    auto it = rolesByToken_.find(token);
    return it == rolesByToken_.end() ? std::string() : it->second;
  }
  std::int64_t callerId(const RecordedRequest& r) {
    const std::string header = r.headers.get("Authorization").value_or("");
    const std::string prefix = "Bearer console-user-";
    if (header.rfind(prefix, 0) != 0) return 1;
    return std::stoll(header.substr(prefix.size()));
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::string> rolesByToken_;
};

}  // namespace hub::admin::testing
