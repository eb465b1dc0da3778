/*
 * Reads the import's answer leniently: a section that is missing or of the wrong type counts as
 * empty instead of raising. Values are turned into text on the way, so a count sent as the number
 * 12 is kept as "12".
 */
#include "features/profile/data/account_import_summary.h"

namespace hub::profile {

namespace {

using OrderedJson = nlohmann::ordered_json;

std::string textForm(const OrderedJson& v) {
  return v.is_string() ? v.get<std::string>() : v.is_null() ? "" : v.dump();
}

// The member `key` when it is of `empty`'s type, else `empty`.
const OrderedJson& part(const OrderedJson& answer, const char* key, const OrderedJson& empty) {
  if (!answer.is_object()) return empty;
  auto it = answer.find(key);
  return it != answer.end() && it->type() == empty.type() ? *it : empty;
}

}  // namespace

AccountImportSummary AccountImportSummary::fromJson(const OrderedJson& answer) {
  // part() returns a reference into the answer or to one of these, not a copy, so they must live
  // as long as those references are used.
  static const OrderedJson emptyObject = OrderedJson::object(), emptyList = OrderedJson::array();
  AccountImportSummary summary;
  const OrderedJson& created = part(answer, "created", emptyObject);
  for (auto it = created.begin(); it != created.end(); ++it)
    summary.created.emplace_back(it.key(), textForm(it.value()));
  const OrderedJson& passwords = part(answer, "team_temp_passwords", emptyList);
  for (const auto& entry : passwords) {
    if (!entry.is_object()) continue;
    // The fallback stands in only for a missing or null member; an empty string that was sent
    // stays empty.
    auto text = [&](const char* key, const char* fallback) {
      auto v = entry.find(key);
      return v != entry.end() && !v->is_null() ? textForm(*v) : std::string(fallback);
    };
    summary.temporaryPasswords.push_back(
        {.fullName = text("full_name", "Employee"), .email = text("email", ""), .password = text("temp_password", "")});
  }
  const OrderedJson& warnings = part(answer, "warnings", emptyList);
  for (const auto& w : warnings) summary.warnings.push_back(textForm(w));
  // Looks at the sections as received, so a password entry skipped above for not being an object
  // still counts as content.
  summary.hasContent = !created.empty() || !warnings.empty() || !passwords.empty();
  return summary;
}

}  // namespace hub::profile
