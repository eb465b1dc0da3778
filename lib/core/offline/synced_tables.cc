#include "core/offline/synced_tables.h"

namespace hub::offline {

const std::vector<std::string>& collaborationChildTables() {
  static const std::vector<std::string> tables = {
      "collaboration_contributions",       "collaboration_sales",        "collaboration_expenses",
      "collaboration_hatch_records",       "collaboration_loss_records", "collaboration_payouts",
      "collaboration_manual_distributions"};
  return tables;
}

const std::vector<std::string>& syncedEntityTables() {
  static const std::vector<std::string> tables = [] {
    std::vector<std::string> all = {"farms",    "farm_logs",          "products",
                                    "messages", "knowledge_requests", "collaborations"};
    const auto& children = collaborationChildTables();
    all.insert(all.end(), children.begin(), children.end());
    return all;
  }();
  return tables;
}

}  // namespace hub::offline
