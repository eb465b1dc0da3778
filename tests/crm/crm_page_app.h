#pragma once
// CrmPageApp: a signed-in farmer on the fake CRM back end, with the leads it is
// asked to hold and the last query a leads request carried.

#include <string>

#include "tests/crm/crm_backend.h"

namespace hub::crm::testing {

struct CrmPageApp : testsupport::AppHarness {
  explicit CrmPageApp(testsupport::AppHarnessOptions options = {})
      : testsupport::AppHarness("farmer", options), backend(serveCrm(*this)) {}

  // `count` leads named "Lead 1" … on the back end.
  void seedLeads(int count, nlohmann::json extra = nlohmann::json::object()) {
    for (int i = 1; i <= count; ++i) {
      nlohmann::json lead = extra;
      lead["name"] = "Lead " + std::to_string(i);
      backend->addLead(lead);
    }
  }
  // The query parameter `name` of the latest "GET /crm/leads", or none.
  std::optional<std::string> lastListParam(const std::string& name) const {
    const auto list = sent("GET", "/crm/leads");
    if (list.empty()) return std::nullopt;
    return list.back().queryParam(name);
  }

  std::shared_ptr<CrmBackendState> backend;
};

}  // namespace hub::crm::testing
