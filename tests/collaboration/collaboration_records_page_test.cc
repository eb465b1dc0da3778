// The detail page's hatch, loss and activity records: their dialogs' checks,
// the bodies sent, the offline path of hatch and loss records (a pending
// row, or an attempted create the push looks up first), and the Activity tab.
#include "core/offline/local_database.h"
#include "core/offline/sync_providers.h"
#include "core/offline/sync_service.h"
#include "tests/collaboration/collaboration_page_test_support.h"

namespace hub::collaboration {
namespace {

using engine::byFieldLabel;
using engine::byText;
using engine::byTooltip;
using nlohmann::json;

constexpr const char* kHatches = "/collaborations/7/hatch-records";
constexpr const char* kLosses = "/collaborations/7/loss-records";

struct RecordsPageTest : testing::CollaborationPageTest {
  // Runs before each test, so collaboration 7 is there before any page opens; its lists stay empty
  // until a test fills them or a dialog posts a record.
  void SetUp() override { backend->add(7, "Egg pool"); }
  // The section's "Add": Activity, Hatch results, Losses.
  void add(int section) {
    // Waits for the sections to be on screen before picking a button by position: at(1) means
    // Hatch results only while all three sections are shown and no dialog adds an "Add" of its
    // own.
    loaded();
    app.waitFor("Hatch results");
    app.tester.tap(byText("Add").at(section));
    app.settle();
  }
  // Awaits a full sync and then lets the page settle, so the checks that follow see both the
  // device's rows and the server's lists after the push.
  void pushNow() {
    await(app.container().read(offline::syncServiceProvider)->syncAll(offline::SyncScope::full));
    loaded();
  }
  // Reads just the columns that tell where a record stands in the sync, so a whole row can be
  // compared without knowing its local id or its times.
  json rows(const std::string& table) {
    return app.sql("SELECT collaboration_server_id, server_id, sync_status FROM " + table);
  }
  // The last body sent, with its keys in the order they went.
  nlohmann::ordered_json lastBody(const std::string& method, const std::string& path) {
    // The ordered type matters: plain json sorts its keys, which would hide the order they were
    // sent in. With no request recorded the result is null, so a comparison fails instead of
    // reading from an empty list.
    const auto sent = app.sent(method, path);
    return sent.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json::parse(sent.back().body);
  }
  // The activity row's menu, opened and `entry` chosen, as a user does.
  void menu(engine::Finder row, const std::string& entry) {
    loaded();
    app.waitFor("Hatch results");
    app.tester.tap(row);
    app.settle();
    // Takes the last match because the same word may also stand elsewhere on the page behind the
    // menu.
    app.tester.tap(byText(entry).last());
    app.settle();
  }
  static nlohmann::ordered_json body(const char* text) { return nlohmann::ordered_json::parse(text); }
};

TEST_F(RecordsPageTest, AHatchCountIsAWholeNumberOfZeroOrMore) {
  open(7, "Activity");
  add(1);
  // 12.5 is a number but not a whole one and shares its message with words and the empty field; -3
  // is whole, so it gets the message about the range instead.
  const struct {
    const char* typed;
    const char* message;
  } refused[] = {{"12.5", "Enter a whole number of chicks"},
                 {"twelve", "Enter a whole number of chicks"},
                 {"", "Enter a whole number of chicks"},
                 {"-3", "Enter 0 or more"}};
  for (const auto& c : refused) {
    type("Chicks hatched *", c.typed);
    confirm("Save");
    EXPECT_EQ(fieldMessage("Chicks hatched *"), c.message) << c.typed;
    // A refusal must leave the typed text as it was, so the user can correct it instead of
    // starting again.
    EXPECT_EQ(app.tester.fieldText(byFieldLabel("Chicks hatched *")), c.typed);
    EXPECT_TRUE(dialogShows("Record hatch result")) << c.typed;
  }
  EXPECT_EQ(app.requestsTo("POST", kHatches), 0u);
  // Zero is a valid result, a hatch without chicks, and goes out as the number 0, not as null.
  type("Chicks hatched *", "0");
  confirm("Save");
  app.waitFor("Hatch result recorded");
  EXPECT_EQ(lastBody("POST", kHatches).dump(), R"({"chicks_hatched":0,"notes":null})");
  EXPECT_FALSE(dialogOpen());

  add(1);
  // The count is trimmed before it is read, and notes made of spaces alone are sent as null, just
  // like notes left empty.
  type("Chicks hatched *", " 12 ");
  type("Notes", "  ");
  confirm("Save");
  app.waitFor("12 chicks hatched");
  EXPECT_EQ(lastBody("POST", kHatches).dump(), R"({"chicks_hatched":12,"notes":null})");
  EXPECT_EQ(app.requestsTo("POST", kHatches), 2u);
  // Both saves were answered, so the records live on the server and the device's table holds no
  // row for them.
  EXPECT_TRUE(rows("collaboration_hatch_records").empty());
}

TEST_F(RecordsPageTest, ALossNeedsAnItemTypeAndNumbersThatRead) {
  open(7, "Activity");
  add(2);
  EXPECT_TRUE(app.tester.exists(byFieldLabel("Value (MWK)")));
  type("Quantity", "abc");
  type("Value (MWK)", "-5");
  // A single Save has to report all three fields at once, instead of stopping at the first
  // problem.
  confirm("Save");
  EXPECT_EQ(fieldMessage("Item type * (e.g. chicks, feed)"), "Enter an item type");
  EXPECT_EQ(fieldMessage("Quantity"), "Enter a number, for example 12.5");
  EXPECT_EQ(fieldMessage("Value (MWK)"), "Enter 0 or more");
  EXPECT_EQ(app.requestsTo("POST", kLosses), 0u);

  type("Item type * (e.g. chicks, feed)", " feed ");
  type("Quantity", "3");
  type("Value (MWK)", "1500.50");
  confirm("Save");
  app.waitFor("Loss recorded");
  // The item type goes out trimmed and the numbers as JSON numbers, so "1500.50" becomes 1500.5.
  // Both sides are ordered JSON, so the order of the keys counts in the comparison too.
  const auto sent = lastBody("POST", kLosses);
  EXPECT_EQ(sent, body(R"({"item_type":"feed","quantity":3,"value_amount":1500.5,"notes":null})")) << sent.dump();
  app.waitFor("feed");
}

TEST_F(RecordsPageTest, OfflineAHatchWaitsOnTheDeviceAndGoesUpOnce) {
  open(7);  // the copy is kept
  offline();
  open(7, "Activity");
  add(1);
  type("Chicks hatched *", "12");
  confirm("Save");
  app.waitFor("Saved offline. Will sync when online.");
  EXPECT_EQ(app.requestsTo("POST", kHatches), 0u);
  // The whole result is compared, which also proves that there is exactly one row. Its server_id
  // is null because no server has given it one yet.
  EXPECT_EQ(rows("collaboration_hatch_records"),
            (json{{{"collaboration_server_id", 7}, {"server_id", nullptr}, {"sync_status", "pending"}}}));
  EXPECT_TRUE(shows("12 chicks hatched"));

  // Only the link is restored here; the test starts the pushes itself. The second one shows that a
  // row marked as synced is not sent again.
  app.network().current = platform::connectivity::LinkKind::wifi;
  pushNow();
  pushNow();
  EXPECT_EQ(app.requestsTo("POST", kHatches), 1u);
  EXPECT_EQ(backend->listOf(7, "/hatch-records").size(), 1u);
  EXPECT_EQ(rows("collaboration_hatch_records")[0]["sync_status"], "synced");
}

TEST_F(RecordsPageTest, ALostAnswerLeavesAnAttemptThePushLooksUpFirst) {
  open(7, "Activity");
  // The server stores the loss and keeps its answer; the list it would be
  // looked up in cannot be read meanwhile.
  backend->holds["POST /collaborations/7/loss-records"] = std::chrono::seconds(40);
  // The method in the key limits the failure to reading the list; the POST still reaches its
  // handler and is stored.
  backend->failures["GET /collaborations/7/loss-records"] = 500;
  add(2);
  type("Item type * (e.g. chicks, feed)", "chicks");
  type("Quantity", "4");
  confirm("Save");
  app.waitForRequests("POST", kLosses);
  // 31 seconds pass the time-out but stay below the 40-second hold, so the app gives up while the
  // server already has the loss.
  app.tester.pump(std::chrono::seconds(31));  // the answer's time-out
  app.waitFor("Saved offline. Will sync when online.");
  EXPECT_EQ(backend->listOf(7, "/loss-records").size(), 1u);
  EXPECT_EQ(rows("collaboration_loss_records")[0]["sync_status"], "pending");
  // The attempt kept beside the pending row tells the push that this create may have arrived.
  // Without it the push would post the loss again and the server would hold it twice.
  EXPECT_EQ(app.sql("SELECT entity_type FROM sync_create_attempts"),
            (json{{{"entity_type", "collaboration_loss_records"}}}));
  EXPECT_EQ(app.sql("SELECT * FROM online_create_attempts").size(), 0u);

  backend->failures.clear();
  backend->holds.clear();
  // The list can be read again, so the push finds the loss there and takes over its id. The count
  // of one POST shows that nothing was sent a second time.
  pushNow();
  EXPECT_EQ(app.requestsTo("POST", kLosses), 1u);
  EXPECT_EQ(backend->listOf(7, "/loss-records").size(), 1u);
  const json row = rows("collaboration_loss_records")[0];
  EXPECT_EQ(row["sync_status"], "synced");
  EXPECT_EQ(row["server_id"], backend->listOf(7, "/loss-records")[0]["id"]);
}

TEST_F(RecordsPageTest, ALostAnswerFoundOnTheServerIsTheRecord) {
  open(7, "Activity");
  // The same lost answer as in the test before, except that the list can be read. The app finds
  // the hatch there at once, reports it as recorded and needs neither a pending row nor an
  // attempt.
  backend->holds["POST /collaborations/7/hatch-records"] = std::chrono::seconds(40);
  add(1);
  type("Chicks hatched *", "7");
  confirm("Save");
  app.waitForRequests("POST", kHatches);
  app.tester.pump(std::chrono::seconds(31));
  app.waitFor("Hatch result recorded");
  EXPECT_EQ(app.requestsTo("POST", kHatches), 1u);
  EXPECT_EQ(backend->listOf(7, "/hatch-records").size(), 1u);
  EXPECT_TRUE(rows("collaboration_hatch_records").empty());
  EXPECT_EQ(app.sql("SELECT * FROM online_create_attempts").size(), 0u);
}

TEST_F(RecordsPageTest, ADroppedConnectionKeepsTheHatchAndWhatWasSent) {
  open(7, "Activity");
  // Zero drops the connection before the handler stores anything. The app cannot tell this from a
  // lost answer, so it keeps the attempt along with the pending row.
  backend->failures["POST /collaborations/7/hatch-records"] = 0;
  add(1);
  type("Chicks hatched *", "5");
  confirm("Save");
  app.waitFor("Saved offline. Will sync when online.");
  EXPECT_EQ(rows("collaboration_hatch_records").size(), 1u);
  EXPECT_EQ(app.sql("SELECT entity_type FROM sync_create_attempts").size(), 1u);
  EXPECT_TRUE(shows("5 chicks hatched"));
}

TEST_F(RecordsPageTest, AnErrorAnswerStoresNothingAndKeepsTheDialog) {
  open(7, "Activity");
  // Both statuses are definite answers, unlike a time-out or a dropped connection: the record was
  // refused, so saving it for a later push would be wrong.
  for (const int status : {403, 500}) {
    backend->failures["POST /collaborations/7/hatch-records"] = status;
    add(1);
    type("Chicks hatched *", "9");
    confirm("Save");
    app.waitFor("Error: Refused by the test");
    EXPECT_TRUE(dialogShows("Record hatch result")) << status;
    EXPECT_EQ(app.tester.fieldText(byFieldLabel("Chicks hatched *")), "9");
    // Closed by hand because the error leaves the dialog open, and the next round has to reach the
    // page's own buttons.
    app.tester.tap(inDialog(byText("Cancel")));
    app.settle();
    EXPECT_TRUE(rows("collaboration_hatch_records").empty()) << status;
  }
  EXPECT_EQ(app.sql("SELECT * FROM sync_create_attempts").size(), 0u);
}

TEST_F(RecordsPageTest, OfflineWithoutADatabaseTheLossFailsWithTheNetworksText) {
  open(7, "Activity");
  offline();
  // The database is closed only after the page has opened. With the network off as well, the loss
  // can go neither to the server nor to the device, and the message must give the network's reason
  // rather than the database's.
  await([]() -> engine::Task<bool> {
    co_await offline::LocalDatabase::closeForTesting();
    co_return true;
  }());
  add(2);
  type("Item type * (e.g. chicks, feed)", "feed");
  confirm("Save");
  app.waitFor("Error: No internet connection");
  EXPECT_TRUE(dialogShows("Record loss"));
  EXPECT_EQ(app.requestsTo("POST", kLosses), 0u);
}

TEST_F(RecordsPageTest, AnActivityIsAddedWithItsKindAndATitle) {
  open(7, "Activity");
  add(0);
  confirm("Add");
  EXPECT_EQ(fieldMessage("Title *"), "Enter a title");
  EXPECT_EQ(app.requestsTo("POST", "/collaborations/7/activity-records"), 0u);
  type("Title *", " First harvest ");
  type("Value (MWK)", "1500");
  confirm("Add");
  app.waitFor("Activity recorded");
  const auto sent = lastBody("POST", "/collaborations/7/activity-records");
  // No kind was chosen, so "harvest" is what the dialog starts with. Fields left empty are sent as
  // null and not left out.
  EXPECT_EQ(sent, body(R"({"activity_type":"harvest","title":"First harvest","description":null,"quantity":null,)"
                       R"("unit":null,"value_amount":1500})"))
      << sent.dump();
  app.waitFor("First harvest");
}

TEST_F(RecordsPageTest, AnEditSendsTheSixValuesBackAndRefusesAnEmptyTitle) {
  // The first record lacks a description, to show what an edit sends for it. The second has no id,
  // so there is no record that a PATCH or DELETE could name.
  backend->listOf(7, "/activity-records") = json::array({{{"id", 41},
                                                          {"activity_type", "harvest"},
                                                          {"title", "Eggs"},
                                                          {"quantity", 3},
                                                          {"unit", "trays"},
                                                          {"value_amount", 1500}},
                                                         {{"title", "Copied from the device"}}});
  open(7, "Activity");
  menu(byTooltip("Activity actions").first(), "Edit");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Value")), "1500");
  type("Title", " ");
  type("Activity type", "");
  confirm("Save");
  EXPECT_EQ(fieldMessage("Title"), "Enter a title");
  EXPECT_EQ(fieldMessage("Activity type"), "Enter an activity type");
  EXPECT_EQ(app.requestsTo("PATCH", "/collaborations/7/activity-records/41"), 0u);
  type("Title", "Eggs");
  type("Activity type", "harvest");
  confirm("Save");
  app.waitFor("Activity updated");
  // Quantity, unit and value were never touched and still go back as they came, as numbers and
  // text; the missing description is sent as null.
  EXPECT_EQ(app.sent("PATCH", "/collaborations/7/activity-records/41").back().json(),
            (json{{"activity_type", "harvest"},
                  {"title", "Eggs"},
                  {"description", nullptr},
                  {"quantity", 3},
                  {"unit", "trays"},
                  {"value_amount", 1500}}));

  // A record without an id opens nothing.
  menu(byTooltip("Activity actions").last(), "Edit");
  EXPECT_FALSE(dialogOpen());
  menu(byTooltip("Activity actions").last(), "Delete");
  EXPECT_FALSE(dialogOpen());
}

TEST_F(RecordsPageTest, AnEditOrDeleteAnswered202SaysItWaits) {
  backend->listOf(7, "/activity-records") = json::array({{{"id", 41}, {"title", "Eggs"}}});
  // Makes the back end answer both PATCH and DELETE with 202 and leave the record in its list, so
  // the row is still there for the delete that follows.
  backend->holdActivityChanges = true;
  open(7, "Activity");
  menu(byTooltip("Activity actions"), "Edit");
  // The record has no activity type and the edit dialog requires one, so without this Save would
  // stop at the form.
  type("Activity type", "harvest");
  confirm("Save");
  app.waitFor("Change pending approval from another member");

  menu(byTooltip("Activity actions"), "Delete");
  EXPECT_TRUE(dialogShows("This cannot be undone."));
  // Cancelling must send nothing; the count of one at the end then belongs to the confirmed delete
  // alone.
  app.tester.tap(inDialog(byText("Cancel")));
  app.settle();
  EXPECT_EQ(app.requestsTo("DELETE", "/collaborations/7/activity-records/41"), 0u);
  menu(byTooltip("Activity actions"), "Delete");
  confirm("Delete");
  app.waitFor("Delete pending approval from another member");
  EXPECT_EQ(app.requestsTo("DELETE", "/collaborations/7/activity-records/41"), 1u);
}

TEST_F(RecordsPageTest, TheActivityTabShowsItsRecordsAsReceived) {
  open(7, "Activity");
  for (const char* header : {"Activity", "Hatch results", "Losses"}) EXPECT_TRUE(shows(header)) << header;
  for (const char* none : {"No activity yet", "No hatch records yet", "No loss records yet"})
    EXPECT_TRUE(shows(none)) << none;
  EXPECT_EQ(app.tester.count(byText("Add")), 3);

  // The values are shown as they came, 1500 from a number and 12.50 from text. The time of 23:30
  // UTC falls on the next day in zones further east, yet the row has to read Jan 5.
  backend->listOf(7, "/activity-records") =
      json::array({{{"id", 1}, {"title", "Bare"}},
                   {{"id", 2}, {"title", "Valued"}, {"value_amount", 1500}, {"record_date", "2025-01-05T23:30:00Z"}},
                   {{"id", 3}, {"title", "Typed"}, {"activity_type", "harvest"}, {"value_amount", "12.50"}}});
  // A hatch without a count reads as 0 chicks, and 1 has no singular form. A loss without an item
  // type is titled Loss, even when the record is empty.
  backend->listOf(7, "/hatch-records") = json::array({{{"record_date", "2025-01-05"}}, {{"chicks_hatched", 1}}});
  backend->listOf(7, "/loss-records") =
      json::array({{{"quantity", 3}}, {{"item_type", "feed"}, {"record_date", "2025-01-05T10:00:00"}}, json::object()});
  // The lists were filled after the page had loaded them empty, so it has to read them again
  // before the rows can appear.
  app.tester.tap(byTooltip("Refresh"));
  loaded();
  for (const char* text : {"Bare", "1500 • Jan 5, 2025", "Harvest • 12.50", "0 chicks hatched", "1 chicks hatched",
                           "Jan 5, 2025", "Qty: 3", "feed", "Loss"})
    EXPECT_TRUE(shows(text)) << text;
  // Two separators in a row would mean that a missing kind, value or date had left an empty place
  // in the line.
  EXPECT_FALSE(app.tester.exists(engine::byTextContaining(" • •")));
  EXPECT_EQ(app.tester.count(byTooltip("Activity actions")), 3);  // hatch and loss rows have none
}

}  // namespace
}  // namespace hub::collaboration
