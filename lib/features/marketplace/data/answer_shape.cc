/*
 * Checks the outer shape of a decoded answer and copies it out, with `what` naming the request in
 * the error text.
 */
#include "features/marketplace/data/answer_shape.h"

namespace hub::marketplace {

nlohmann::json objectAnswer(const nlohmann::json& body, const std::string& what) {
  if (!body.is_object()) throw AnswerFormatError("The answer of " + what + " is not a record");
  return body;
}

std::vector<nlohmann::json> listAnswer(const nlohmann::json& body, const std::string& what) {
  // Null is refused here too, while an empty array passes and gives an empty vector.
  if (!body.is_array()) throw AnswerFormatError("The answer of " + what + " is not a list");
  std::vector<nlohmann::json> items;
  items.reserve(body.size());
  for (const auto& item : body) {
    if (!item.is_object()) throw AnswerFormatError("The answer of " + what + " holds an entry that is not a record");
    items.push_back(item);
  }
  return items;
}

}  // namespace hub::marketplace
