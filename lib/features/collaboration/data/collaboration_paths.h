#pragma once
// The collaboration endpoints' paths, built from integer ids only.

#include <cstdint>
#include <string>

namespace hub::collaboration {

inline const std::string kCollaborationsPath = "/collaborations/";

// "/collaborations/<id>" followed by `rest` ("/sales", "/profit/preview").
inline std::string collaborationPath(std::int64_t id, const std::string& rest = {}) {
  return kCollaborationsPath + std::to_string(id) + rest;
}

// "/collaborations/members/<memberId>/accept" or ".../decline".
inline std::string invitationAnswerPath(std::int64_t memberId, bool accept) {
  return kCollaborationsPath + "members/" + std::to_string(memberId) + (accept ? "/accept" : "/decline");
}

}  // namespace hub::collaboration
