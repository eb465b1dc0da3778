#pragma once
// What the back end says an account package import did ("/account/import"):
// the rows it created by kind, in the order it sent them, the new team
// members' temporary passwords and its warnings.

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::profile {

struct AccountImportSummary {
  struct TemporaryPassword {
    std::string fullName;  // "Employee" when the answer names none
    std::string email, password;
  };
  // Kind and count as sent (a value that is no text as its JSON).
  std::vector<std::pair<std::string, std::string>> created;
  std::vector<TemporaryPassword> temporaryPasswords;
  std::vector<std::string> warnings;
  // Whether the card shows: "created", "warnings" or "team_temp_passwords"
  // has an entry, so temporary passwords are never hidden.
  bool hasContent = false;

  static AccountImportSummary fromJson(const nlohmann::ordered_json& answer);
};

}  // namespace hub::profile
