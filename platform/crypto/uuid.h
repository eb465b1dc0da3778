#pragma once
// Random (version 4) UUIDs for local record ids, lower-case with dashes.

#include <string>
#include <string_view>

namespace platform {

std::string uuidV4();

// True for the text form of a version 4 UUID ("xxxxxxxx-xxxx-4xxx-Nxxx-…",
// N one of 8, 9, a, b; hex digits in either case).
bool isUuidV4(std::string_view text);

}  // namespace platform
