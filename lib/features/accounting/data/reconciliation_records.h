#pragma once
// What the reconciliation page lists and offers, read from the back end's
// answers. Only an integer "id" makes a row selectable; texts are shown as
// sent (a text as itself, null as nothing, any other value as JSON).

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::accounting {

// A reconciliation session: "Rec #<id> · <statement end>", then
// "<status> · balance <ending balance>".
struct ReconciliationSession {
  std::optional<std::int64_t> id;
  std::string title;
  std::string subtitle;

  static ReconciliationSession fromJson(const nlohmann::json& session);
  bool operator==(const ReconciliationSession&) const = default;
};

// A journal entry to match: its number (else "Entry #<id>"), then
// "<entry date> · <memo>".
struct ReconciliationEntry {
  std::optional<std::int64_t> id;
  std::string title;
  std::string subtitle;

  static ReconciliationEntry fromJson(const nlohmann::json& entry);
  bool operator==(const ReconciliationEntry&) const = default;
};

// An account a statement may belong to: "asset" with an integer id,
// labelled "<code> <name>".
struct BankAccountChoice {
  std::int64_t id = 0;
  std::string label;

  // None for another type or an account without an integer id.
  static std::optional<BankAccountChoice> fromJson(const nlohmann::json& account);
  bool operator==(const BankAccountChoice&) const = default;
};

}  // namespace hub::accounting
