#pragma once
// A back end that answers every read a page can make: a record for a path
// that ends in an id, else a list of two (paged when the request asks for a
// page). Every name in them carries `mark`, so a check can tell whose data a
// page shows.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/fake_backend.h"

namespace testsupport {

// A record of the user `userId` whose names carry `mark`.
nlohmann::json markedRecord(std::int64_t userId, const std::string& mark, std::int64_t id);
void answerEveryRead(FakeBackend& server, std::int64_t userId, const std::string& mark);

}  // namespace testsupport
