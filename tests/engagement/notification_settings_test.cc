// The notification preferences and the log reminder settings against the
// engagement back end.

#include <gtest/gtest.h>

#include "features/engagement/data/log_reminder_settings.h"
#include "features/engagement/data/notification_preferences.h"
#include "shared/utils/email_or_phone.h"
#include "tests/engagement/engagement_fixture.h"

namespace hub::engagement {
namespace {

using engine::byText;
using engine::byTooltip;
using nlohmann::json;
using testing::EngagementBackend;

// Tests the two settings records by themselves, then the two pages that edit them. The record
// tests call the parsing, writing and stepping functions directly, with no app running. A page
// test builds an app for one role, attaches the back end to it and sets the stored data before
// opening the page, because the page loads on opening. It then drives the page by its visible
// texts and checks either the last PUT sent or what the back end now holds. Failures are switched
// on and off per method and path between taps.
TEST(NotificationPreferencesRecord, ReadsEachKeyByItsRule) {
  const auto empty = NotificationPreferences::fromJson(json::object());
  for (const auto& row : pushPreferenceRows()) EXPECT_TRUE(empty.on(row.key)) << row.key;
  EXPECT_EQ(empty.quietHoursStart, std::nullopt);
  EXPECT_FALSE(empty.smsOffered);
  // Four inputs that differ from a plain true: a null push flag falls back to on, an explicit
  // false is kept, the text "true" is not taken as a boolean and so leaves SMS off, and the hour
  // 22.9 is cut to 22, not rounded to 23.
  const auto p = NotificationPreferences::fromJson(
      {{"chat_messages", nullptr}, {"order_updates", false}, {"sms_enabled", "true"}, {"quiet_hours_start", 22.9}});
  EXPECT_TRUE(p.on("chat_messages"));
  EXPECT_FALSE(p.on("order_updates"));
  EXPECT_FALSE(p.smsEnabled);
  EXPECT_EQ(p.quietHoursStart, 22);
  // A text in place of an hour gets no fallback: parsing throws, whereas the wrongly typed SMS
  // flag above is simply read as off.
  EXPECT_ANY_THROW(NotificationPreferences::fromJson({{"quiet_hours_end", "6"}}));
  const auto body = p.body();
  EXPECT_EQ(body.size(), 15u);  // no SMS keys unless offered
  // The order of the written keys matters here too, not just their number.
  EXPECT_EQ(body.begin().key(), "chat_messages");
  EXPECT_EQ(body["quiet_hours_start"], 22);
  // An unset end is written as an explicit null. The body is const, so looking up a key that had
  // been left out would not be valid.
  EXPECT_TRUE(body["quiet_hours_end"].is_null());
  // Offering SMS adds seven keys to the fifteen: 15 + 7 = 22.
  EXPECT_EQ(NotificationPreferences::fromJson({{"sms_available", true}}).body().size(), 22u);
}

TEST(LogReminderSettingsRecord, ReadsHoursTruncatedAndStepsWithinTheDay) {
  const auto empty = LogReminderSettings::fromJson(json::object());
  EXPECT_FALSE(empty.morningEnabled || empty.eveningEnabled || empty.streakAtRiskEnabled);
  EXPECT_EQ(empty.morningHour, 7);
  EXPECT_EQ(empty.eveningHour, 18);
  EXPECT_EQ(LogReminderSettings::fromJson({{"morning_hour", 6.5}}).morningHour, 6);
  // Each row is hour, step, expected. Stepping stops at the ends of the day and does not wrap: 0 -
  // 1 stays 0 and 23 + 1 stays 23. A loaded 30 is brought back into range whichever way it is
  // stepped, since both 29 and 31 end at 23.
  const std::tuple<std::int64_t, int, std::int64_t> steps[] = {
      {0, -1, 0}, {23, 1, 23}, {30, 1, 23}, {30, -1, 23}, {7, 1, 8}};
  for (const auto& [hour, step, expected] : steps) EXPECT_EQ(LogReminderSettings::steppedHour(hour, step), expected);
}

TEST(NotificationPreferencesPage, RowsFollowTheRoleAndAHiddenRowGoesBackAsLoaded) {
  {
    testsupport::AppHarness app("customer");
    EngagementBackend backend(app);
    // Both flags are loaded as false, the opposite of the default. If the page dropped a value it
    // has no row for, the body would carry true and the checks below would fail.
    backend.notificationPrefs = {{"booking_reminders", false}, {"log_reminders", false}};
    app.go("/engagement/notification-preferences");
    app.waitFor("Marketplace nudges");
    app.tester.expectNoText("Booking reminders");
    app.tester.expectNoText("Farmer updates");
    app.tester.expectNoText("SMS notifications");
    // Nothing has been changed yet, so there is nothing to save.
    EXPECT_FALSE(app.tester.isEnabled(byText("Save preferences")));
    app.tester.tap(byText("Market pulse"));  // the row's switch is named after it
    app.settle();
    app.tester.tap(byText("Save preferences"));
    app.waitFor("Notification preferences saved");
    const json sent = app.sent("PUT", "/engagement/notification-preferences").back().json();
    EXPECT_EQ(sent["booking_reminders"], false);
    EXPECT_EQ(sent["log_reminders"], false);
    // This key was not in the loaded data, so it started as on and the single tap turned it off.
    EXPECT_EQ(sent["market_pulse"], false);
    EXPECT_FALSE(sent.contains("sms_enabled"));
    // A successful save makes the sent values the new baseline, so the button is disabled again
    // until the next change.
    EXPECT_FALSE(app.tester.isEnabled(byText("Save preferences")));
  }
  {
    testsupport::AppHarness app("farm_employee");
    EngagementBackend backend(app);
    backend.notificationPrefs = json::object();
    app.go("/engagement/notification-preferences");
    app.waitFor("Activity & messages");
    app.tester.expectText("Quiet hours");
    EXPECT_EQ(app.tester.count(byText("Off")), 2);  // {}: both ends off
    // This role lacks even the marketplace row that the customer above is shown.
    for (const char* hidden : {"Booking reminders", "Farmer updates", "Marketplace nudges", "SMS notifications"})
      app.tester.expectNoText(hidden);
  }
}

TEST(NotificationPreferencesPage, TheSmsCardNeedsAPhoneAndQuietHoursSaveAsChosen) {
  testsupport::AppHarness app("farmer");
  EngagementBackend backend(app);
  backend.notificationPrefs = {{"sms_available", true}, {"sms_enabled", true}, {"quiet_hours_start", 22.9}};
  app.go("/engagement/notification-preferences");
  app.waitFor("SMS notifications");
  app.tester.expectText("Add a phone number on your profile to receive SMS");
  app.tester.expectText("Add phone number");
  app.tester.expectNoText("Send SMS for");
  app.tester.expectNoText("Send SMS for");  // "sms_enabled" is on, but there is no phone
  // Cutting the loaded 22.9 to 22 does not count as a change by the user.
  EXPECT_FALSE(app.tester.isEnabled(byText("Save preferences")));
  app.tester.expectText("22:00");
  app.tester.expectNoText("Clear quiet hours");  // one end only

  app.tester.tap(byText("End (UTC)"));
  app.waitFor("Quiet hours end");
  app.tester.tap(byText("06"));
  app.settle();
  app.tester.expectText("06:00");
  app.tester.expectText("Clear quiet hours");
  // The failure is set before the tap so that this one save is answered with an error. The edits
  // have to survive it, which the still enabled button shows.
  backend.fail("PUT", "/engagement/notification-preferences");
  app.tester.tap(byText("Save"));
  app.waitFor("Server error");
  EXPECT_TRUE(app.tester.isEnabled(byText("Save preferences")));
  backend.heal("PUT", "/engagement/notification-preferences");
  // Clearing resets both ends, 22 and 06. Choosing a start afterwards must therefore send 23 with
  // a null end, not the 06 picked earlier.
  app.tester.tap(byText("Clear quiet hours"));
  app.settle();
  app.tester.tap(byText("Start (UTC)"));
  app.waitFor("Quiet hours start");
  app.tester.tap(byText("23"));
  app.settle();
  app.tester.tap(byText("Save preferences"));
  app.waitFor("Notification preferences saved");
  const json sent = app.sent("PUT", "/engagement/notification-preferences").back().json();
  EXPECT_EQ(sent["quiet_hours_start"], 23);
  EXPECT_TRUE(sent["quiet_hours_end"].is_null());
  // The flag goes back as loaded although the missing phone kept its settings off the screen.
  EXPECT_EQ(sent["sms_enabled"], true);
  EXPECT_EQ(sent.size(), 22u);
}

TEST(NotificationPreferencesPage, BothSaveButtonsSendOneSaveWhileItIsOut) {
  testsupport::AppHarness app("farmer");
  EngagementBackend backend(app);
  bool release = false;
  app.server.on("PUT", "/api/v1/engagement/notification-preferences", [&](const testsupport::RecordedRequest&) {
    testsupport::Reply reply = testsupport::Reply::json(nullptr);
    // Holding the answer keeps the save in flight for as long as the test wants, so the extra taps
    // surely fall within it.
    reply.heldUntil = [&] { return release; };
    return reply;
  });
  app.go("/engagement/notification-preferences");
  app.waitFor("Chat messages");
  app.tester.tap(byText("Chat messages"));
  app.settle();
  app.tester.tap(byText("Save preferences"));
  app.waitForRequests("PUT", "/engagement/notification-preferences");
  app.tester.expectText("Saving…");
  // Both buttons are pressed while the request is out: the short one, and the long one under its
  // busy label. Neither may start a second PUT, which the count after the release confirms.
  app.tester.tapWhileBusy(byText("Save"));
  app.tester.tapWhileBusy(byText("Saving…"));
  release = true;
  app.waitFor("Notification preferences saved");
  EXPECT_EQ(app.requestsTo("PUT", "/engagement/notification-preferences"), 1u);
  EXPECT_EQ(app.sent("PUT", "/engagement/notification-preferences").back().json()["chat_messages"], false);
}

TEST(LogReminderSettingsPage, LoadsStepsAndSavesTheHoursAsShown) {
  testsupport::AppHarness app("farmer");
  EngagementBackend backend(app);
  // The hour 30 lies outside the day on purpose. It is shown as loaded and corrected only once it
  // is stepped.
  backend.logReminders = {{"morning_enabled", true}, {"morning_hour", 30}, {"evening_hour", 0}};
  app.go("/engagement/log-reminders");
  app.waitFor("Morning hour (UTC): 30");
  app.tester.expectText("Evening hour (UTC): 0");
  // 30 - 1 is 29, which is limited to 23, while the evening hour is already at 0 and stays there.
  app.tester.tap(byTooltip("Morning hour earlier"));
  app.tester.tap(byTooltip("Evening hour earlier"));
  app.settle();
  app.tester.expectText("Morning hour (UTC): 23");
  app.tester.expectText("Evening hour (UTC): 0");
  app.tester.tap(byText("Morning reminder"));
  app.settle();
  app.tester.tap(byText("Save reminders"));
  app.waitFor("Saved");
  // The whole object is compared: the two flags missing from the loaded data are sent as false,
  // and the hours are those on screen.
  EXPECT_EQ(backend.logReminders, json({{"morning_enabled", false},
                                        {"evening_enabled", false},
                                        {"streak_at_risk_enabled", false},
                                        {"morning_hour", 23},
                                        {"evening_hour", 0}}));
  // Saving again without a change is possible on this page, unlike on the preferences page, so a
  // second tap is enough to meet the error.
  backend.fail("PUT", "/engagement/log-reminders");
  app.tester.tap(byText("Save reminders"));
  app.waitFor("Error: Server error");
}

TEST(LogReminderSettingsPage, AFailedLoadOffersTryAgainAndNoSave) {
  testsupport::AppHarness app("farmer");
  EngagementBackend backend(app);
  backend.fail("GET", "/engagement/log-reminders");
  app.go("/engagement/log-reminders");
  app.waitFor("Try Again");
  // With no loaded settings to show, a save could overwrite the stored ones with defaults.
  app.tester.expectNoText("Save reminders");
  backend.heal("GET", "/engagement/log-reminders");
  app.tester.tap(byText("Try Again"));
  app.waitFor("Save reminders");
  EXPECT_EQ(app.requestsTo("PUT", "/engagement/log-reminders"), 0u);
}

TEST(LogReminderSettingsPage, ThePhoneIsNormalisedOrRefused) {
  testsupport::AppHarness app("farmer");
  EngagementBackend backend(app);
  app.go("/engagement/log-reminders");
  app.waitFor("Save reminders");
  // Blanks alone count as no phone, so the button is not offered at all.
  app.tester.enterText(engine::byFieldLabel("Phone (E.164)"), "   ");
  app.settle();
  app.tester.expectNoText("Save SMS settings");
  // Text that is not blank brings the button, but the check on saving refuses it before a request
  // is made.
  app.tester.enterText(engine::byFieldLabel("Phone (E.164)"), "12ab");
  app.settle();
  app.tester.tap(byText("Save SMS settings"));
  app.settle();
  app.tester.expectText(hub::kInvalidPhoneMessage);
  EXPECT_TRUE(backend.smsOptIns.empty());
  // The spaces are removed and the leading 0 gives way to +265, so 0991 234 567 is sent as
  // +265991234567.
  app.tester.enterText(engine::byFieldLabel("Phone (E.164)"), "0991 234 567");
  app.tester.tap(byText("SMS reminders"));
  app.settle();
  app.tester.tap(byText("Save SMS settings"));
  app.waitUntil([&] { return !backend.smsOptIns.empty(); });
  EXPECT_EQ(backend.smsOptIns.back(), json({{"phone_number", "+265991234567"}, {"enabled", true}}));
}

}  // namespace
}  // namespace hub::engagement
