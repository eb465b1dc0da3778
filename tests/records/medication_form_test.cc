// The medication and treatment form against the fake back end.

#include "core/ai/services/health_assessment_bridge.h"
#include "core/network/farm_paths.h"
#include "feed_lot_test_support.h"
#include "platform/intl/date_format.h"

namespace hub::farm_records::records_test {
namespace {

using namespace engine;

// Runs the treatment form inside an app harness and judges it by the requests it sends as well as
// by the screen. The replies for groups and batches are registered before the route is opened,
// because the form asks for both, and the tests wait for text that depends on them before they
// touch a field. Saves are then checked through the recorded POST bodies, or through their absence
// when the form refuses. The last test also uses the pending scan of HealthAssessmentBridge, which
// is set outside the form, so the order in which it visits the farms matters.
TEST(MedicationForm, ValidatesThenSendsTheTreatmentWithNullsForEmptyFields) {
  testsupport::AppHarness app("farmer");
  app.server.onJson("GET", api("/recording-groups"), json::array({{{"id", 3}, {"name", "House A"}}}));
  // Entries without a whole-number id cannot be chosen; numeric text is one.
  app.server.onJson("GET", api("/bird-batches"),
                    {{"items",
                      {{{"id", 11}, {"batch_number", "B-11"}},
                       {{"batch_number", "B-x"}},
                       "junk",
                       {{"id", "12"}, {"batch_number", "B-12"}}}}});
  // The first save is made to fail, so that the test can check that the form survives a server
  // error and can be saved again.
  app.server.onJson("POST", api("/health-treatments"), {{"detail", "down"}}, 500);
  app.go("/farms/5/health-treatments/new");
  app.waitForText("By group (1)");
  app.waitForText("Bird Batch (Optional)");
  // Four entries are served and two can be chosen: B-x has no id and "junk" is not an object. The
  // leading "None" does not come from the server; it is the form's own entry for no batch.
  std::vector<std::string> batches;
  for (const auto& item : app.tester.primitive(byFieldLabel("Bird Batch (Optional)")).props<DropdownProps>().items)
    batches.push_back(item.label);
  EXPECT_EQ(batches, (std::vector<std::string>{"None", "B-11", "B-12"}));
  app.tester.expectText("Manage groups");
  // Choosing the group mode without picking a group adds a third missing field, so one tap on Save
  // has to report all three.
  app.tester.tap(byText("By group (1)"));
  app.tester.pumpUntilSettled();
  app.tester.tap(byText("Save Record"));
  app.tester.pumpUntilSettled();
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Treatment Type *")), "Required");
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Medication Name *")), "Required");
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Recording group")), "Select a group");
  // A refused save must stay on the client. This also makes the count of one POST further down
  // belong to the second save alone.
  EXPECT_TRUE(sent(app, "POST", "/health-treatments").empty());

  app.tester.select(byFieldLabel("Treatment Type *"), "Vaccination");
  app.tester.enterText(byFieldLabel("Medication Name *"), "Newcastle");
  app.tester.enterText(byFieldLabel("Withdrawal Period (days)"), "7");
  // Text that is not a number does not block the save here; the duration goes out as null.
  app.tester.enterText(byFieldLabel("Duration (days)"), "abc");
  // Leaving the group mode lifts the need for a group, and the body then has no group_id key at
  // all.
  app.tester.tap(byText("Whole farm"));
  app.tester.select(byFieldLabel("Bird Batch (Optional)"), "B-11");
  app.tester.tap(byText("Save Record"));
  // The error text appears only after the 500 has come back, so the request is recorded and the
  // button is past its sending state.
  app.tester.pumpUntil([&] { return app.tester.exists(byTextContaining("Error: ")); });
  ASSERT_EQ(sent(app, "POST", "/health-treatments").size(), 1u);
  // The body is const, and nlohmann's const operator[] needs the key to exist. The checks for
  // nullptr below are for keys sent with a null value; a key that may be left out has to be tested
  // with contains().
  const json body = sent(app, "POST", "/health-treatments")[0].json();
  EXPECT_EQ(body["treatment_date"], platform::DateTime::now().startOfDay().toIso8601());
  EXPECT_EQ(body["treatment_type"], "vaccination");
  EXPECT_EQ(body["withdrawal_period_days"], 7);
  EXPECT_EQ(body["duration_days"], nullptr);
  EXPECT_EQ(body["symptoms"], nullptr);
  // The dropdown shows the batch number, but the id behind it is what is sent: B-11 becomes 11.
  EXPECT_EQ(body["batch_id"], 11);
  EXPECT_FALSE(body.contains("group_id"));
  EXPECT_TRUE(app.tester.isEnabled(byText("Save Record")));

  // Registering the same route again replaces the 500. The second tap fills in nothing, so its
  // success shows that the form kept its input after the failure.
  app.server.onJson("POST", api("/health-treatments"), json::object(), 201);
  app.tester.tap(byText("Save Record"));
  app.waitForText("Treatment record saved");
}

// A failed load of groups or batches counts as having none to choose from and must not stop a
// treatment from being recorded.
TEST(MedicationForm, WithoutGroupsOrBatchesTheFormStillSaves) {
  testsupport::AppHarness app("farmer");
  app.server.onJson("GET", api("/recording-groups"), {{"detail", "down"}}, 500);
  app.server.onJson("GET", api("/bird-batches"), {{"detail", "down"}}, 500);
  app.server.onJson("POST", api("/health-treatments"), json::object(), 201);
  app.go("/farms/5/health-treatments/new");
  app.waitForText("By group (set up first)");
  // The batch field is missing before its request is made too, so its absence proves something
  // only after this wait.
  waitForRequest(app, "GET", "/bird-batches");
  app.tester.expectText("Set up groups");
  EXPECT_FALSE(app.tester.exists(byFieldLabel("Bird Batch (Optional)")));
  app.tester.select(byFieldLabel("Treatment Type *"), "Other");
  // One space is enough for the required name, and it is sent untrimmed. Group names differ: they
  // are trimmed and refused when blank.
  app.tester.enterText(byFieldLabel("Medication Name *"), " ");
  app.tester.tap(byText("Save Record"));
  app.waitForText("Treatment record saved");
  const json body = sent(app, "POST", "/health-treatments").at(0).json();
  EXPECT_EQ(body["medication_name"], " ");
  EXPECT_FALSE(body.contains("batch_id"));
}

TEST(MedicationForm, AGroupDeletedOnTheGroupsPageIsNeverSent) {
  testsupport::AppHarness app("farmer");
  json groups = json::array({{{"id", 3}, {"name", "House A"}}, {{"id", 4}, {"name", "House B"}}});
  // The handler captures the list by reference, so a later assignment to groups changes what the
  // next GET returns.
  app.server.on("GET", api("/recording-groups"), [&](const RecordedRequest&) { return Reply::json(groups); });
  app.server.onJson("GET", api("/bird-batches"), {{"items", json::array()}});
  app.server.onJson("POST", api("/health-treatments"), json::object(), 201);
  app.go("/farms/5/health-treatments/new");
  app.waitForText("By group (2)");
  app.tester.tap(byText("By group (2)"));
  app.tester.pumpUntilSettled();
  // House B has id 4, the group that disappears while the groups page is open.
  app.tester.select(byFieldLabel("Recording group"), "House B");
  app.tester.select(byFieldLabel("Treatment Type *"), "Vaccination");
  app.tester.enterText(byFieldLabel("Medication Name *"), "Newcastle");
  app.tester.tap(byText("Manage groups"));
  app.waitForText("Recording groups");
  groups = json::array({{{"id", 3}, {"name", "House A"}}});
  app.router().pop();
  waitForRequest(app, "GET", "/recording-groups", 2);
  // The count falling from 2 to 1 shows that the form has the new list before Save is tapped; an
  // earlier tap could still send id 4.
  app.waitForText("By group (1)");
  app.tester.tap(byText("Save Record"));
  app.tester.pumpUntilSettled();
  // The type and the medication name are filled in, so the lost group is the only reason left for
  // the refusal.
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Recording group")), "Select a group");
  EXPECT_TRUE(sent(app, "POST", "/health-treatments").empty());
}

TEST(MedicationForm, TakesAHealthScanOfItsOwnFarmOnceAndLeavesAnotherFarmsAlone) {
  testsupport::AppHarness app("farmer");
  for (std::int64_t farm : {7, 9}) {
    app.server.onJson("GET", "/api/v1" + farm_paths::child(farm, "recording-groups"), json::array());
    app.server.onJson("GET", "/api/v1" + farm_paths::child(farm, "bird-batches"), {{"items", json::array()}});
  }
  ai::HealthAssessmentResult scan;
  scan.scanType = ai::HealthScanType::combCloseup;
  scan.finding = {.conditionId = "fowl_pox", .title = "Possible fowl pox", .confidence = 0.4625};
  scan.alternates = {{"peck_wounds", "Pecking wound / injury", 0.2}};
  // The scan is stored for farm 7, but farm 9's form is opened first.
  ai::HealthAssessmentBridge::setPending(7, scan);

  app.go("/farms/9/health-treatments/new");
  app.waitForText("By group (set up first)");
  app.waitForRequests("GET", farm_paths::child(9, "bird-batches"));
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Symptoms")), "");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Notes")), "");
  // Opening a form must not use up a scan meant for another farm, so it is still waiting here.
  ASSERT_TRUE(ai::HealthAssessmentBridge::pending());

  app.go("/farms/7/health-treatments/new");
  app.waitForText("By group (set up first)");
  // Symptoms joins the title of the finding and the title of the alternate; the ids and the
  // confidence stay out of it.
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Symptoms")), "Possible fowl pox. Also consider: Pecking wound / injury");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Notes")), ai::HealthAssessmentFormPrefill::notesText(scan));
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Medication Name *")), "");
  // Filling the form takes the scan out of the bridge, which is why the later visit finds the
  // field empty.
  EXPECT_FALSE(ai::HealthAssessmentBridge::pending());

  // A second form of the same farm finds nothing.
  app.go("/farms/9/health-treatments/new");
  app.waitForText("By group (set up first)");
  // The stop at farm 9 leaves the filled form behind, so an empty field now means that the scan is
  // gone.
  app.go("/farms/7/health-treatments/new");
  app.waitForText("By group (set up first)");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Symptoms")), "");
}

}  // namespace
}  // namespace hub::farm_records::records_test
