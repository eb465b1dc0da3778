#pragma once
// A signed-in farmer on the record chooser of farm 5, with the record
// screens pushed over it, so that a form that closes itself goes back there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/task.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::farm_records::testing {

using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

inline const std::string kApi = "/api/v1/farmers/farms/5";
inline const std::string kLogs = kApi + "/daily-logs";
inline const std::string kChooser = "/farms/5/records/new";

struct RecordsApp {
  testsupport::AppHarness app{"farmer"};
  engine::Tester& tester = app.tester;
  testsupport::FakeBackend& server = app.server;

  explicit RecordsApp(engine::Size window = {1280, 720}) { tester.setWindowSize(window); }

  // The chooser, then `location` pushed over it.
  void open(const std::string& location) {
    app.go(kChooser);
    engine::detach(app.router().pushAny(location));
    tester.pumpUntil([&] { return !app.router().isNavigating(); });
    tester.pump();
  }
  bool closed() { return app.router().location() == kChooser; }
  void waitUntilClosed() {
    try {
      tester.pumpUntil([&] { return closed(); });
    } catch (const std::exception&) {
      ADD_FAILURE() << "still at " << app.router().location() << "\n" << tester.dump();
    }
  }
  void waitFor(const std::string& text) {
    app.waitForText(text);
    tester.pumpUntilSettled();
  }
  void waitForRequests(const std::string& method, const std::string& path, size_t count = 1) {
    try {
      tester.pumpUntil([&] { return server.requestsTo(method, path).size() >= count; });
    } catch (const std::exception&) {
      ADD_FAILURE() << count << " " << method << " " << path << " never came\n" << tester.dump();
    }
    tester.pumpUntilSettled();
  }
  std::vector<RecordedRequest> sent(const std::string& method, const std::string& path) const {
    return server.requestsTo(method, path);
  }
  // The requests of the form's save, in the order they came, as "METHOD path".
  std::vector<std::string> writes() const {
    std::vector<std::string> out;
    for (const auto& r : server.requests())
      if ((r.method == "POST" || r.method == "PUT") && r.path.rfind(kApi, 0) == 0)
        out.push_back(r.method + " " + r.path.substr(kApi.size()));
    return out;
  }
  void groups(json list) { server.onJson("GET", kApi + "/recording-groups", std::move(list)); }
};

inline json keysOf(const json& object) {
  json keys = json::array();
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

inline json threeGroups() {
  return json::array({{{"id", 1}, {"name", "A"}}, {{"id", 2}, {"name", "B"}}, {{"id", 3}, {"name", "C"}}});
}

}  // namespace hub::farm_records::testing
