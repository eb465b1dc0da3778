#pragma once
// KnowledgeQuestion: one question of the knowledge base as the screens read
// it, every key with its default, so an empty name or status stops no screen.
// RelatedQuestion and QuestionPage: the related answer's entries and one page
// of a list answer.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::knowledge {

// Who wrote a question or a response ("author" object).
struct KnowledgeAuthor {
  std::optional<std::string> fullName;
  // The shown name: "Unknown" without one.
  std::string shownName() const;
  // The avatar's letter: the name's first letter in upper case, "?" without a name.
  std::string initial() const;
  static std::optional<KnowledgeAuthor> fromJson(const nlohmann::json& question);
};

struct FarmContext {
  std::optional<std::string> farmName;
  std::optional<std::string> location;
  std::optional<std::string> status;
  // Any value, shown as received.
  std::optional<std::string> totalArea;
};

struct KnowledgeQuestion {
  std::optional<std::int64_t> id;
  std::string title;
  std::string problemDescription;
  std::optional<std::string> actionsTried;      // only when not empty
  std::optional<std::string> observedSymptoms;  // only when not empty
  // The category text as received (none when missing).
  std::optional<std::string> category;
  std::string status = "open";
  std::string riskLevel = "low";
  std::optional<std::int64_t> authorId;
  std::optional<KnowledgeAuthor> author;
  std::optional<FarmContext> farmContext;
  std::int64_t responseCount = 0;
  std::int64_t viewCount = 0;
  // Shown only when it parses, as written (no change of zone).
  std::optional<platform::DateTime> createdAt;

  bool isHighRisk() const { return riskLevel == "high"; }
  bool isClosed() const { return status == "closed"; }
  // The category text the detail page words ("general" when missing).
  std::string categoryKey() const { return category.value_or("general"); }

  static KnowledgeQuestion fromJson(const nlohmann::json& object);
};

struct RelatedQuestion {
  std::optional<std::int64_t> id;
  std::string title;
  std::int64_t responseCount = 0;
  static RelatedQuestion fromJson(const nlohmann::json& object);
};

struct QuestionPage {
  std::vector<KnowledgeQuestion> items;
  std::int64_t total = 0;
  // Pages of 20, rounded up.
  std::int64_t pageCount() const { return (total + 19) / 20; }
};

}  // namespace hub::knowledge
