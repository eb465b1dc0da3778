/*
 * Turns the keys used by the knowledge pages into labels, colours and category rows. Category
 * lookups run through one linear search over a fixed table, so a key's label, symbol and colour
 * come from the same row, and an unmatched key falls back to the general row or its colour. Label
 * wording works on UTF-8 characters instead of bytes, and both the word-by-word and the status
 * form share one helper for it.
 */
#include "features/knowledge/data/knowledge_vocabulary.h"

#include <glib.h>

#include <algorithm>

namespace hub::knowledge {

const std::vector<CatMeta>& categories() {
  static const std::vector<CatMeta> table = {
      {"egg_production", "Egg Production", "egg", 0xFFF9A825},
      {"feed_management", "Feed Management", "restaurant", 0xFF43A047},
      {"bird_health", "Bird Health", "healing", 0xFFC62828},
      {"incubation", "Incubation", "egg_alt", 0xFFAB47BC},
      {"breeding", "Breeding", "favorite", 0xFFEC407A},
      {"housing", "Housing", "house", 0xFF795548},
      {"biosecurity", "Biosecurity", "shield", 0xFF1565C0},
      {"marketing", "Marketing", "campaign", 0xFF00897B},
      {"equipment", "Equipment", "build", 0xFF546E7A},
      {"general", "General", "lightbulb", kGeneralBlue},
  };
  return table;
}

namespace {

// The match is exact and case-sensitive. The pointer leads into the static table, so it stays
// valid after the call; null means no such key.
const CatMeta* findCategory(std::string_view key) {
  const auto& table = categories();
  auto found = std::find_if(table.begin(), table.end(), [&](const CatMeta& row) { return row.key == key; });
  return found == table.end() ? nullptr : &*found;
}

// The first character in upper case, the rest as written; a character of
// any script, so "écloserie" becomes "Écloserie".
std::string capitalised(std::string_view word) {
  if (word.empty()) return {};
  const gchar* start = word.data();
  // The search gives null when the word ends with its first character, so a one-character word is
  // taken whole.
  const gchar* next = g_utf8_find_next_char(start, start + word.size());
  const std::size_t firstLength = next ? static_cast<std::size_t>(next - start) : word.size();
  // Upper-casing needs valid UTF-8, so a word with a broken first character is returned unchanged.
  if (!g_utf8_validate(start, static_cast<gssize>(firstLength), nullptr)) return std::string(word);
  gchar* upper = g_utf8_strup(start, static_cast<gssize>(firstLength));
  std::string out = upper;
  g_free(upper);
  out.append(word.substr(firstLength));
  return out;
}

}  // namespace

const CatMeta& catMeta(const std::optional<std::string>& key) {
  if (key) {
    if (const CatMeta* row = findCategory(*key)) return *row;
  }
  // The dereference relies on the table keeping its "general" row.
  return *findCategory("general");
}

std::string catLabel(std::string_view key) {
  std::string spaced(key);
  std::replace(spaced.begin(), spaced.end(), '_', ' ');
  std::vector<std::string> words;
  std::size_t start = 0;
  // The bound includes the end position, so an empty key still yields one empty word. For
  // "safety_concern" the words span 0 to 6 and 7 to 14, then start becomes 15 and the loop ends.
  while (start <= spaced.size()) {
    const std::size_t end = std::min(spaced.find(' ', start), spaced.size());
    words.push_back(capitalised(std::string_view(spaced).substr(start, end - start)));
    start = end + 1;
  }
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += ' ';
    out += words[i];
  }
  return out;
}

std::uint32_t categoryColour(std::string_view key) {
  const CatMeta* row = findCategory(key);
  return row ? row->colour : kGeneralBlue;
}

bool isHealthCategory(std::string_view key) { return key == "bird_health" || key == "biosecurity"; }

std::string statusLabel(std::string_view status) { return capitalised(status); }

std::uint32_t statusColour(std::string_view status) {
  if (status == "resolved") return 0xFF43A047;
  if (status == "answered") return 0xFF1E88E5;
  if (status == "closed") return 0xFF78716C;
  return 0xFFF9A825;
}

const std::vector<std::string>& reportReasons() {
  static const std::vector<std::string> reasons = {"spam", "inaccurate", "inappropriate", "safety_concern", "other"};
  return reasons;
}

std::string reportTargetType(ReportTarget target) { return target == ReportTarget::request ? "request" : "response"; }

}  // namespace hub::knowledge
