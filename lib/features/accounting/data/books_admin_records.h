#pragma once
// The records of the fiscal periods and audit log pages. Every key is shown
// as it came (a number as its digits) and an absent one as empty text, so a
// partial answer still lists its rows.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::accounting {

struct FiscalPeriod {
  std::string name;
  std::string status;

  static FiscalPeriod fromJson(const nlohmann::json& json);
  bool operator==(const FiscalPeriod&) const = default;
};

struct FiscalYear {
  std::string name;
  std::string startDate;
  std::string endDate;
  std::vector<FiscalPeriod> periods;  // none when absent

  static FiscalYear fromJson(const nlohmann::json& json);
  bool operator==(const FiscalYear&) const = default;
  // "<start_date> – <end_date>".
  std::string range() const { return startDate + " – " + endDate; }
};

struct AuditEntry {
  std::string action;
  std::string entityType;
  std::string entityId;
  std::string createdAt;

  static AuditEntry fromJson(const nlohmann::json& json);
  bool operator==(const AuditEntry&) const = default;
  std::string title() const { return action + " · " + entityType; }
  std::string subtitle() const { return createdAt + " · #" + entityId; }
};

}  // namespace hub::accounting
