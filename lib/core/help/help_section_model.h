#pragma once
// The sections of the built-in user guide and who sees them.

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hub::help {

enum class HelpRole { farmer, customer, admin, moderator, farmEmployee };

struct HelpSection {
  std::string title;
  std::string summary;
  std::string assetPath;  // "assets/help/<name>.md"
  std::string icon;
  std::set<HelpRole> roles;  // empty: every user

  // Sections for everyone are visible to all; the others only to a role
  // (any letter case) that maps onto one of theirs.
  bool visibleTo(const std::optional<std::string>& role) const;
  static std::optional<HelpRole> mapRole(const std::string& role);
};

// Every section, in the order the index lists them.
const std::vector<HelpSection>& helpSections();

// The sections the role sees whose lower-cased title or summary contains the
// lower-cased search text (used as typed, blanks included); all visible ones
// when the search is empty.
std::vector<HelpSection> filterHelpSections(const std::optional<std::string>& role, const std::string& search);

}  // namespace hub::help
