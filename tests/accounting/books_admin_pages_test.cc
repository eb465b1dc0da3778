// The accounting settings, fiscal periods and audit log pages against the
// fake back end, and the rules of the settings keys' absent values.

#include <gtest/gtest.h>

#include <atomic>

#include "features/accounting/domain/automation_settings.h"
#include "tests/accounting/accounting_fixture.h"

namespace hub::accounting::testing {
namespace {

using engine::byFieldLabel;
using engine::byKind;
using engine::bySemanticsLabel;
using engine::byText;

// The switch named `label` (its row's title shows the same text).
engine::Finder switchNamed(const std::string& label) {
  // A match must be its own render element, so an element that merely leads to the switch through
  // renderElement() is not counted as a second one. The label is captured by value because the
  // finder runs the test after this function has returned.
  return engine::Finder("switch \"" + label + "\"", [label](engine::Element& e) {
    auto* p = e.renderElement();
    return p && &e == p && p->primitiveKind() == engine::PrimitiveKind::Switch && p->semanticLabel() == label;
  });
}

// These texts serve twice: switchNamed compares them with the semantics label, and byText finds
// the row's title by them. They have to equal the page's wording exactly.
constexpr const char* kAutoPost = "Auto-post on settlement";
constexpr const char* kAccrual = "Accrual on delivered (AR)";
constexpr const char* kCollection = "Collection status on customer invoice";
constexpr const char* kRecognition = "Recognize sales revenue";

TEST(AutomationSettings, AbsentAndOddValuesReadByTheirKeysRule) {
  struct Case {
    const char* stored;
    // In field order: the two automation switches, the recognition value, then the collection
    // switch.
    AutomationSettings read;
  } cases[] = {
      {"{}", {false, false, "on_payment", true}},
      {"null", {false, false, "on_payment", true}},
      {R"({"auto_post_on_settlement":true,"accrual_on_delivered":true})", {true, true, "on_payment", true}},
      // Only exactly true turns the two automation switches on.
      {R"({"auto_post_on_settlement":"true","accrual_on_delivered":1})", {false, false, "on_payment", true}},
      // Only exactly false turns the collection switch off.
      {R"({"show_collection_on_customer_invoice":null})", {false, false, "on_payment", true}},
      {R"({"show_collection_on_customer_invoice":0})", {false, false, "on_payment", true}},
      {R"({"show_collection_on_customer_invoice":false})", {false, false, "on_payment", false}},
      {R"({"revenue_recognition":"on_delivery"})", {false, false, "on_delivery", true}},
      {R"({"revenue_recognition":null})", {false, false, "on_payment", true}},
      // Kept as stored, so that the drop-down selects nothing for it.
      {R"({"revenue_recognition":"at_invoice"})", {false, false, "at_invoice", true}},
      {R"({"revenue_recognition":2})", {false, false, "2", true}},
  };
  for (const auto& c : cases) {
    // Names the stored text in a failure, since the compared records alone don't tell which row
    // they came from.
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(AutomationSettings::fromJson(json::parse(c.stored)), c.read);
  }
}

class SettingsPageTest : public AccountingPageTest {
 protected:
  // Put what the page should find into books.settings before calling this, because the page reads
  // the settings as it loads.
  void openSettings() {
    open("/accounting/settings");
    app.waitFor("Automation");
  }
  // No checked state counts as off, so an expected true also shows that the switch was found.
  bool on(const char* label) { return app.tester.isChecked(switchNamed(label)).value_or(false); }
  // The text of the drop-down's current choice, empty when the stored value matches none of its
  // choices.
  std::string recognition() { return app.tester.textOf(byFieldLabel(kRecognition)); }
  // Replaces the PUT route alone, so the page still loads. The handler leaves books.settings as it
  // is, which lets a test check that nothing was stored.
  void failPuts() {
    app.server.on("PUT", "/api/v1/accounting/settings", [](const RecordedRequest&) {
      return Reply::json({{"detail", "Settings are locked"}}, 500);
    });
  }
};

// The defaults differ by key: both automation switches start off, the collection switch starts on,
// and the recognition reads as "on_payment", shown as "When payment is received".
TEST_F(SettingsPageTest, AnEmptyAnswerShowsEachKeysDefault) {
  openSettings();
  EXPECT_FALSE(on(kAutoPost));
  EXPECT_FALSE(on(kAccrual));
  EXPECT_EQ(recognition(), "When payment is received");
  EXPECT_TRUE(on(kCollection));
  app.tester.expectText("Debit AR / credit sales when order is delivered");
  app.tester.expectText("On delivery: advance payments post to customer deposits until pickup");
  app.tester.expectText("Show pending pickup / delivery on PDFs and share links");
}

TEST_F(SettingsPageTest, ASwitchSendsItsOneKeyAndMovesWithTheReload) {
  // One key belongs to another page and one to a different switch. Both must survive a change of
  // the auto-post switch.
  books.settings = {{"invoice_branding", {{"template_id", "modern_band"}}}, {"accrual_on_delivered", true}};
  openSettings();
  EXPECT_TRUE(on(kAccrual));
  app.tester.tap(switchNamed(kAutoPost));
  settle();
  const auto sent = app.sent("PUT", "/accounting/settings");
  // An assertion that ends the test, because the next line reads the first element.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].json(), json::parse(R"({"auto_post_on_settlement":true})"));
  // One read from opening the page and one after the change was saved. The switch takes its new
  // position from the second.
  EXPECT_EQ(app.requestsTo("GET", "/accounting/settings"), 2u);
  EXPECT_TRUE(on(kAutoPost));
  EXPECT_TRUE(on(kAccrual));
  EXPECT_EQ(books.settings["invoice_branding"]["template_id"], "modern_band");  // another page's key untouched

  // Turning the collection status off sends false.
  app.tester.tap(switchNamed(kCollection));
  settle();
  // Turning off has to send an explicit false, as an absent key reads as on for this switch.
  EXPECT_EQ(app.sent("PUT", "/accounting/settings").back().json(),
            json::parse(R"({"show_collection_on_customer_invoice":false})"));
  EXPECT_FALSE(on(kCollection));
}

TEST_F(SettingsPageTest, AFailedChangeShowsItsTextAndTheSavedState) {
  openSettings();
  // Installed after the page has loaded, so only the changes fail.
  failPuts();
  app.tester.tap(switchNamed(kAutoPost));
  app.waitFor("Settings are locked");
  EXPECT_FALSE(on(kAutoPost));
  EXPECT_EQ(app.requestsTo("GET", "/accounting/settings"), 1u);  // no reload

  // The drop-down goes the same way as the switch: the choice is sent, refused, and the saved one
  // is shown again.
  app.tester.select(byFieldLabel(kRecognition), "When order is delivered / collected");
  settle();
  EXPECT_EQ(app.sent("PUT", "/accounting/settings").back().json(),
            json::parse(R"({"revenue_recognition":"on_delivery"})"));
  EXPECT_EQ(recognition(), "When payment is received");
  // Neither refused change reached the stored settings.
  EXPECT_EQ(books.settings, json::object());
}

// The drop-down shows a sentence but sends the key's value: "When order is delivered / collected"
// goes out as "on_delivery". The new choice is shown after the change has been stored.
TEST_F(SettingsPageTest, ChoosingARecognitionSendsItsValue) {
  openSettings();
  app.tester.select(byFieldLabel(kRecognition), "When order is delivered / collected");
  settle();
  const auto sent = app.sent("PUT", "/accounting/settings");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].json(), json::parse(R"({"revenue_recognition":"on_delivery"})"));
  EXPECT_EQ(recognition(), "When order is delivered / collected");
  EXPECT_EQ(books.settings["revenue_recognition"], "on_delivery");
}

TEST_F(SettingsPageTest, AnUnknownRecognitionSelectsNothingAndStaysStored) {
  // "at_invoice" is none of the drop-down's values, but it is kept as read and not replaced by the
  // default.
  books.settings = {{"revenue_recognition", "at_invoice"}};
  openSettings();
  EXPECT_EQ(recognition(), "");
  app.tester.tap(switchNamed(kAccrual));
  settle();
  // The body carries the switch's key alone. If the page sent all its settings, a value it can't
  // show could be overwritten by a change to something else.
  EXPECT_EQ(app.sent("PUT", "/accounting/settings").back().json(), json::parse(R"({"accrual_on_delivered":true})"));
  EXPECT_EQ(books.settings["revenue_recognition"], "at_invoice");
  EXPECT_EQ(recognition(), "");
}

TEST_F(SettingsPageTest, TheControlsWaitForTheRunningChange) {
  openSettings();
  // Merges the sent keys like a working back end but answers 300 ms later, which leaves time to
  // look at the controls while the change runs.
  app.server.on("PUT", "/api/v1/accounting/settings", [this](const RecordedRequest& r) {
    // The parsed body is kept in a variable because items() only refers to it; looping over a
    // temporary would leave that reference dangling.
    const json changes = r.json();
    for (const auto& [key, value] : changes.items()) books.settings[key] = value;
    return Reply::json(books.settings).after(std::chrono::milliseconds(300));
  });
  app.tester.tap(switchNamed(kAutoPost));
  // The request has arrived but its answer is still held back, so the next checks see the page in
  // the middle of the change.
  app.waitForRequests("PUT", "/accounting/settings", 1);
  EXPECT_FALSE(on(kAutoPost));  // until the reload brings it back
  // The change concerns one switch, yet all the controls are disabled until it ends.
  for (const char* label : {kAutoPost, kAccrual, kCollection}) EXPECT_FALSE(app.tester.isEnabled(switchNamed(label)));
  EXPECT_FALSE(app.tester.isEnabled(byFieldLabel(kRecognition)));
  // The switch moves only after the delayed answer and the reload that follows it, so the test
  // polls for it.
  app.waitUntil([&] { return on(kAutoPost); });
  EXPECT_EQ(app.requestsTo("PUT", "/accounting/settings"), 1u);
  for (const char* label : {kAutoPost, kAccrual, kCollection}) EXPECT_TRUE(app.tester.isEnabled(switchNamed(label)));
  EXPECT_TRUE(app.tester.isEnabled(byFieldLabel(kRecognition)));
}

// Every control of the page waits under one key while a change runs: a
// double click, the row of the same switch, another switch and the
// drop-down send nothing more, and each is free again once it ends.
TEST_F(SettingsPageTest, ADoubleClickAndPressesWhileAChangeRunsSendOneChange) {
  openSettings();
  // Holds the answer back until the test sets it, so the length of the change doesn't depend on
  // timing. It is atomic because the answer's condition may be checked on another thread than the
  // test's, and it must outlive the reply that refers to it.
  std::atomic<bool> answer{false};
  app.server.on("PUT", "/api/v1/accounting/settings", [this, &answer](const RecordedRequest& r) {
    const json changes = r.json();
    for (const auto& [key, value] : changes.items()) books.settings[key] = value;
    // The books already hold the new value at this point; the page learns of it only once the
    // answer is let through.
    return Reply::json(books.settings).until([&answer] { return answer.load(); });
  });
  // The second tap falls into the change started by the first. Were it let through, it would show
  // up as a second PUT in the counts below.
  app.tester.tapTwice(switchNamed(kAutoPost));
  app.waitForRequests("PUT", "/accounting/settings", 1);
  for (const char* label : {kAutoPost, kAccrual, kCollection}) {
    SCOPED_TRACE(label);
    // The switch and its row are two ways to flip the same setting, so each is pressed on its own.
    app.tester.tapWhileBusy(switchNamed(label));
    app.tester.tapWhileBusy(byText(label));  // its row
  }
  EXPECT_TRUE(app.tester.isBusy(byFieldLabel(kRecognition)));
  // Choosing a value while the drop-down is busy must send nothing, so the choice made here is
  // lost and the old one is still shown at the end.
  app.tester.select(byFieldLabel(kRecognition), "When order is delivered / collected");
  settle();
  // Counted before the answer is released, when all presses have been made.
  EXPECT_EQ(app.requestsTo("PUT", "/accounting/settings"), 1u);

  answer = true;
  app.waitUntil([&] { return on(kAutoPost); });
  // The one change that was sent is the first tap's, not a later press that took its place.
  EXPECT_EQ(app.sent("PUT", "/accounting/settings")[0].json(), json::parse(R"({"auto_post_on_settlement":true})"));
  EXPECT_EQ(recognition(), "When payment is received");
  app.tester.tap(byText(kAccrual));  // the row flips its switch once it is free
  app.waitUntil([&] { return on(kAccrual); });
  // The second PUT comes from the row tapped after the release, which shows that the earlier
  // presses were dropped and not queued.
  EXPECT_EQ(app.requestsTo("PUT", "/accounting/settings"), 2u);
}

TEST_F(SettingsPageTest, TheTwoTilesOpenTheInvoicePages) {
  struct Case {
    const char* tile;
    const char* opened;  // a text of the page it opens
  } cases[] = {{"Invoice payment details", "Saved for invoices"}, {"Invoice branding", "Default invoice look"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tile);
    openSettings();
    app.tester.tap(byText(c.tile));
    app.waitFor(c.opened);
    // Back to the start page, so that the next round opens the settings anew and doesn't stack on
    // the page just opened.
    app.go(kStartPage);
    settle();
  }
}

// Each page is made to fail on its own load, must show the server's detail text, and must recover
// through the button without being opened again.
TEST_F(AccountingPageTest, AFailedLoadOffersTryAgain) {
  struct Case {
    const char* location;
    const char* path;
    const char* shown;  // once the retry has loaded
  } cases[] = {{"/accounting/settings", "/settings", "Automation"},
               {"/accounting/fiscal", "/fiscal-years", "No fiscal year"},
               {"/accounting/audit", "/audit-log", "No audit entries"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    // The page's location and the path it loads from differ: "/accounting/fiscal" reads
    // "/api/v1/accounting/fiscal-years".
    const std::string path = std::string("/api/v1/accounting") + c.path;
    app.server.on("GET", path, [](const RecordedRequest&) {
      return Reply::json({{"detail", "Books are offline"}}, 500);
    });
    open(c.location);
    app.waitFor("Books are offline");
    app.waitFor("Try Again");
    // Puts the working routes back over the failing one. This has to come before the tap, or the
    // retry would fail too.
    books.serve(app.server);
    app.tester.tap(byText("Try Again"));
    app.waitFor(c.shown);
    app.go(kStartPage);
    settle();
  }
}

// The year of the harness's local clock, which the button names and the
// creation sends.
class FiscalPeriodsTest : public AccountingPageTest {
 protected:
  // Read once per test, so the label, the request path and the expected dates all use the same
  // year. It must stay declared above createLabel, which is initialised from it.
  const std::string year = std::to_string(platform::DateTime::now().year());
  const std::string createLabel = "Create " + year + " fiscal year";
};

TEST_F(FiscalPeriodsTest, TheCurrentYearIsCreatedWhenThereIsNone) {
  open("/accounting/fiscal");
  app.waitFor("Create a fiscal year to close periods");
  app.tester.tap(byText(createLabel));
  app.waitFor("FY " + year);
  // The year travels in the path and the body stays empty, as the next checks show.
  const auto sent = app.sent("POST", "/accounting/fiscal-years/" + year);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].body.empty());
  // The list is read on opening and again after the creation, which is how the new year comes to
  // be shown.
  EXPECT_EQ(app.requestsTo("GET", "/accounting/fiscal-years"), 2u);
  app.tester.expectText(year + "-01-01 – " + year + "-12-31");

  // A year starts collapsed. The first tap on it shows its months and the second hides them again.
  EXPECT_FALSE(app.tester.exists(byText("January " + year)));
  app.tester.tap(byText("FY " + year));
  app.settle();
  app.tester.expectText("January " + year);
  app.tester.expectText("December " + year);
  // One "open" for each of the twelve monthly periods; the year's own row adds none.
  EXPECT_EQ(app.tester.count(byText("open")), 12);
  app.tester.tap(byText("FY " + year));
  app.settle();
  EXPECT_FALSE(app.tester.exists(byText("January " + year)));
}

TEST_F(FiscalPeriodsTest, YearsShowAsReceivedAndAYearWithoutPeriodsExpandsToNothing) {
  // The odd cases: a period without a name, a period without a status, a year whose name is a
  // number, and a year with no "periods" key.
  books.fiscalYears = json::parse(R"([
    {"name": "FY 2025", "start_date": "2025-01-01", "end_date": "2025-12-31",
     "periods": [{"name": "Jan", "status": "closed"}, {"status": "open"}, {"name": "Mar"}]},
    {"name": 2024, "start_date": "2024-01-01", "end_date": "2024-12-31"}
  ])");
  open("/accounting/fiscal");
  app.waitFor("FY 2025");
  app.tester.tap(byText("2024"));
  app.settle();
  // Two tiles for the two years. Expanding 2024 added none, as it has no periods.
  EXPECT_EQ(app.tester.count(byKind(engine::PrimitiveKind::ListTile)), 2);
  app.tester.tap(byText("FY 2025"));
  app.settle();
  // The two years plus the three periods of FY 2025; the nameless period still gets its row.
  EXPECT_EQ(app.tester.count(byKind(engine::PrimitiveKind::ListTile)), 5);
  app.tester.expectText("Jan");
  app.tester.expectText("closed");
  app.tester.expectText("open");
  app.tester.expectText("Mar");
}

TEST_F(FiscalPeriodsTest, AFailedCreationShowsItsTextAndKeepsTheEmptyState) {
  // The ":year" part matches whichever year the clock gives, so the failure doesn't depend on the
  // date of the run.
  app.server.on("POST", "/api/v1/accounting/fiscal-years/:year", [](const RecordedRequest&) {
    return Reply::json({{"detail", "Fiscal year could not be created"}}, 500);
  });
  open("/accounting/fiscal");
  app.tester.tap(byText(createLabel));
  app.waitFor("Fiscal year could not be created");
  app.tester.expectText("No fiscal year");
  EXPECT_TRUE(app.tester.isEnabled(byText(createLabel)));
  // A failed creation doesn't reload the list, so the count stays at the read made on opening.
  EXPECT_EQ(app.requestsTo("GET", "/accounting/fiscal-years"), 1u);
}

// The second entry has neither a time nor an id. Its separators stay in place, so the line below
// the title reads " · #".
TEST_F(AccountingPageTest, AuditEntriesShowActionTypeTimeAndId) {
  books.auditLog = json::parse(R"([
    {"action": "create", "entity_type": "invoice", "entity_id": 42, "created_at": "2026-01-15T09:30:00Z"},
    {"action": "void", "entity_type": "invoice"}
  ])");
  open("/accounting/audit");
  app.waitFor("create · invoice");
  app.tester.expectText("2026-01-15T09:30:00Z · #42");
  app.tester.expectText("void · invoice");
  app.tester.expectText(" · #");
}

TEST_F(AccountingPageTest, TheAuditLogListsTheChangesTheBooksMade) {
  open("/accounting/audit");
  app.waitFor("Accounting actions will be logged here");
  // Leaving the page matters: the log is read when it opens, so the later visit has to be a new
  // one to see the change.
  app.go(kStartPage);
  settle();
  open("/accounting/settings");
  app.waitFor("Automation");
  // Saving this switch is the only change made in the test, and the fake books log it as an
  // "update" of "settings".
  app.tester.tap(switchNamed(kAutoPost));
  settle();
  app.go(kStartPage);
  settle();
  open("/accounting/audit");
  app.waitFor("update · settings");
}

// Both pages are reached through the app bar's buttons, which are found by their tooltips.
TEST_F(AccountingPageTest, TheHomeAppBarOpensTheSettingsAndTheAuditLog) {
  struct Case {
    const char* action;
    const char* opened;
  } cases[] = {{"Settings", "Accounting settings"}, {"Audit log", "No audit entries"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    open("/accounting");
    app.waitFor("Your books");
    app.tester.tap(engine::byTooltip(c.action));
    app.waitFor(c.opened);
    app.go(kStartPage);
    settle();
  }
}

}  // namespace
}  // namespace hub::accounting::testing
