// The recording groups page against the fake back end.

#include <gtest/gtest.h>

#include "tests/support/app_harness/app_harness.h"

namespace hub::farm_records {
namespace {

using namespace engine;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

// Takes the groups page through listing, adding, editing, removing and failing. GroupsBackend
// registers its handlers on the harness's server when it is built, so it is created before the
// page is opened. Its handlers share one list, so a change the page sends shows up in the next
// GET. The tests check both sides, the text on screen and the recorded request bodies, and use
// fixed error replies where a load or a change has to fail.
const std::string kGroups = "/api/v1/farmers/farms/5/recording-groups";

// A back end that keeps the groups it is sent.
struct GroupsBackend {
  json groups = json::array();
  // Starts above the ids 1 to 3 used in the initial lists, so a new group cannot clash with them.
  // The first group added gets 10 and the second 11, which the PUT and DELETE paths below rely on.
  int nextId = 10;
  // The handlers capture this, so the object must stay in place while the app can still send
  // requests. The list is initialised with parentheses because nlohmann's json can take braces as
  // a list and wrap the array in another one.
  explicit GroupsBackend(testsupport::AppHarness& app, json initial = json::array()) : groups(std::move(initial)) {
    app.server.on("GET", kGroups, [this](const RecordedRequest&) { return Reply::json(groups); });
    app.server.on("POST", kGroups, [this](const RecordedRequest& r) {
      // Stores the body as it came and adds only the id, so the page gets back exactly what it
      // sent.
      json g = r.json();
      g["id"] = nextId++;
      groups.push_back(g);
      return Reply::json(g, 201);
    });
    app.server.on("PUT", kGroups + "/:gid", [this](const RecordedRequest& r) {
      // update() overwrites only the keys in the body: sort_order survives an edit that does not
      // send it, and a null type is stored as null. An unknown id changes nothing and is still
      // answered with success.
      for (auto& g : groups)
        if (std::to_string(g["id"].get<int>()) == r.param("gid")) g.update(r.json());
      return Reply::json(json::object());
    });
    app.server.on("DELETE", kGroups + "/:gid", [this](const RecordedRequest& r) {
      // Builds a new list without the group, which avoids erasing from the array while looping
      // over it.
      json kept = json::array();
      for (auto& g : groups)
        if (std::to_string(g["id"].get<int>()) != r.param("gid")) kept.push_back(g);
      groups = kept;
      return Reply::json(json::object());
    });
  }
};

// Counts requests from the start of the test, so n is a running total. Settling afterwards gives
// the page time to act on the reply.
void pumpUntilRequests(testsupport::AppHarness& app, const std::string& method, const std::string& path, size_t n) {
  app.tester.pumpUntil([&] { return app.server.requestsTo(method, path).size() >= n; });
  app.tester.pumpUntilSettled();
}

TEST(RecordingGroupsPage, ListsGroupsWithTheirKindAndBaseline) {
  testsupport::AppHarness app("farmer");
  // The three groups differ in what they lack: one has everything, one an empty type and a zero
  // baseline, and one no type key.
  GroupsBackend backend(app, {{{"id", 1}, {"name", "Cage 1"}, {"group_type", "Cage"}, {"baseline_quantity", 12.7}},
                              {{"id", 2}, {"name", "Shed"}, {"group_type", ""}, {"baseline_quantity", 0}},
                              {{"id", 3}, {"name", "Pen"}, {"baseline_quantity", 40}}});
  app.go("/farms/5/recording-groups");
  app.waitForText("Cage 1");
  app.tester.expectText("Recording groups");
  // The baseline of 12.7 is cut to 12, not rounded to 13.
  app.tester.expectText("Cage · 12 baseline units");
  // Without a type the line starts with the number and has no separator.
  app.tester.expectText("40 baseline units");
  app.tester.expectText("2");
  EXPECT_TRUE(app.tester.exists(byTooltip("About recording groups")));
  app.tester.tap(byTooltip("About recording groups"));
  app.tester.pumpUntilSettled();
  app.tester.expectText("OK");
}

TEST(RecordingGroupsPage, AnObjectAnswerIsTheEmptyStateAndAFailureOffersRetry) {
  testsupport::AppHarness app("farmer");
  app.server.onJson("GET", kGroups, {{"detail", "boom"}}, 500);
  app.go("/farms/5/recording-groups");
  app.waitForText("Retry");
  // The page expects a bare array. An object is read as no groups, even though this one has an
  // items key.
  app.server.onJson("GET", kGroups, {{"items", json::array()}});
  app.tester.tap(byText("Retry"));
  app.waitForText("No recording groups yet");
  app.tester.expectText("Add first group");
  // The help button is missing in the empty state; the listing test finds it once there are
  // groups.
  EXPECT_FALSE(app.tester.exists(byTooltip("About recording groups")));
}

TEST(RecordingGroupsPage, AddEditAndRemoveRoundTrip) {
  testsupport::AppHarness app("farmer");
  GroupsBackend backend(app);
  app.go("/farms/5/recording-groups");
  app.waitForText("Add first group");

  app.tester.tap(byText("Add first group"));
  app.tester.pumpUntilSettled();
  // The spaces around the name are there to be trimmed: the body below has "Cage 1".
  app.tester.enterText(byFieldLabel("Name *"), "  Cage 1 ");
  app.tester.enterText(byFieldLabel("Type (optional)"), "Cage");
  app.tester.enterText(byFieldLabel("Baseline units (optional)"), "120");
  app.tester.tap(byText("Add"));
  app.waitForText("Cage 1");
  auto posts = app.server.requestsTo("POST", kGroups);
  // Stops the test here if the count is wrong, since posts[0] on an empty vector would be
  // undefined.
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].json(),
            json({{"name", "Cage 1"}, {"group_type", "Cage"}, {"baseline_quantity", 120}, {"sort_order", 0}}));
  app.tester.expectText("Group added");

  // The second group goes after the first.
  app.tester.tap(byTooltip("Add group"));
  app.tester.pumpUntilSettled();
  app.tester.enterText(byFieldLabel("Name *"), "Shed A");
  app.tester.tap(byText("Add"));
  app.waitForText("Shed A");
  EXPECT_EQ(app.server.requestsTo("POST", kGroups).at(1).json()["sort_order"], 1);

  // Editing sends no sort order, and a cleared type goes as null.
  app.tester.tap(byTooltip("Group actions").first());
  app.tester.pumpUntilSettled();
  app.tester.tap(byText("Edit"));
  app.tester.pumpUntilSettled();
  // The dialog opens with the stored values. The name and baseline are left alone and are still
  // part of the update, so an edit sends all three fields.
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Baseline units (optional)")), "120");
  app.tester.enterText(byFieldLabel("Type (optional)"), "");
  app.tester.tap(byText("Update"));
  pumpUntilRequests(app, "PUT", kGroups + "/10", 1);
  app.waitForText("Group updated");
  EXPECT_EQ(app.server.requestsTo("PUT", kGroups + "/10")[0].json(),
            json({{"name", "Cage 1"}, {"group_type", nullptr}, {"baseline_quantity", 120}}));

  // The second menu belongs to Shed A, which has id 11.
  app.tester.tap(byTooltip("Group actions").at(1));
  app.tester.pumpUntilSettled();
  app.tester.tap(byText("Remove"));
  app.tester.pumpUntilSettled();
  // The menu entry only opens this question; nothing is deleted until it is confirmed.
  app.tester.expectText(
      "Remove \"Shed A\"? Existing records for this group will remain but will no longer be linked "
      "to a group name.");
  // "Remove" can match more than once while the dialog is open; the last match is the button that
  // confirms.
  app.tester.tap(byText("Remove").last());
  pumpUntilRequests(app, "DELETE", kGroups + "/11", 1);
  app.waitForText("Group removed");
  app.tester.expectNoText("Shed A");
  app.tester.expectText("Cage 1");
}

TEST(RecordingGroupsPage, TheDialogStaysOpenWithItsInputOnABadNameOrBaseline) {
  testsupport::AppHarness app("farmer");
  GroupsBackend backend(app);
  app.go("/farms/5/recording-groups");
  app.waitForText("Add first group");
  app.tester.tap(byText("Add first group"));
  app.tester.pumpUntilSettled();
  // Spaces alone count as no name.
  app.tester.enterText(byFieldLabel("Name *"), "   ");
  app.tester.tap(byText("Add"));
  app.tester.pumpUntilSettled();
  app.tester.expectText("Name is required");

  app.tester.enterText(byFieldLabel("Name *"), "Cage 1");
  // The name is valid now, so only the baseline can cause the second refusal.
  app.tester.enterText(byFieldLabel("Baseline units (optional)"), "-3");
  app.tester.tap(byText("Add"));
  app.tester.pumpUntilSettled();
  app.tester.expectText("Baseline units must be a whole number ≥ 0");
  // A refusal keeps both inputs, so the user corrects the bad one without typing the other again.
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Name *")), "Cage 1");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Baseline units (optional)")), "-3");
  // Neither of the two refused attempts may reach the server.
  EXPECT_EQ(app.server.requestsTo("POST", kGroups).size(), 0u);

  // An emptied baseline is valid and goes out as null, which keeps "not given" apart from 0.
  app.tester.enterText(byFieldLabel("Baseline units (optional)"), "");
  app.tester.tap(byText("Add"));
  pumpUntilRequests(app, "POST", kGroups, 1);
  EXPECT_TRUE(app.server.requestsTo("POST", kGroups)[0].json()["baseline_quantity"].is_null());
}

TEST(RecordingGroupsPage, AFailedChangeShowsItsErrorAndKeepsTheList) {
  testsupport::AppHarness app("farmer");
  GroupsBackend backend(app, {{{"id", 1}, {"name", "Cage 1"}}});
  app.go("/farms/5/recording-groups");
  app.waitForText("Cage 1");
  // Replaces only the DELETE handler, after the page has loaded, so the other routes still answer
  // from the stored list.
  app.server.onJson("DELETE", kGroups + "/:gid", {{"detail", "Group is locked"}}, 409);
  app.tester.tap(byTooltip("Group actions"));
  app.tester.pumpUntilSettled();
  app.tester.tap(byText("Remove"));
  app.tester.pumpUntilSettled();
  app.tester.tap(byText("Remove").last());
  pumpUntilRequests(app, "DELETE", kGroups + "/1", 1);
  // The request is recorded before its failure is shown, so the error text needs its own wait.
  app.tester.pumpUntil([&] { return app.tester.exists(byTextContaining("Error: ")); });
  app.tester.expectText("Cage 1");
  // The single GET is the first load: a failed change does not fetch the list again, so the group
  // on screen was never taken away.
  EXPECT_EQ(app.server.requestsTo("GET", kGroups).size(), 1u);
}

}  // namespace
}  // namespace hub::farm_records
