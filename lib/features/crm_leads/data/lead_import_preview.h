#pragma once
// LeadImportPreview: the back end's check of an uploaded lead CSV, row by
// row, and the confirm that imports its valid rows.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"

namespace hub::crm {
class CrmService;
}

namespace hub::crm_leads {

struct LeadImportRow {
  bool valid = false;  // "valid" true
  std::string title;   // the "name" as sent, else "Row " and its "row"
  std::vector<std::string> errors;
  std::string phone;  // "contact_phone" as sent
  bool operator==(const LeadImportRow&) const = default;
};

struct LeadImportPreview {
  std::string token;  // "preview_token" as sent; empty: nothing can be confirmed
  std::string validRowsText, totalRowsText;
  std::int64_t validRows = 0;
  std::vector<LeadImportRow> rows;  // the objects of "rows"
  // The valid rows as the back end sent them: the confirm looks a lost
  // answer's leads up by them.
  std::vector<nlohmann::json> validRecords;

  static LeadImportPreview fromJson(const nlohmann::json& preview);
  bool operator==(const LeadImportPreview&) const = default;
};

engine::Task<LeadImportPreview> previewLeadImport(std::shared_ptr<crm::CrmService> service, std::string csvText);
// Imports the preview's valid rows once; gives the answer's "created" as
// sent. `checking` is called when a lost confirm is looked up.
engine::Task<std::string> confirmLeadImport(std::shared_ptr<crm::CrmService> service, LeadImportPreview preview,
                                            std::function<void()> checking);

}  // namespace hub::crm_leads
