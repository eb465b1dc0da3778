#pragma once
// Random (version 4) UUIDs for local record ids, lower-case with dashes.

#include <string>

namespace platform {

std::string uuidV4();

}  // namespace platform
