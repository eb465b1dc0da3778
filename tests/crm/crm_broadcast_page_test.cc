/*
 * Drives the broadcast page in a whole app, from typing a message to the count of people reached.
 * While the message is not blank, a change of text, audience, tag or product posts the full input
 * for a preview, and the Send button needs a preview of what is on screen plus the opt-in tick. A
 * test first scripts the answers through BroadcastApp, then opens the page, types and taps, and
 * reads the posted requests back. The last test leaves preview and send to the fake back end's own
 * rules.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "engine/testing/finder.h"
#include "tests/crm/crm_page_app.h"

namespace hub::crm {
namespace {

using engine::byFieldLabel;
using engine::byText;
using engine::byTextContaining;
using nlohmann::json;
using testing::CrmPageApp;
using testsupport::RecordedRequest;
using testsupport::Reply;

constexpr const char* kPreview = "/crm/broadcast/preview";
constexpr const char* kSend = "Send broadcast";
constexpr const char* kOptIn = "I confirm recipients opted in to be contacted";
constexpr const char* kRateLimit = "Rate limit: one broadcast per 24 hours";

// The constructor sets up what the page reads on opening: two tags on the fake back end and two
// products as a scripted answer. Product 32 has no name, which brings out the fallback label.
struct BroadcastApp : CrmPageApp {
  BroadcastApp() {
    backend->tags = {{{"id", 1}, {"name", "layers"}}, {{"id", 2}, {"name", "vip"}}};
    server.onJson("GET", "/api/v1/marketplace/products",
                  {{"items", {{{"id", 31}, {"name", "Tray of eggs"}}, {{"id", 32}}}}});
  }
  // Every preview answers `answer` (counts of 4).
  void previewAnswers(json flags) {
    json answer = {{"recipient_count", 4}, {"in_app_count", 1}, {"sms_count", 2}, {"email_count", 1}};
    // The flags are laid over the four counts, and a flag left out stays out of the answer. That
    // is how a test scripts an answer without can_send or cooldown_ok.
    answer.update(flags);
    server.onJson("POST", std::string("/api/v1") + kPreview, answer);
  }
  // Both of the page's reads answered: the products' filter and the tag chips.
  void open() {
    go("/crm/broadcast");
    waitFor("Filter by product (optional)");
    waitFor("vip");
  }
  // Replaces the field's whole text rather than adding to it, then settles. The preview's answer
  // may still be under way on return, so callers wait for its text or its request.
  void type(const std::string& text) {
    tester.enterText(byFieldLabel("Message"), text);
    settle();
  }
  // The body of the one preview `act` asks for.
  json previewAfter(const std::function<void()>& act) {
    // Counting from before the act lets this be called many times in one test. The wait ends at
    // one more request, and the check after it fails if the act asked for two.
    const auto before = requestsTo("POST", kPreview);
    act();
    waitForRequests("POST", kPreview, before + 1);
    EXPECT_EQ(requestsTo("POST", kPreview), before + 1);
    return sent("POST", kPreview).back().json();
  }
};

TEST(CrmBroadcast, OpeningPreviewsNothingAndTheFirstCharacterPostsTheAudienceInOrder) {
  BroadcastApp app;
  app.previewAnswers({{"can_send", true}, {"cooldown_ok", true}});
  app.open();
  EXPECT_FALSE(app.tester.exists(byText("Channel preview")));
  EXPECT_FALSE(app.tester.isEnabled(byText(kSend)));
  // The box is ticked before anything is typed, so the button that stays off below is held back by
  // the lack of a message and preview, not by the opt-in.
  app.tester.tap(byText(kOptIn));
  app.settle();
  EXPECT_FALSE(app.tester.isEnabled(byText(kSend)));
  EXPECT_EQ(app.requestsTo("POST", kPreview), 0u);

  app.type("H");
  app.waitForRequests("POST", kPreview);
  ASSERT_EQ(app.requestsTo("POST", kPreview), 1u);
  // ordered_json keeps the keys as they stand in the body. The plain json type sorts them, so
  // include_clients would come first and the order could not be checked.
  const auto body = nlohmann::ordered_json::parse(app.sent("POST", kPreview).back().body);
  std::vector<std::string> keys;
  for (const auto& [key, value] : body.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"message", "tag_names", "product_id", "include_leads", "include_clients"}));
  EXPECT_EQ(body.dump(),
            R"({"message":"H","tag_names":[],"product_id":null,"include_leads":true,"include_clients":true})");
  app.waitFor("Channel preview");
  // Four recipients less 1 in-app, 2 SMS and 1 email leave 0 unreachable; the scripted answer
  // holds no such figure itself.
  for (const char* line : {"Recipients: 4", "In-app: 1", "SMS: 2", "Email: 1", "Unreachable: 0"})
    EXPECT_TRUE(app.tester.exists(byText(line))) << line;
  EXPECT_FALSE(app.tester.exists(byText(kRateLimit)));
  EXPECT_TRUE(app.tester.isEnabled(byText(kSend)));

  // Cleared, the old preview stays but nothing can be sent, and nothing is asked.
  app.type("   ");
  EXPECT_TRUE(app.tester.exists(byText("Recipients: 4")));
  EXPECT_FALSE(app.tester.isEnabled(byText(kSend)));
  EXPECT_EQ(app.requestsTo("POST", kPreview), 1u);
  // The opt-in box alone asks for no preview either: the next one asked is
  // the second of all.
  app.tester.tap(byText(kOptIn));
  app.settle();
  EXPECT_EQ(app.previewAfter([&] { app.type("Hi"); })["message"], "Hi");
  EXPECT_EQ(app.sent("POST", kPreview).size(), 2u);
}

TEST(CrmBroadcast, CanSendDecidesTheButtonAndTheCooldownOnlyWarns) {
  struct Case {
    json flags;
    bool optIn, enabled, rateLine;
  };
  // A missing flag counts as false. With can_send alone the button is on but the rate line shows,
  // since cooldown_ok is absent; with an empty answer the button is off and the line shows. A
  // granted can_send is still not enough without the opt-in tick.
  const Case cases[] = {
      {{{"can_send", false}, {"cooldown_ok", true}}, true, false, false},
      {{{"can_send", true}, {"cooldown_ok", false}}, true, true, true},
      {{{"can_send", true}}, true, true, true},
      {{{"can_send", true}, {"cooldown_ok", true}}, false, false, false},
      {json::object(), true, false, true},
  };
  for (const auto& c : cases) {
    BroadcastApp app;
    app.previewAnswers(c.flags);
    app.open();
    if (c.optIn) app.tester.tap(byText(kOptIn));
    app.type("Fresh eggs on Friday");
    app.waitFor("Channel preview");
    EXPECT_EQ(app.tester.isEnabled(byText(kSend)), c.enabled) << c.flags.dump();
    EXPECT_EQ(app.tester.exists(byText(kRateLimit)), c.rateLine) << c.flags.dump();
  }
}

TEST(CrmBroadcast, EveryAudienceChangePreviewsTheWholeBody) {
  BroadcastApp app;
  app.previewAnswers({{"can_send", true}, {"cooldown_ok", true}});
  app.open();
  app.type("   ");
  EXPECT_EQ(app.requestsTo("POST", kPreview), 0u);
  EXPECT_EQ(app.previewAfter([&] { app.type("  Layers sale  "); })["message"], "Layers sale");
  EXPECT_EQ(app.previewAfter([&] { app.tester.tap(byText("Include leads")); })["include_leads"], false);
  // The leads box was cleared one step earlier, and its false must still be in this body: a
  // preview describes the whole audience, not just the latest change.
  const json bothOff = app.previewAfter([&] { app.tester.tap(byText("Include clients")); });
  EXPECT_EQ(bothOff["include_leads"], false);
  EXPECT_EQ(bothOff["include_clients"], false);
  EXPECT_EQ(app.previewAfter([&] { app.tester.tap(byText("vip")); })["tag_names"], json::array({"vip"}));
  const auto product = [&](const char* label) {
    return app.previewAfter(
        [&] { app.tester.select(byFieldLabel("Filter by product (optional)"), label); })["product_id"];
  };
  EXPECT_EQ(product("Tray of eggs"), 31);
  // A product without a name is offered as "Product".
  EXPECT_EQ(product("Product"), 32);
  EXPECT_TRUE(product("All products").is_null());
  // The blank message asked for nothing.
  for (const auto& request : app.sent("POST", kPreview)) EXPECT_EQ(request.json()["message"], "Layers sale");
  // One for the message, two for the include boxes, one for the tag and three for the products: 7.
  EXPECT_EQ(app.requestsTo("POST", kPreview), 7u);
}

TEST(CrmBroadcast, OnlyThePreviewOfTheInputOnScreenEnablesSending) {
  BroadcastApp app;
  // "Hel" is answered fast at first, then slowly; "Hello" at once.
  int helAsked = 0;
  app.server.on("POST", std::string("/api/v1") + kPreview, [&](const RecordedRequest& r) {
    const std::string message = r.json()["message"];
    Reply reply =
        Reply::json({{"recipient_count", message == "Hel" ? 3 : 5}, {"can_send", true}, {"cooldown_ok", true}});
    // helAsked goes up only when the message is "Hel", as && stops before it otherwise. The first
    // "Hel" finds 0 and is answered at once; the second finds 1 and waits 400 ms. Its count of 3,
    // against 5 for other texts, shows whose answer is on screen.
    if (message == "Hel" && helAsked++ > 0) reply.after(std::chrono::milliseconds(400));
    if (message == "Hello!") reply.after(std::chrono::milliseconds(400));
    return reply;
  });
  app.open();
  app.tester.tap(byText(kOptIn));
  app.type("Hel");
  app.waitFor("Recipients: 3");
  EXPECT_TRUE(app.tester.isEnabled(byText(kSend)));

  // While "Hello!" waits for its answer, the preview of "Hel" cannot send it.
  app.type("Hello!");
  EXPECT_TRUE(app.tester.exists(byText("Recipients: 3")));
  EXPECT_FALSE(app.tester.isEnabled(byText(kSend)));
  app.waitFor("Recipients: 5");
  EXPECT_TRUE(app.tester.isEnabled(byText(kSend)));

  // A slow answer for "Hel" that lands after the one for "Hello" is dropped.
  app.type("Hel");
  app.type("Hello");
  app.waitFor("Recipients: 5");
  // 700 ms outlasts the 400 ms delay of the slow "Hel", and pumping keeps the app running
  // meanwhile, so a late answer would have had time to change the count to 3.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
  app.tester.pumpUntil([&] { return std::chrono::steady_clock::now() >= until; });
  app.settle();
  EXPECT_TRUE(app.tester.exists(byText("Recipients: 5")));
  EXPECT_FALSE(app.tester.exists(byText("Recipients: 3")));
  EXPECT_TRUE(app.tester.isEnabled(byText(kSend)));
}

TEST(CrmBroadcast, ASendClosesThePageWithTheCountAndAFailureKeepsTheInput) {
  BroadcastApp app;
  app.previewAnswers({{"can_send", true}, {"cooldown_ok", true}});
  app.server.onJson("POST", "/api/v1/crm/broadcast", {{"detail", "Gateway down"}}, 500);
  // The broadcast page is pushed over the leads list, so that closing it after a send has a page
  // to uncover.
  app.go("/crm/leads");
  app.waitFor("No leads yet");
  engine::detach(app.router().pushAny("/crm/broadcast"));
  app.waitFor("Filter by product (optional)");
  app.tester.tap(byText("Include clients"));
  app.tester.tap(byText("layers"));
  app.tester.tap(byText(kOptIn));
  app.type("Point of lay pullets");
  app.waitFor("Channel preview");
  app.tester.tap(byText(kSend));
  app.waitForContaining("Send failed: ");
  EXPECT_TRUE(app.tester.exists(byTextContaining("Gateway down")));
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Message")), "Point of lay pullets");
  EXPECT_EQ(app.tester.isChecked(byText("Include clients")), false);
  EXPECT_TRUE(app.tester.isSelected(byText("layers")));
  EXPECT_TRUE(app.tester.isEnabled(byText(kSend)));
  // Exact equality also shows that the opt-in tick is not part of the body: it gates the button on
  // the page only.
  EXPECT_EQ(app.sent("POST", "/crm/broadcast").back().json(), (json{{"message", "Point of lay pullets"},
                                                                    {"tag_names", {"layers"}},
                                                                    {"product_id", nullptr},
                                                                    {"include_leads", true},
                                                                    {"include_clients", false}}));

  app.server.onJson("POST", "/api/v1/crm/broadcast", {{"sent", 12}});
  // Two clicks in one frame and a press while it sends post once more.
  app.tester.tapTwice(byText(kSend));
  app.tester.tapWhileBusy(byText("Sending…"));
  app.waitFor("Sent to 12 recipients");
  EXPECT_FALSE(app.tester.exists(byText("Broadcast")));
  EXPECT_TRUE(app.tester.exists(byText("No leads yet")));
  EXPECT_EQ(app.requestsTo("POST", "/crm/broadcast"), 2u);
}

// Opened directly (nothing under it), a send falls back to the CRM's home
// rather than staying on "Sending…".
TEST(CrmBroadcast, ASendFromAPageOpenedDirectlyGoesToTheCrm) {
  BroadcastApp app;
  app.previewAnswers({{"can_send", true}, {"cooldown_ok", true}});
  app.server.onJson("POST", "/api/v1/crm/broadcast", {{"sent", 3}});
  app.open();
  app.tester.tap(byText(kOptIn));
  app.type("Point of lay pullets");
  app.waitFor("Channel preview");
  app.tester.tap(byText(kSend));
  app.waitFor("Sent to 3 recipients");
  EXPECT_EQ(app.router().location(), "/crm");
  EXPECT_FALSE(app.tester.exists(byText("Sending…")));
}

TEST(CrmBroadcast, FailuresOfTheProductsAndThePreview) {
  BroadcastApp app;
  app.server.onJson("GET", "/api/v1/marketplace/products", {{"detail", "down"}}, 500);
  app.server.onJson("POST", std::string("/api/v1") + kPreview, {{"detail", "Preview is resting"}}, 503);
  // open() cannot be used here: it waits for the product filter, which is left out when the
  // products' read fails. The tag chip shows instead that the page is up.
  app.go("/crm/broadcast");
  app.waitFor("vip");
  EXPECT_EQ(app.sent("GET", "/marketplace/products").back().query, "farmer_id=me&status=active&page_size=50");
  EXPECT_FALSE(app.tester.exists(byFieldLabel("Filter by product (optional)")));
  app.type("Hi");
  app.waitForContaining("Preview failed: ");
  EXPECT_TRUE(app.tester.exists(byTextContaining("Preview is resting")));
  EXPECT_FALSE(app.tester.exists(byText("Channel preview")));
}

// The fake back end's own rule: after a send the next 24 hours are closed.
TEST(CrmBroadcast, TheBackEndClosesBroadcastsForADayAfterASend) {
  BroadcastApp app;
  // No preview is scripted, so the fake back end counts for itself: Ama has only a phone and makes
  // SMS 1, Kofi has only a user id and makes In-app 1, together 2 recipients.
  app.backend->addLead({{"name", "Ama"}, {"contact_phone", "+265 999 1"}});
  app.backend->clients.push_back({{"name", "Kofi"}, {"user_id", 5}});
  app.go("/crm/leads");
  app.waitFor("Ama");
  engine::detach(app.router().pushAny("/crm/broadcast"));
  app.waitFor("Filter by product (optional)");
  app.tester.tap(byText(kOptIn));
  app.type("Hello");
  app.waitFor("Recipients: 2");
  EXPECT_TRUE(app.tester.exists(byText("SMS: 1")));
  EXPECT_TRUE(app.tester.exists(byText("In-app: 1")));
  app.tester.tap(byText(kSend));
  app.waitFor("Sent to 2 recipients");
  engine::detach(app.router().pushAny("/crm/broadcast"));
  app.waitFor("Filter by product (optional)");
  app.tester.tap(byText(kOptIn));
  app.type("Again");
  app.waitFor(kRateLimit);
  // The tick and the message are in place, and a closed cooldown alone does not turn the button
  // off, so it is the back end's can_send that holds it.
  EXPECT_FALSE(app.tester.isEnabled(byText(kSend)));
}

}  // namespace
}  // namespace hub::crm
