#pragma once
// What a page shows while a create whose answer was lost is looked up on the
// server (create_once.h), in place of an error.

namespace hub::offline {

inline constexpr const char* kMayAlreadyBeSaved = "This may already have been saved — checking…";

}  // namespace hub::offline
