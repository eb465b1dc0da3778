#pragma once
// KnowledgeFlag: one report of a knowledge question or answer waiting for a
// moderator. A flag without an integer "id" is shown but cannot be reviewed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::admin {

struct KnowledgeFlag {
  std::optional<std::int64_t> id;
  std::string targetType;  // "request" or "response", as received
  std::string targetId;    // as received
  std::string reason;      // empty when absent
  std::optional<std::string> details;

  static KnowledgeFlag fromJson(const nlohmann::json& json);
  // "response #12"
  std::string targetText() const { return targetType + " #" + targetId; }
};

struct KnowledgeFlagsAnswer {
  std::vector<KnowledgeFlag> rows;
  std::int64_t total = 0;
};

// The queue's answer: a bare array (the whole page, its length the total) or
// an object ("items", absent: none; "total", absent: the items' count).
KnowledgeFlagsAnswer knowledgeFlagsAnswer(const nlohmann::json& body);

}  // namespace hub::admin
