#pragma once
// The knowledge base of the back end, in memory, on a test's fake server:
// questions with their responses, related questions and reports; paging,
// "category" and "search" applied. It refuses what a real back end refuses:
// hiding by any role but "admin", deleting by anyone but the author or an
// "admin", accepting by anyone but the question's author (403), and a
// response to a closed question (400 "Question is closed").

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/app_harness/app_harness.h"

namespace testsupport {

class KnowledgeBackend {
 public:
  // Who asks: the signed-in user's id and role.
  std::int64_t viewerId = 1;
  std::string viewerRole = "farmer";

  std::vector<nlohmann::json> questions;                          // in list order
  std::map<std::int64_t, std::vector<nlohmann::json>> responses;  // by question id
  std::map<std::int64_t, std::vector<nlohmann::json>> related;    // by question id
  std::vector<nlohmann::json> flags;                              // reports received
  std::int64_t nextId = 100;

  // A question of `authorId`, with the keys given merged over id, title,
  // description, "open" and the category.
  nlohmann::json& addQuestion(std::int64_t id, std::string title, nlohmann::json extra = nlohmann::json::object());

  void serve(AppHarness& app);

 private:
  nlohmann::json* find(std::int64_t id);
  std::int64_t questionOfResponse(std::int64_t responseId) const;
};

}  // namespace testsupport
