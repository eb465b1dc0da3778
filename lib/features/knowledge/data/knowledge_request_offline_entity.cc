/*
 * Describes how offline knowledge questions are stored, uploaded and pulled, as one table of
 * settings with small functions in it. Create and update share knowledgeRequestPayload() for their
 * body, which prefers the stored payload and otherwise builds a body from the row's columns, using
 * knowledgeCategoryForSync() to turn the category index into a name.
 */
#include "features/knowledge/data/knowledge_request_offline_entity.h"

#include "features/knowledge/data/knowledge_request_payload.h"
#include "platform/json/nesting_limited_parse.h"

namespace hub::offline {

using nlohmann::json;
using platform::sqlite::Row;

namespace {
// The order carries meaning: a name's position is the stored category index, so 3 is
// "bird_health". Reordering would change the category of rows already stored, and a longer list
// needs the upper bound in knowledgeCategoryForSync() raised with it.
const char* const kKnowledgeCategories[] = {"general",    "egg_production", "feed_management", "bird_health",
                                            "incubation", "breeding",       "housing",         "biosecurity",
                                            "marketing",  "equipment"};
}  // namespace

// Accepts an integer or a text holding one; null, fractions and other types leave the index unset
// and end as "general".
std::string knowledgeCategoryForSync(const json& categoryId) {
  std::optional<std::int64_t> index;
  if (categoryId.is_number_integer())
    index = categoryId.get<std::int64_t>();
  else if (categoryId.is_string()) {
    try {
      size_t used = 0;
      const std::string text = categoryId.get<std::string>();
      // stoll stops at the first character that is no digit, so the count of characters used must
      // match the whole text: "3" gives 3, while "3abc" uses one of four and is refused. It throws
      // on an empty or too large number, and the empty catch then leaves the index unset.
      long long v = std::stoll(text, &used);
      if (used == text.size()) index = v;
    } catch (...) {
    }
  }
  // The bounds keep the array access valid: 9 gives "equipment", while -1 and 10 give "general".
  if (!index || *index < 0 || *index > 9) return "general";
  return kKnowledgeCategories[*index];
}

json knowledgeRequestPayload(const Row& row) {
  const json text = row.value("payload_json", json());
  if (text.is_string() && !text.get<std::string>().empty()) {
    // Text that does not parse becomes null, which is no object, so damaged payloads and arrays
    // alike fall through to the columns below.
    json parsed = platform::tryParseJson(text.get<std::string>()).value_or(json());
    if (parsed.is_object()) return parsed;
  }
  return {{"title", row.value("title", json())},
          {"problem_description", row.value("description", json())},
          {"category", knowledgeCategoryForSync(row.value("category_id", json()))}};
}

}  // namespace hub::offline

namespace hub::knowledge {

using nlohmann::json;
using offline::OfflineCreateLookup;
using offline::OfflineEntity;
using offline::OfflinePull;
using offline::OfflineRequest;
using offline::PushTarget;
using offline::syncedColumns;

// Built on the first call and shared from then on. The update path ends in the server's id, such
// as "/knowledge/requests/42", so it makes sense only for a question the server already has. The
// extra "published" status belongs to the create alone.
const OfflineEntity& knowledgeRequestOfflineEntity() {
  static const OfflineEntity entity{
      .table = "knowledge_requests",
      .columns = syncedColumns({{"title", "TEXT NOT NULL"},
                                {"description", "TEXT NOT NULL"},
                                {"category_id", "INTEGER"},
                                {"status", "TEXT DEFAULT 'draft'"},
                                // Added again by the next step for files that missed it.
                                {"payload_json", "TEXT", {8, 9}}}),
      .indexes = {{"idx_knowledge_requests_sync_status", "sync_status"}},
      .push =
          {
              .create = OfflineRequest{.path = [](const PushTarget&) { return std::string("/knowledge/requests"); },
                                       .body = offline::knowledgeRequestPayload},
              .update =
                  OfflineRequest{
                      .method = "PUT",
                      .path = [](const PushTarget& t) { return "/knowledge/requests/" + std::to_string(t.serverId); },
                      .body = offline::knowledgeRequestPayload},
              .extraOnCreate = {{"status", "published"}},
              // Everyone's questions: only the user's own count.
              .findCreate =
                  OfflineCreateLookup{.listPath = [](const PushTarget&) { return std::string("/knowledge/requests"); },
                                      .identifyingKeys = {"title", "problem_description"},
                                      .authorKey = "author_id"},
          },
      .pull =
          OfflinePull{.path = "/knowledge/requests", .copiedFields = {"title", "description", "category_id", "status"}},
  };
  return entity;
}

}  // namespace hub::knowledge
