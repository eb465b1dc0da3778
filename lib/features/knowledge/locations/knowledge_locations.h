#pragma once
// Where the knowledge base's screens are: the list, the ask form and one
// question, built from its integer id.

#include <cstdint>
#include <string>

namespace hub::knowledge {

inline constexpr const char* kKnowledgeLocation = "/knowledge";
inline constexpr const char* kAskQuestionLocation = "/knowledge/ask";
inline std::string questionLocation(std::int64_t id) { return "/knowledge/" + std::to_string(id); }

}  // namespace hub::knowledge
