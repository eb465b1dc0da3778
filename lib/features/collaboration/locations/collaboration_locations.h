#pragma once
// The collaboration pages' locations, built from integer ids.

#include <cstdint>
#include <string>

namespace hub::collaboration {

inline const std::string kCollaborationsLocation = "/collaborations";
inline const std::string kNewCollaborationLocation = "/collaborations/new";

inline std::string collaborationLocation(std::int64_t id) { return "/collaborations/" + std::to_string(id); }

}  // namespace hub::collaboration
