/*
 * Exercises the reminder settings page: what it shows for stored, missing and failed preferences,
 * and what it sends back on saving. open() waits for the save button, or for the retry text when
 * the load is meant to fail; save() scrolls to the button and taps it, and lastPut() reads the
 * body that went out. Answers are put in place before the page asks for them.
 */
#include <gtest/gtest.h>

#include "engine/testing/finder.h"
#include "tests/booking/booking_backend.h"

namespace hub::booking {
namespace {

using engine::byText;
using nlohmann::json;

// Lookups in the request log leave out the /api/v1 that the onJson paths carry.
constexpr const char* kPath = "/farmers/booking-reminder-preferences";
const std::vector<const char*> kSwitches = {"3 days before due time", "2 days before due time", "1 day before due time",
                                            "Hours before due time", "When due"};

struct ReminderSettingsTest : ::testing::Test {
  testsupport::AppHarness app{"farmer"};
  std::shared_ptr<testing::BookingBackendState> backend = testing::serveBooking(app);

  void open(const std::string& shown = "Save settings") {
    app.go("/booking/settings");
    app.waitFor(shown);
  }
  // Matches an element that is a switch and also carries the title as its semantics label, so
  // other switches and plain text with that title don't qualify. The finders are captured by value
  // because the matcher outlives this call.
  engine::Finder switchOf(const char* title) {
    const auto kind = engine::byKind(engine::PrimitiveKind::Switch);
    const auto label = engine::bySemanticsLabel(title);
    return engine::Finder(std::string("switch ") + title,
                          [kind, label](engine::Element& e) { return kind.matches(e) && label.matches(e); });
  }
  void save() {
    app.tester.scrollUntilVisible(byText("Save settings"), engine::byKind(engine::PrimitiveKind::Scroll).first());
    app.tester.tap(byText("Save settings"));
    app.settle();
  }
  // Needs at least one PUT in the log, so call it after save().
  json lastPut() { return app.sent("PUT", kPath).back().json(); }
};

TEST_F(ReminderSettingsTest, AnEmptyAnswerShowsEverySwitchOnAndTwoHours) {
  open();
  for (const char* title : kSwitches) EXPECT_EQ(app.tester.isChecked(switchOf(title)), true) << title;
  EXPECT_TRUE(app.tester.exists(byText("2 hours")));
  save();
  app.waitFor("Settings saved");
  EXPECT_EQ(lastPut(), (json{{"remind_3_days_before", true},
                             {"remind_2_days_before", true},
                             {"remind_1_day_before", true},
                             {"remind_hours_before", true},
                             {"hours_before_value", 2},
                             {"remind_when_due", true}}));
}

TEST_F(ReminderSettingsTest, AStoredHourOutsideThoseOfferedShowsAndIsSentBack) {
  // With just the hour stored, the switches start on by default, so a single tap turns the hours
  // off.
  backend->reminderPreferences = {{"hours_before_value", 5}};
  open();
  EXPECT_TRUE(app.tester.exists(byText("5 hours")));
  EXPECT_FALSE(app.tester.exists(byText("2 hours")));
  // Turned off, the hours hide and are still sent.
  app.tester.tap(switchOf("Hours before due time"));
  app.settle();
  EXPECT_FALSE(app.tester.exists(byText("5 hours")));
  save();
  EXPECT_EQ(lastPut()["hours_before_value"], 5);
  EXPECT_EQ(lastPut()["remind_hours_before"], false);
  EXPECT_EQ(lastPut().size(), 6u);
}

TEST_F(ReminderSettingsTest, FailuresKeepWhatThePageHolds) {
  app.server.onJson("GET", "/api/v1/farmers/booking-reminder-preferences", {{"detail", "Server down"}}, 500);
  open("Retry");
  EXPECT_TRUE(app.tester.exists(engine::byTextContaining("Server down")));
  app.server.onJson("GET", "/api/v1/farmers/booking-reminder-preferences", {{"remind_when_due", false}});
  app.tester.tap(byText("Retry"));
  app.waitFor("Save settings");
  EXPECT_EQ(app.tester.isChecked(switchOf("When due")), false);

  app.server.onJson("PUT", "/api/v1/farmers/booking-reminder-preferences", {{"detail", "Try later"}}, 500);
  // The answer above leaves this key out, so the switch starts on and the tap turns it off. The
  // failed save must not flip it back.
  app.tester.tap(switchOf("3 days before due time"));
  save();
  app.waitUntil([&] { return app.tester.exists(engine::byTextContaining("Error: ")); });
  EXPECT_EQ(app.tester.isChecked(switchOf("3 days before due time")), false);
  EXPECT_EQ(lastPut()["remind_3_days_before"], false);
}

}  // namespace
}  // namespace hub::booking
