/*
 * Registers GET handlers on a fake back end for paths of several depths and builds the JSON they
 * send. When a request comes, the handler picks the reply's shape from the last path segment and
 * the query, and each record in it comes from markedRecord.
 */
#include "tests/support/app_harness/every_read_answered.h"

#include <algorithm>
#include <cctype>

namespace testsupport {

using nlohmann::json;

// Holds the name fields of many kinds of record at once, so whichever one a page reads shows the
// mark. The email carries the user id instead.
json markedRecord(std::int64_t userId, const std::string& mark, std::int64_t id) {
  const std::string& m = mark;
  return {{"id", id},
          {"name", m + " name"},
          {"title", m + " title"},
          {"full_name", m + " person"},
          {"farm_name", m + " farm"},
          {"label", m + " label"},
          {"description", m + " note"},
          {"notes", m + " note"},
          {"product_name", m + " product"},
          {"email", "user" + std::to_string(userId) + "@example.org"},
          {"status", "active"},
          {"user_id", userId},
          {"farm_id", 7},
          {"created_at", "2026-12-01T09:00:00Z"},
          {"updated_at", "2026-12-01T09:00:00Z"}};
}

void answerEveryRead(FakeBackend& server, std::int64_t userId, const std::string& mark) {
  // One pattern per path length, as each placeholder stands for one segment: depth 2 gives
  // "/api/v1/:s0/:s1".
  for (int depth = 1; depth <= 8; ++depth) {
    std::string pattern = "/api/v1";
    for (int i = 0; i < depth; ++i) pattern += "/:s" + std::to_string(i);
    // Captured by value, since the handler runs after this function has returned.
    server.on("GET", pattern, [userId, mark](const RecordedRequest& r) {
      const std::string last = r.path.substr(r.path.rfind('/') + 1);
      // "/api/v1/farms/12" gives record 12. The empty check matters for a trailing slash: all_of
      // is true for an empty string, and stoll would then throw.
      if (!last.empty() && std::all_of(last.begin(), last.end(), [](unsigned char c) { return std::isdigit(c); }))
        return Reply::json(markedRecord(userId, mark, std::stoll(last)));
      const json list = json::array({markedRecord(userId, mark, 7), markedRecord(userId, mark, 8)});
      if (r.queryParam("page") || r.queryParam("limit") || r.queryParam("skip"))
        return Reply::json({{"items", list}, {"total", 2}, {"page", 1}, {"pages", 1}});
      return Reply::json(list);
    });
  }
}

}  // namespace testsupport
