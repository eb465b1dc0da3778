/*
 * Reads fiscal years with their periods, and audit entries, from JSON into plain text fields,
 * using one helper that turns a missing value into empty text.
 */
#include "features/accounting/data/books_admin_records.h"

#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"

namespace hub::accounting {

namespace {

std::string shown(const nlohmann::json& json, const char* key) {
  return platform::optionalAsReceived(json, key).value_or("");
}

}  // namespace

FiscalPeriod FiscalPeriod::fromJson(const nlohmann::json& json) { return {shown(json, "name"), shown(json, "status")}; }

FiscalYear FiscalYear::fromJson(const nlohmann::json& json) {
  // Fields are filled by position, so this order must match the struct's; swapped dates would
  // still compile.
  FiscalYear year{shown(json, "name"), shown(json, "start_date"), shown(json, "end_date"), {}};
  for (const auto& period : platform::arrayAt(json, "periods")) year.periods.push_back(FiscalPeriod::fromJson(period));
  return year;
}

AuditEntry AuditEntry::fromJson(const nlohmann::json& json) {
  return {shown(json, "action"), shown(json, "entity_type"), shown(json, "entity_id"), shown(json, "created_at")};
}

}  // namespace hub::accounting
