/*
 * Turns the back end's answer about an uploaded CSV into rows to show and records to confirm, then
 * sends the confirm. Counts are kept twice: as text for display and as an integer for deciding
 * whether there is anything to import.
 */
#include "features/crm_leads/data/lead_import_preview.h"

#include "features/crm/data/crm_service.h"
#include "platform/json/json_fields.h"

namespace hub::crm_leads {

using nlohmann::json;

namespace {

std::string asText(const json* value) { return value && !value->is_null() ? platform::textAsReceived(*value) : ""; }

// Only a JSON boolean true counts; 1 or "true" leaves the row invalid.
bool isValid(const json& row) {
  const json* valid = platform::member(row, "valid");
  return valid && *valid == json(true);
}

}  // namespace

LeadImportPreview LeadImportPreview::fromJson(const json& p) {
  LeadImportPreview preview{.token = asText(platform::member(p, "preview_token")),
                            .validRowsText = asText(platform::member(p, "valid_rows")),
                            .totalRowsText = asText(platform::member(p, "total_rows")),
                            .validRows = platform::intAt(p, "valid_rows").value_or(0)};
  // Each object row is shown, but only valid ones are also kept as raw JSON, so of three rows with
  // one invalid, rows holds 3 and validRecords 2.
  for (const auto& row : platform::arrayAt(p, "rows")) {
    if (!row.is_object()) continue;
    LeadImportRow shown{.valid = isValid(row), .phone = asText(platform::member(row, "contact_phone"))};
    const json* name = platform::member(row, "name");
    shown.title =
        name && !name->is_null() ? platform::textAsReceived(*name) : "Row " + asText(platform::member(row, "row"));
    for (const auto& e : platform::arrayAt(row, "errors")) shown.errors.push_back(platform::textAsReceived(e));
    preview.rows.push_back(std::move(shown));
    if (isValid(row)) preview.validRecords.push_back(row);
  }
  return preview;
}

engine::Task<LeadImportPreview> previewLeadImport(std::shared_ptr<crm::CrmService> service, std::string csvText) {
  auto asking = service->previewImport(std::move(csvText));
  co_return LeadImportPreview::fromJson(co_await asking);
}

// Uses up its own copy of the preview: the records are moved into the service call, so a caller
// that wants to try again must keep the original.
engine::Task<std::string> confirmLeadImport(std::shared_ptr<crm::CrmService> service, LeadImportPreview preview,
                                            std::function<void()> checking) {
  auto confirming = service->confirmImport(preview.token, std::move(preview.validRecords), std::move(checking));
  const json answer = co_await confirming;
  co_return asText(platform::member(answer, "created"));
}

}  // namespace hub::crm_leads
