#pragma once
// The shapes the marketplace services accept from the back end: an object, or
// a list whose every element is an object. Anything else fails the whole
// answer with AnswerFormatError; no partial list is handed back.

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::marketplace {

struct AnswerFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A copy of `body` when it is an object.
nlohmann::json objectAnswer(const nlohmann::json& body, const std::string& what);
// A copy of each element when `body` is an array of objects.
std::vector<nlohmann::json> listAnswer(const nlohmann::json& body, const std::string& what);

}  // namespace hub::marketplace
