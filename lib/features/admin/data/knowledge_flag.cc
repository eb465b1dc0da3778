/*
 * Decodes the moderation queue, whose answer comes either as a bare array or as an object with a
 * total. Both shapes pass each element through KnowledgeFlag::fromJson, so the rows come out
 * alike.
 */
#include "features/admin/data/knowledge_flag.h"

#include "features/admin/data/console_list_body.h"
#include "platform/json/json_fields.h"

namespace hub::admin {

using nlohmann::json;

KnowledgeFlag KnowledgeFlag::fromJson(const json& json) {
  platform::requireObject(json, "flag");
  KnowledgeFlag flag;
  if (auto id = json.find("id"); id != json.end() && id->is_number_integer()) flag.id = id->get<std::int64_t>();
  flag.targetType = platform::optionalAsReceived(json, "target_type").value_or("");
  flag.targetId = platform::optionalAsReceived(json, "target_id").value_or("");
  flag.reason = platform::optionalAsReceived(json, "reason").value_or("");
  flag.details = platform::optionalAsReceived(json, "details");
  return flag;
}

KnowledgeFlagsAnswer knowledgeFlagsAnswer(const json& body) {
  KnowledgeFlagsAnswer answer;
  if (body.is_array()) {
    for (const json& item : body) answer.rows.push_back(KnowledgeFlag::fromJson(item));
    answer.total = std::int64_t(answer.rows.size());
    return answer;
  }
  // A body that is no array goes through consoleListItems, which throws when "items" is not a
  // list.
  for (const json& item : consoleListItems(body)) answer.rows.push_back(KnowledgeFlag::fromJson(item));
  // Unlike consoleListTotal, a missing total falls back to the rows read: 20 items without one
  // give 20, not 0.
  answer.total = platform::intOr(body, "total", std::int64_t(answer.rows.size()));
  return answer;
}

}  // namespace hub::admin
