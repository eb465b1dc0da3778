#pragma once
// The lists of a collaboration's detail page, kept as the server sent them
// (each item a JSON object read key by key by the tab that shows it), and
// the shape each answer must have: contributions and pending changes come
// wrapped in an object's `items`, the other lists as bare arrays, the
// profit preview as an object and the pending deletion as an object or null.
// An answer of another shape is refused (CollaborationAnswerError).

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::collaboration {

struct CollaborationAnswerError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Records = std::vector<nlohmann::json>;

struct CollaborationLists {
  Records contributions, sales, expenses, hatchRecords, lossRecords, payouts;
  std::optional<nlohmann::json> profitPreview;
  std::optional<nlohmann::json> pendingDeletion;
  Records pendingRemovals, activityRecords, pendingChanges;
};

// The list readers, by the shape of their answer. An absent (null) answer
// is an empty list, or none.
Records wrappedItems(const nlohmann::json& answer, const std::string& what);
Records bareItems(const nlohmann::json& answer, const std::string& what);
std::optional<nlohmann::json> objectOrNone(const nlohmann::json& answer, const std::string& what);

}  // namespace hub::collaboration
