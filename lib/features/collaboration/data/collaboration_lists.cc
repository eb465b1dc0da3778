/*
 * Checks the shape of a list answer and copies its items out, so that code reading them key by key
 * meets objects only. Null is accepted as nothing to show, whereas a wrong shape throws, with
 * `what` naming the list in the message.
 */
#include "features/collaboration/data/collaboration_lists.h"

namespace hub::collaboration {

using nlohmann::json;

namespace {

// One bad item refuses the whole list: [{}, 5] throws at the 5, and the copy already made of {} is
// dropped with it.
Records objectsOf(const json& list, const std::string& what) {
  Records items;
  items.reserve(list.size());
  for (const json& item : list) {
    if (!item.is_object()) throw CollaborationAnswerError("The " + what + " answer holds an item that is no record");
    items.push_back(item);
  }
  return items;
}

}  // namespace

Records wrappedItems(const json& answer, const std::string& what) {
  if (answer.is_null()) return {};
  if (!answer.is_object()) throw CollaborationAnswerError("The " + what + " answer is not an object");
  const auto items = answer.find("items");
  // An object without items counts as an empty list, just as a null answer does.
  if (items == answer.end() || items->is_null()) return {};
  if (!items->is_array()) throw CollaborationAnswerError("The " + what + " items are not a list");
  return objectsOf(*items, what);
}

Records bareItems(const json& answer, const std::string& what) {
  if (answer.is_null()) return {};
  if (!answer.is_array()) throw CollaborationAnswerError("The " + what + " answer is not a list");
  return objectsOf(answer, what);
}

std::optional<json> objectOrNone(const json& answer, const std::string& what) {
  if (answer.is_null()) return std::nullopt;
  if (!answer.is_object()) throw CollaborationAnswerError("The " + what + " answer is not an object");
  return answer;
}

}  // namespace hub::collaboration
