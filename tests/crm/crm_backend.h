#pragma once
// CrmBackend: the "/crm/" endpoints (and the farm team's members) on the
// harness's fake back end, over in-memory leads, activities, stages, tags and
// stage history. Tests read and seed the state directly.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/app_harness/app_harness.h"

namespace hub::crm::testing {

struct CrmBackendState {
  std::map<std::int64_t, nlohmann::json> leads;
  std::map<std::int64_t, std::vector<nlohmann::json>> leadActivities;
  std::map<std::int64_t, std::vector<nlohmann::json>> clientActivities;
  std::map<std::int64_t, std::vector<nlohmann::json>> stageHistory;
  std::vector<nlohmann::json> stages;  // the seven built-in ones at first
  std::vector<nlohmann::json> tags;
  std::vector<nlohmann::json> members;  // "/farmer-team/members" items
  std::set<std::int64_t> orders;        // marketplace orders a lead can be made from
  // "/farmers/clients" items; a conversion adds one. A broadcast reaches them
  // by "tags" (names) and the channels "user_id", "contact_phone",
  // "contact_email".
  std::vector<nlohmann::json> clients;
  std::vector<nlohmann::json> invoices;    // "/accounting/invoices", quotes with their "lead_id"
  std::string today = "2026-12-16";        // the summary's day: follow-ups due, stale, won this month
  std::vector<nlohmann::json> broadcasts;  // every body sent
  // A send closes the next 24 hours to broadcasts.
  std::optional<std::chrono::system_clock::time_point> lastBroadcast;
  // Import previews kept by token, each token good for one confirm.
  std::map<std::string, std::vector<nlohmann::json>> importPreviews;
  std::vector<std::string> importUploads;  // the CSV text of every preview asked
  bool dropNextConfirmAnswer = false;      // create the leads, then close without an answer
  // The user's notification preference record, PATCHed key by key.
  nlohmann::json notificationPreferences = nlohmann::json::object();
  std::int64_t nextId = 100;
  int clock = 0;  // bumps "updated_at" on every write

  nlohmann::json& addLead(nlohmann::json lead);
  nlohmann::json& addClient(nlohmann::json client);
  // "/crm/summary" as the back end computes it from the leads.
  nlohmann::json summary() const;
};

// The figures "/crm/analytics" answers, computed from the leads held.
nlohmann::json crmAnalytics(const CrmBackendState& state);

// Registers every endpoint on `app.server` and gives the state they share.
std::shared_ptr<CrmBackendState> serveCrm(testsupport::AppHarness& app);

}  // namespace hub::crm::testing
