#pragma once
// A signed-in farmer on the app harness, on the record chooser of farm 5,
// with the record screens pushed over it, so that a form that closes itself
// goes back there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/task.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::farm_records::testing {

using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

// Paths of farm 5: under the harness's "/api/v1" for what the app sent, in
// full for the fake back end's handlers.
inline const std::string kFarmPath = "/farmers/farms/5";
inline const std::string kLogsPath = kFarmPath + "/daily-logs";
inline const std::string kApi = "/api/v1" + kFarmPath;
inline const std::string kLogs = kApi + "/daily-logs";
inline const std::string kChooser = "/farms/5/records/new";

// The records feature's endpoints: the recording groups of farm 5.
inline void serveRecordingGroups(testsupport::AppHarness& app, json list) {
  app.server.onJson("GET", kApi + "/recording-groups", std::move(list));
}

struct RecordsApp : testsupport::AppHarness {
  explicit RecordsApp(engine::Size window = {1280, 720}) : AppHarness("farmer") { tester.setWindowSize(window); }

  // The chooser, then `location` pushed over it.
  void open(const std::string& location) {
    go(kChooser);
    engine::detach(router().pushAny(location));
    tester.pumpUntil([&] { return !router().isNavigating(); });
    tester.pump();
  }
  bool closed() { return router().location() == kChooser; }
  void waitUntilClosed() {
    try {
      tester.pumpUntil([&] { return closed(); });
    } catch (const std::exception&) {
      ADD_FAILURE() << "still at " << router().location() << "\n" << tester.dump();
    }
  }
  // The requests of the form's save, in the order they came, as "METHOD path".
  std::vector<std::string> writes() const {
    std::vector<std::string> out;
    for (const auto& r : server.requests())
      if ((r.method == "POST" || r.method == "PUT") && r.path.rfind(kApi, 0) == 0)
        out.push_back(r.method + " " + r.path.substr(kApi.size()));
    return out;
  }
  void groups(json list) { serveRecordingGroups(*this, std::move(list)); }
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
