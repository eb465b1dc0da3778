/*
 * Drives the CRM settings page as a farmer would and checks the screen, the requests and the fake
 * back end's state. Stage edits stay in the page until "Save pipeline stages" sends the whole list
 * in one PUT, whereas the reminder switch and the tag changes each send their own request at once.
 * The page loads its data on opening, so a test fills `backend` before calling open(). Failing or
 * held replies are made by registering a route again on the running server.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/async/main_loop.h"
#include "engine/testing/finder.h"
#include "features/crm/data/crm_service.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "tests/crm/crm_page_app.h"

namespace hub::crm {
namespace {

using engine::byFieldLabel;
using engine::byText;
using engine::byTextContaining;
using engine::byTooltip;
using nlohmann::json;
using testing::CrmPageApp;
using testsupport::RecordedRequest;
using testsupport::Reply;

// The inherited constructors let a test pass harness options, as the one with a local database
// does.
struct SettingsApp : CrmPageApp {
  using CrmPageApp::CrmPageApp;
  // Returns once the stage section is shown. Back-end data that the page should load has to be in
  // place before this call.
  void open() {
    go("/crm/settings");
    waitFor("Pipeline stages");
  }
  void scrollTo(const std::string& text) {
    // The page may hold more than one scrollable, so the first is named explicitly.
    tester.scrollUntilVisible(byText(text), engine::byKind(engine::PrimitiveKind::Scroll).first());
  }
  void tapText(const std::string& text) {
    scrollTo(text);
    tester.tap(byText(text));
    // Settling lets the page finish reacting, so the next lookup sees the result of the tap.
    settle();
  }
  void tapTooltip(const std::string& tooltip) {
    tester.scrollUntilVisible(byTooltip(tooltip), engine::byKind(engine::PrimitiveKind::Scroll).first());
    tester.tap(byTooltip(tooltip));
    settle();
  }
  // Reads the latest save, so call it only after a PUT has gone out: back() on an empty list is
  // undefined.
  std::vector<json> savedStages() { return sent("PUT", "/crm/pipeline-stages").back().json()["stages"]; }
  // The stage keys in the order the editor shows them.
  std::vector<std::string> keysOf(const std::vector<json>& stages) {
    std::vector<std::string> keys;
    for (const auto& s : stages) keys.push_back(s["stage_key"]);
    return keys;
  }
};

TEST(CrmSettings, TheReminderSwitchIsOnUnlessThePreferenceIsFalse) {
  // A missing key and an explicit null both leave reminders on; only a stored false turns them
  // off. Each case gets a new app because the preferences have to be there before the page opens.
  const std::pair<json, bool> cases[] = {
      {json::object(), true},
      {{{"crm_follow_up_reminders", nullptr}}, true},
      {{{"crm_follow_up_reminders", true}}, true},
      {{{"crm_follow_up_reminders", false}}, false},
  };
  for (const auto& [preferences, on] : cases) {
    SettingsApp app;
    app.backend->notificationPreferences = preferences;
    app.open();
    EXPECT_EQ(app.tester.isChecked(engine::byKind(engine::PrimitiveKind::Switch)), on) << preferences.dump();
  }
}

TEST(CrmSettings, AReminderSaveSendsThePositionAndAFailureTurnsTheSwitchBack) {
  SettingsApp app;
  app.open();
  const auto reminder = engine::byKind(engine::PrimitiveKind::Switch);
  // The switch starts on, so this first tap stores false.
  app.tester.tap(reminder);
  app.waitFor("Settings saved");
  EXPECT_EQ(app.backend->notificationPreferences, (json{{"crm_follow_up_reminders", false}}));
  EXPECT_EQ(app.tester.isChecked(reminder), false);

  // From here on saves fail, with a detail text that has to reach the farmer.
  app.server.on("PATCH", "/api/v1/engagement/notification-preferences", [](const RecordedRequest&) {
    return Reply::json({{"detail", "Preferences are read-only"}}, 500);
  });
  // This tap asks for on. When the save fails the switch must return to off, the last position the
  // server accepted, or the page would show a setting that was never stored.
  app.tester.tap(reminder);
  app.waitForContaining("Error: ");
  EXPECT_TRUE(app.tester.exists(byTextContaining("Preferences are read-only")));
  EXPECT_EQ(app.tester.isChecked(reminder), false);
}

TEST(CrmSettings, AFailedLoadOffersARetryAndNoSave) {
  SettingsApp app;
  app.server.on("GET", "/api/v1/crm/pipeline-stages", [](const RecordedRequest&) {
    return Reply::json({{"detail", "down"}}, 500);
  });
  app.go("/crm/settings");
  app.waitFor("Failed to load");
  // Nothing to save from: an empty list would replace the farmer's pipeline.
  EXPECT_FALSE(app.tester.exists(byText("Save pipeline stages")));
  EXPECT_EQ(app.requestsTo("PUT", "/crm/pipeline-stages"), 0u);

  // The handler holds its own copy of the shared pointer, so the back-end state lives as long as
  // the route does.
  auto backend = app.backend;
  app.server.on("GET", "/api/v1/crm/pipeline-stages",
                [backend](const RecordedRequest&) { return Reply::json(backend->stages); });
  // Retrying repeats the load in place, and only with the stages loaded does the save button
  // appear.
  app.tester.tap(byText("Try Again"));
  app.waitFor("Negotiating");
  EXPECT_TRUE(app.tester.isEnabled(byText("Save pipeline stages")));
}

TEST(CrmSettings, ANewStageGoesBeforeTheFirstTerminalOne) {
  struct Case {
    std::vector<json> stages;
    std::size_t position;
  };
  // This app is never opened; it only lends its back end's seven default stages to the first case.
  CrmPageApp defaults;
  const std::vector<json> seven = defaults.backend->stages;
  // Five open stages precede "won" and "lost", so the new one lands at index 5. With an empty
  // pipeline it lands at 0.
  const Case cases[] = {{seven, 5}, {{}, 0}};
  for (const auto& c : cases) {
    SettingsApp app;
    app.backend->stages = c.stages;
    app.open();
    app.tapText("Add stage");
    EXPECT_TRUE(app.tester.exists(byText("New stage")));
    // Its down arrow is off: a terminal stage or the end of the list follows.
    EXPECT_FALSE(app.tester.isEnabled(byTooltip("Move New stage down")));
    app.tapText("Save pipeline stages");
    app.waitFor("Pipeline stages saved");
    const auto saved = app.savedStages();
    ASSERT_EQ(saved.size(), c.stages.size() + 1);
    EXPECT_EQ(saved[c.position]["label"], "New stage");
    // The saved sort order is the stage's index in the list, so the terminal stages after the new
    // one shift up by one.
    EXPECT_EQ(saved[c.position]["sort_order"], c.position);
    EXPECT_EQ(saved[c.position]["is_terminal"], false);
    EXPECT_TRUE(saved[c.position]["terminal_type"].is_null());
  }
}

TEST(CrmSettings, TwoAddsWithinOneMillisecondGetTwoKeys) {
  SettingsApp app;
  app.open();
  // The tester's clock stands still between the taps.
  app.tapText("Add stage");
  app.tapText("Add stage");
  app.tapText("Save pipeline stages");
  app.waitFor("Pipeline stages saved");
  const auto saved = app.savedStages();
  // Seven defaults and two additions make nine. The second goes after the first, so they sit at 5
  // and 6, still ahead of the terminal stages.
  ASSERT_EQ(saved.size(), 9u);
  const std::string first = saved[5]["stage_key"], second = saved[6]["stage_key"];
  // rfind with position 0 tests for a prefix. The part after it comes from the clock, so it is not
  // compared.
  EXPECT_EQ(first.rfind("stage_", 0), 0u) << first;
  EXPECT_NE(first, second);
}

TEST(CrmSettings, RemovingStopsAtTheLastOpenStage) {
  SettingsApp app;
  // Two open stages and one terminal: the first removal is allowed, the second would leave no open
  // stage.
  app.backend->stages = {
      {{"stage_key", "new"}, {"label", "New"}, {"sort_order", 0}, {"is_terminal", false}},
      {{"stage_key", "hot"}, {"label", "Hot"}, {"sort_order", 1}, {"is_terminal", false}},
      {{"stage_key", "won"}, {"label", "Won"}, {"sort_order", 2}, {"is_terminal", true}, {"terminal_type", "won"}}};
  app.open();
  app.tapTooltip("Remove New");
  // Hot is now the only open stage, so this tap changes nothing.
  app.tapTooltip("Remove Hot");
  EXPECT_TRUE(app.tester.exists(byText("Hot")));
  // Terminal stages have no editing controls at all.
  EXPECT_FALSE(app.tester.exists(byTooltip("Remove Won")));
  app.tapText("Save pipeline stages");
  app.waitFor("Pipeline stages saved");
  EXPECT_EQ(app.keysOf(app.savedStages()), (std::vector<std::string>{"hot", "won"}));
  // Won was at 2 and is renumbered to 1, so removing a stage leaves no gap in the order.
  EXPECT_EQ(app.savedStages()[1]["sort_order"], 1);
}

TEST(CrmSettings, MovesAndARenameAreSavedInTheShownOrder) {
  SettingsApp app;
  auto& stages = app.backend->stages;
  stages[0]["color"] = "#00897B";  // kept as the server sent it
  // The pipeline the other CRM pages share, read before the settings open.
  app.container().read(crmPipelineStagesProvider);
  app.settle();
  app.open();
  // The open stages go from new, contacted, interested, quoted, negotiating to contacted, new,
  // interested, quoted, negotiating; the next move swaps the last two, which leaves Quoted right
  // before Won.
  app.tapTooltip("Move New down");
  app.tapTooltip("Move Negotiating up");
  // Terminal stages stay put: the last open stage cannot pass one.
  EXPECT_FALSE(app.tester.isEnabled(byTooltip("Move Quoted down")));
  app.tapText("Interested");
  app.waitFor("Rename stage");
  // The spaces around the label are trimmed before it is stored.
  app.tester.enterText(byFieldLabel("Label"), "  Keen  ");
  app.tester.tap(byText("Save"));
  app.settle();
  app.tapText("Save pipeline stages");
  app.waitFor("Pipeline stages saved");
  const auto saved = app.savedStages();
  EXPECT_EQ(app.keysOf(saved),
            (std::vector<std::string>{"contacted", "new", "interested", "negotiating", "quoted", "won", "lost"}));
  for (std::size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(saved[i]["sort_order"], i) << i;
  // A rename changes the label alone: the key is still "interested", so leads that refer to the
  // stage keep their place.
  EXPECT_EQ(saved[2]["label"], "Keen");
  EXPECT_EQ(saved[1]["color"], "#00897B");
  // The other CRM pages read the new pipeline.
  EXPECT_EQ(app.requestsTo("GET", "/crm/pipeline-stages"), 2u);
  // Of the two GETs so far one is the shared read before the page opened and one the page's own
  // load. The save only marks the shared pipeline stale, so the third GET waits for this read.
  app.container().read(crmPipelineStagesProvider);
  app.settle();
  EXPECT_EQ(app.requestsTo("GET", "/crm/pipeline-stages"), 3u);
}

TEST(CrmSettings, AStageThatHoldsLeadsIsNotRemoved) {
  SettingsApp app;
  for (int i = 0; i < 3; ++i) app.backend->addLead({{"name", "Lead " + std::to_string(i)}, {"stage", "negotiating"}});
  app.open();
  app.tapTooltip("Remove Negotiating");
  // Quoted holds no leads, yet its removal is held back too: the save goes through as a whole or
  // not at all.
  app.tapTooltip("Remove Quoted");
  app.tapText("Save pipeline stages");
  app.waitFor("Error: Move the leads out of \"Negotiating\" before removing it");
  EXPECT_EQ(app.requestsTo("PUT", "/crm/pipeline-stages"), 0u);
  const auto asked = app.sent("GET", "/crm/leads");
  ASSERT_FALSE(asked.empty());
  // One lead is enough to tell that a stage is in use, so the check does not fetch full pages.
  EXPECT_EQ(asked.front().queryParam("page_size"), "1");
  // The edits stay: both stages are still gone from the editor.
  EXPECT_FALSE(app.tester.exists(byText("Negotiating")));
  EXPECT_FALSE(app.tester.exists(byText("Quoted")));

  // Once the leads have moved, the same edits are saved.
  for (auto& [id, lead] : app.backend->leads) lead["stage"] = "new";
  app.tapText("Save pipeline stages");
  app.waitFor("Pipeline stages saved");
  // Seven stages less the two removed ones.
  EXPECT_EQ(app.savedStages().size(), 5u);
}

TEST(CrmSettings, TagChangesKeepUnsavedStageEdits) {
  SettingsApp app;
  app.backend->tags = {{{"id", 1}, {"name", "layers"}}};
  app.open();
  // Two unsaved edits, an addition and a removal, which the tag changes below must not undo.
  app.tapText("Add stage");
  app.tapTooltip("Remove Quoted");
  app.tester.scrollUntilVisible(byFieldLabel("New tag"), engine::byKind(engine::PrimitiveKind::Scroll).first());
  app.tester.enterText(byFieldLabel("New tag"), "  broilers ");
  app.tapTooltip("Add tag");
  app.waitFor("broilers");
  // The name is trimmed before it is sent, and the field is emptied once the tag has been added.
  EXPECT_EQ(app.sent("POST", "/crm/tags").back().json(), (json{{"name", "broilers"}}));
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("New tag")), "");
  app.tapTooltip("Delete tag layers");
  app.waitUntil([&] { return !app.tester.exists(byText("layers")); });
  EXPECT_TRUE(app.tester.exists(byText("New stage")));
  EXPECT_FALSE(app.tester.exists(byText("Quoted")));
  // Still only the load on opening: fetching the stages again after a tag change would overwrite
  // the unsaved edits.
  EXPECT_EQ(app.requestsTo("GET", "/crm/pipeline-stages"), 1u);
}

TEST(CrmSettings, RenamingATagToItselfOrToBlanksSendsNothing) {
  // The second value is the name expected in the request, or none if nothing may be sent. " Layers
  // " trims to "Layers", which differs from "layers" in case alone and still counts as a change.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"layers", std::nullopt}, {"   ", std::nullopt}, {" Layers ", "Layers"}};
  for (const auto& [typed, sent] : cases) {
    SettingsApp app;
    app.backend->tags = {{{"id", 1}, {"name", "layers"}}};
    app.open();
    app.scrollTo("layers");
    // A long press on a tag opens the rename dialog, filled with the current name.
    app.tester.longPress(byText("layers"));
    app.waitFor("Rename tag");
    EXPECT_EQ(app.tester.fieldText(byFieldLabel("Tag name")), "layers");
    app.tester.enterText(byFieldLabel("Tag name"), typed);
    app.tester.tap(byText("Save"));
    app.settle();
    // Counted after settling, so a request sent late would be noticed too.
    EXPECT_EQ(app.requestsTo("PUT", "/crm/tags/1"), sent ? 1u : 0u) << typed;
    if (sent) {
      app.waitFor(*sent);
      EXPECT_EQ(app.backend->tags[0]["name"], *sent);
    }
  }
}

// Two clicks in one frame, then a press while the request runs: one request
// each, for the stage save and the tag changes.
TEST(CrmSettings, EachChangeRunsOnceForADoubleClickAndAPressWhileItRuns) {
  struct Case {
    const char* name;
    // Brings the page to a state where pressing the control sends something, such as a name typed
    // before "Add tag".
    std::function<void(SettingsApp&)> prepare;
    engine::Finder control;
    const char* method;
    const char* path;
  };
  const Case cases[] = {
      {"reminders", [](SettingsApp&) {}, engine::byKind(engine::PrimitiveKind::Switch), "PATCH",
       "/engagement/notification-preferences"},
      {"stages", [](SettingsApp& app) { app.tapText("Add stage"); }, byText("Save pipeline stages"), "PUT",
       "/crm/pipeline-stages"},
      {"add tag",
       [](SettingsApp& app) {
         app.tester.scrollUntilVisible(byFieldLabel("New tag"), engine::byKind(engine::PrimitiveKind::Scroll).first());
         app.tester.enterText(byFieldLabel("New tag"), "broilers");
       },
       byTooltip("Add tag"), "POST", "/crm/tags"},
      {"delete tag", [](SettingsApp&) {}, byTooltip("Delete tag layers"), "DELETE", "/crm/tags/1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsApp app;
    app.backend->tags = {{{"id", 1}, {"name", "layers"}}};
    app.open();
    c.prepare(app);
    // The reply is held until this turns true, which keeps the request running while the control
    // is pressed again.
    bool released = false;
    app.server.on(c.method, std::string("/api/v1") + c.path, [&](const RecordedRequest&) {
      return Reply::json({{"id", 2}, {"name", "broilers"}}).until([&] { return released; });
    });
    app.tester.scrollUntilVisible(c.control, engine::byKind(engine::PrimitiveKind::Scroll).first());
    app.tester.tapTwice(c.control);
    // The request must have reached the server before the next press; otherwise that press would
    // only repeat the double click and not test the busy state.
    app.waitForRequests(c.method, c.path);
    app.tester.tapWhileBusy(c.control);
    released = true;
    app.settle();
    // The reply is out and the page has settled, so a press that had merely been queued would have
    // sent its request by now.
    EXPECT_EQ(app.requestsTo(c.method, c.path), 1u);
  }
}

TEST(CrmSettings, TheLinksOpenDuplicatesAndTheLeadConflicts) {
  // With a local database and no automatic sync, the leads created below stay as local rows whose
  // sync status the test can set.
  SettingsApp app({.localDatabase = true, .syncOnlyWhenAsked = true});
  app.open();
  app.tapText("Duplicate contacts");
  app.waitFor("No duplicates found");
  EXPECT_EQ(app.router().location(), "/crm/duplicates");
  app.tester.back();
  app.settle();

  const std::string conflicts = "/conflicts/resolve?entity_type=crm_leads&entity_id=";
  const auto atConflicts = [&] { return app.router().location().rfind(conflicts, 0) == 0; };
  app.tapText("Sync conflicts");
  app.waitUntil(atConflicts);
  // With no conflicting lead the link still opens the page, with an empty entity id.
  EXPECT_EQ(app.router().location(), conflicts);
  app.tester.back();
  app.settle();

  // Offline, so both leads are written to the local database and not to the back end.
  app.network().current = platform::connectivity::LinkKind::none;
  auto crm = app.container().read(crmServiceProvider);
  for (const char* name : {"Ama", "Kofi"}) engine::runUntilComplete(crm->createLead({{"name", name}}));
  app.sql("UPDATE crm_leads SET sync_status = 'conflict'");
  // Back online, since adding the tag below needs the server.
  app.network().current = platform::connectivity::LinkKind::wifi;
  // A tag change reads the conflict count again.
  app.tester.scrollUntilVisible(byFieldLabel("New tag"), engine::byKind(engine::PrimitiveKind::Scroll).first());
  app.tester.enterText(byFieldLabel("New tag"), "layers");
  app.tapTooltip("Add tag");
  app.waitFor("2 CRM lead conflict(s) need resolution");
  app.tapText("2 CRM lead conflict(s) need resolution");
  app.waitUntil(atConflicts);
  const auto ids = app.sql("SELECT id FROM crm_leads");
  const std::string id = app.router().location().substr(conflicts.size());
  // Two leads are in conflict and the link opens one of them. Which one is left open, so either id
  // is accepted.
  EXPECT_TRUE(id == ids[0]["id"] || id == ids[1]["id"]) << id;
}

}  // namespace
}  // namespace hub::crm
