#pragma once
// What the booking form offers to choose from: the farmer's clients (by
// name, e-mail or phone) and farms. An entry without an integer id cannot
// be chosen and is left out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::booking {

struct ClientChoice {
  std::int64_t id = 0;
  std::string name;   // as received
  std::string email;  // "contact_email", else "email"
  std::string phone;  // "contact_phone", else "phone"

  static std::optional<ClientChoice> fromJson(const nlohmann::json& client);
  std::string shownName() const { return name.empty() ? "Unnamed" : name; }
  // The e-mail, else the phone, else "".
  std::string detail() const { return email.empty() ? phone : email; }
  bool matches(std::string_view lowerQuery) const;

 private:
  std::string lowerName_, lowerEmail_, lowerPhone_;
};

struct FarmChoice {
  std::int64_t id = 0;
  std::string name;  // "Farm" without one
  static std::optional<FarmChoice> fromJson(const nlohmann::json& farm);
};

template <typename Choice>
std::vector<Choice> choicesOf(const std::vector<nlohmann::json>& records) {
  std::vector<Choice> choices;
  for (const auto& record : records)
    if (auto choice = Choice::fromJson(record)) choices.push_back(std::move(*choice));
  return choices;
}

// The clients a search lists, in their order: all for a blank search, else
// those whose name, e-mail or phone holds the trimmed search, in any case.
std::vector<const ClientChoice*> filterClientChoices(const std::vector<ClientChoice>& clients, std::string_view search);

}  // namespace hub::booking
