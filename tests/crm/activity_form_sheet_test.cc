/*
 * Drives the sheet that logs a CRM activity, from opening it to the request or local row it leaves
 * behind. The fixture's open() mounts a small host whose button shows the sheet, and the sheet's
 * answer travels back through a pointer into the fixture's result. log() then fills in the form,
 * saves and waits for that result, so it has to follow open(). A fake URL launcher records the
 * links opened from the message shown after a save.
 */
#include <gtest/gtest.h>

#include "engine/async/main_loop.h"
#include "engine/embed/messenger.h"
#include "engine/testing/finder.h"
#include "features/crm/data/crm_service.h"
#include "features/crm_leads/presentation/sheets/activity_form_sheet.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "tests/crm/crm_page_app.h"
#include "tests/support/time_zone_scope.h"

namespace hub::crm {
namespace {

using crm_leads::ActivityTarget;
using crm_leads::showActivityFormSheet;
using engine::byFieldLabel;
using engine::byKind;
using engine::byText;
using engine::descendant;
using engine::PrimitiveKind;
using nlohmann::json;
using testing::CrmPageApp;

// The desktop's URL launcher, keeping what it was asked to open.
struct UrlLauncher {
  // The handler captures this, so the launcher has to stay at one address for as long as the
  // handler is registered.
  UrlLauncher()
      : handler("quorvel_hub/url_launcher", [this](engine::MethodCall call) -> engine::Task<json> {
          opened.push_back(call.args["url"].get<std::string>());
          co_return true;
        }) {}
  // Declared before handler, so it exists before a call can arrive and is destroyed after the
  // handler is gone.
  std::vector<std::string> opened;
  engine::Messenger::ScopedHandler handler;
};

// Gives the sheet a mounted build context to open from, and hands the email, phone and target on
// to it unchanged.
struct ActivityHost final : engine::StatefulComponent {
  ActivityHost(std::optional<std::string> email, std::optional<std::string> phone, ActivityTarget target,
               std::optional<std::optional<bool>>* result)
      : email(std::move(email)), phone(std::move(phone)), target(std::move(target)), result(result) {}
  std::optional<std::string> email, phone;
  ActivityTarget target;
  // The outer optional stays empty until the sheet has answered; the inner one is the answer
  // itself, which may also be none. Not owned: it points at the fixture's field.
  std::optional<std::optional<bool>>* result;
  struct HostState final : engine::State<ActivityHost> {
    engine::Node build(engine::BuildContext&) override {
      // The button callback is not a coroutine, so run() is started detached and reports through
      // the result pointer.
      return engine::FilledButton({.onPressed = [this] { engine::detach(run()); }, .label = "Open"});
    }
    engine::Task<void> run() {
      const auto& w = this->widget();
      auto asking = showActivityFormSheet(this->context(), w.email, w.phone, w.target);
      // The reference w is not used after this suspension. The widget is read anew below, since a
      // rebuild may have replaced it while the sheet was open.
      auto answer = co_await asking;
      *this->widget().result = std::move(answer);
    }
  };
  std::unique_ptr<engine::StateBase> createState() const override { return std::make_unique<HostState>(); }
};

struct ActivitySheetTest : ::testing::Test {
  CrmPageApp app{{.localDatabase = true, .syncOnlyWhenAsked = true}};
  std::optional<std::optional<bool>> result;
  UrlLauncher launcher;

  // Lead 7 is the default target of open(), so the backend needs it before an activity is posted.
  void SetUp() override { app.backend->addLead({{"id", 7}, {"name", "Ama"}}); }
  void open(std::optional<std::string> email, std::optional<std::string> phone,
            ActivityTarget target = {.leadId = CrmLeadRef::server(7)}) {
    // Cleared first, or the wait in log() would be met at once by the answer from an earlier
    // opening in the same test.
    result.reset();
    app.show(engine::make<ActivityHost>(email, phone, target, &result));
    app.tester.tap(byText("Open"));
    app.waitFor("Log activity");
  }
  // Waits until the sheet has answered, so it suits only saves that succeed. Tests where the sheet
  // must stay open tap "Save activity" themselves.
  void log(const std::string& typeLabel, const std::string& summary) {
    app.tester.select(byFieldLabel("Type"), typeLabel);
    app.tester.enterText(byFieldLabel("What happened? *"), summary);
    app.tester.tap(byText("Save activity"));
    app.tester.pumpUntil([&] { return result.has_value(); });
    app.settle();
  }
};

// Three spaces count as blank: nothing is posted and the sheet stays open.
TEST_F(ActivitySheetTest, ABlankSummarySendsNothing) {
  open(std::nullopt, "0999");
  app.tester.enterText(byFieldLabel("What happened? *"), "   ");
  app.tester.tap(byText("Save activity"));
  app.settle();
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads/7/activities"), 0u);
  EXPECT_TRUE(app.tester.exists(byText("Log activity")));
}

// A channel is offered when the activity type has one and the matching contact detail is there. A
// visit has none even with both details, a phone call with just an email gives no message, and
// neither does an email activity with just a phone.
TEST_F(ActivitySheetTest, TheChannelOfferedAfterSaving) {
  struct Case {
    std::string type;
    std::optional<std::string> email, phone;
    std::optional<std::string> action;  // none: no message
  };
  const Case cases[] = {
      {"Visit", "a@farm.mw", "0999", std::nullopt},           {"Phone call", "a@farm.mw", std::nullopt, std::nullopt},
      {"Phone call", std::nullopt, "0999 123", "Open phone"}, {"SMS", std::nullopt, "0999", "Open sms"},
      {"Email", std::nullopt, "0999", std::nullopt},
  };
  // The cases share one app and one lead, so their activities pile up and are counted together
  // after the loop.
  for (const auto& c : cases) {
    open(c.email, c.phone);
    log(c.type, "Talked about eggs");
    EXPECT_EQ(result, std::optional<std::optional<bool>>(true)) << c.type;
    EXPECT_FALSE(app.tester.exists(byText("Log activity"))) << c.type;
    EXPECT_EQ(app.tester.exists(byText("Activity saved")), c.action.has_value()) << c.type;
    if (c.action) {
      app.tester.tap(byText(*c.action));
      app.settle();
      // Has to be fatal, because back() on an empty vector is undefined.
      ASSERT_FALSE(launcher.opened.empty());
      if (c.type == "SMS") {
        EXPECT_NE(launcher.opened.back().find("Talked"), std::string::npos) << launcher.opened.back();
      }
      // The number was given as "0999 123"; the link drops the space.
      if (c.type == "Phone call") {
        EXPECT_EQ(launcher.opened.back(), "tel:0999123");
      }
    }
  }
  // Each case has saved one activity, whether or not a channel was offered. The first was logged
  // under the label "Visit" and arrives as "visit".
  EXPECT_EQ(app.backend->leadActivities[7].size(), std::size(cases));
  EXPECT_EQ(app.backend->leadActivities[7][0]["activity_type"], "visit");
}

TEST_F(ActivitySheetTest, TheFollowUpIsChosenLocallyAndSentInUtc) {
  // Blantyre is two hours ahead of UTC with no summer time, so 14:30 picked here must be sent as
  // 12:30Z.
  testsupport::TimeZoneScope zone("Africa/Blantyre");
  // Fixes the clock before the picked days, so that the 20th and 24th lie ahead whenever the test
  // is run.
  app.tester.clock().setNow(engine::TimePoint(std::chrono::milliseconds(1797400000000)));  // 2026-12-16
  open(std::nullopt, std::nullopt);
  const auto modal = byKind(PrimitiveKind::ModalRoute);
  app.tester.tap(byText("Set next follow-up"));
  app.settle();
  app.tester.pickDate(descendant(modal, byKind(PrimitiveKind::DatePicker)).last(), {2026, 12, 20});
  app.tester.tap(byText("OK").last());
  app.settle();
  app.tester.pickTime(descendant(modal, byKind(PrimitiveKind::TimePicker)).last(), {14, 30});
  app.tester.tap(byText("OK").last());
  app.waitFor("Follow-up: 2026-12-20 14:30:00");

  // A new day without a time keeps the follow-up as it was.
  app.tester.tap(byText("Follow-up: 2026-12-20 14:30:00"));
  app.settle();
  app.tester.pickDate(descendant(modal, byKind(PrimitiveKind::DatePicker)).last(), {2026, 12, 24});
  app.tester.tap(byText("OK").last());
  app.settle();
  // The new date was confirmed but its time is cancelled, so the 24th is discarded. The follow-up
  // changes only when both steps are confirmed.
  app.tester.tap(byText("Cancel").last());
  app.settle();
  EXPECT_TRUE(app.tester.exists(byText("Follow-up: 2026-12-20 14:30:00")));

  log("Note", "Call back after market");
  const json sent = app.sent("POST", "/crm/leads/7/activities").back().json();
  EXPECT_EQ(sent["next_follow_up_at"], "2026-12-20T12:30:00.000Z");
  // Comparing the whole body also shows that the outcome, left unset, is not sent as an empty
  // field.
  EXPECT_EQ(sent, (json{{"activity_type", "note"},
                        {"summary", "Call back after market"},
                        {"next_follow_up_at", "2026-12-20T12:30:00.000Z"}}));
}

TEST_F(ActivitySheetTest, OfflineALeadsActivityWaitsAsAPendingRow) {
  // The link goes down before the lead is created, so the lead exists just locally and is
  // addressed by its local id.
  app.network().current = platform::connectivity::LinkKind::none;
  auto crm = app.container().read(crmServiceProvider);
  const auto lead = CrmLeadRef::of(engine::runUntilComplete(crm->createLead({{"name", "Chikondi"}})));
  open(std::nullopt, std::nullopt, {.leadId = lead});
  app.tester.select(byFieldLabel("Outcome (optional)"), "Interested");
  log("Visit", "Walked the houses");
  EXPECT_EQ(result, std::optional<std::optional<bool>>(true));
  // Nothing was posted for the lead, yet the sheet answered true: an offline save counts as done
  // once its pending row is stored.
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads"), 0u);
  EXPECT_EQ(
      app.sql("SELECT id FROM crm_activities WHERE sync_status = 'pending' AND lead_local_id = ?", {*lead.localId()})
          .size(),
      1u);
}

TEST_F(ActivitySheetTest, AFailedSaveKeepsTheSheet) {
  // One failure is queued before the sheet opens. It reaches the save only as long as opening the
  // sheet sends no request of its own.
  app.server.failNext(1, 500);
  open(std::nullopt, "0999", {.clientId = 3});
  app.tester.enterText(byFieldLabel("What happened? *"), "Quote sent");
  app.tester.tap(byText("Save activity"));
  app.waitForContaining("Error: ");
  EXPECT_TRUE(app.tester.exists(byText("Log activity")));
  // The typed text survives the error, so the user can save again, and the unset result shows that
  // the sheet has not closed.
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("What happened? *")), "Quote sent");
  EXPECT_FALSE(result.has_value());
}

}  // namespace
}  // namespace hub::crm
