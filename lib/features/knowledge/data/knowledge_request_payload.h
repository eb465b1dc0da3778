#pragma once
// The upload body of an offline knowledge question: its stored payload when
// that is a JSON object, else title, description and the category name of
// its category index ("general" when missing or out of range).

#include <string>

#include <nlohmann/json.hpp>

namespace hub::offline {

std::string knowledgeCategoryForSync(const nlohmann::json& categoryId);
nlohmann::json knowledgeRequestPayload(const nlohmann::json& row);

}  // namespace hub::offline
