#include <gtest/gtest.h>

#include "core/push/push_message.h"
#include "core/push/push_notification_wrapper.h"
#include "engine/embed/messenger.h"
#include "engine/testing/tester.h"
#include "platform/routing/router.h"
#include "platform/routing/ui/router_view.h"

namespace hub {
namespace {

using namespace engine;
using namespace std::chrono_literals;

// The main shell's frame around two pages, as the route table has it.
class WrapperTest : public ::testing::Test {
 protected:
  std::vector<std::string> launched;
  // Answers the launcher channel in the test, so an opened link ends up in launched. It is
  // declared after that vector and is therefore destroyed before it.
  Messenger::ScopedHandler launcher{"quorvel_hub/url_launcher", [this](MethodCall call) -> Task<nlohmann::json> {
                                      launched.push_back(call.args["url"].get<std::string>());
                                      co_return true;
                                    }};
  platform::Router router{platform::RouterConfig{
      .routes = {platform::shellRoute(
          [](BuildContext&, const platform::RouteState&, Node child) {
            return make<PushNotificationWrapper>(std::move(child));
          },
          {platform::route("/home", [](BuildContext&, const platform::RouteState&) { return Text("Home page"); }),
           platform::route("/farms", [](BuildContext&, const platform::RouteState&) { return Text("Farms page"); }),
           platform::route(
               "/farms/:id",
               [](BuildContext&, const platform::RouteState& s) { return Text("Farm " + *s.pathParameter("id")); })})},
      .initialLocation = "/home"}};
  // Declared last and so destroyed first, while the router its tree refers to still exists.
  Tester tester;

  void SetUp() override {
    tester.mount(make<platform::RouterView>(router));
    tester.pumpUntilSettled();
    ASSERT_TRUE(tester.exists(byText("Home page")));
  }

  // Copies each entry of data into the message. Passing std::nullopt as the second argument sends
  // a message with no notification part, which differs from one with an empty body.
  void send(nlohmann::json data,
            std::optional<PushNotification> notification = PushNotification{"Farm news", "Eggs up 4%"}) {
    PushMessage m;
    for (auto& [k, v] : data.items()) m.data[k] = v;
    m.notification = notification;
    pushMessageController().add(m);
    tester.pump(400ms);  // past the 350 ms entrance
  }
};

TEST_F(WrapperTest, RelativeActionUrlOpensTheRouteWithASlash) {
  // The missing slash is added: farms/12 becomes /farms/12, which matches /farms/:id with id 12
  // and shows "Farm 12".
  send({{"action_url", "farms/12"}});
  tester.expectText("Quorvel Hub");
  tester.expectText("Farm news");
  tester.expectText("Eggs up 4%");
  tester.expectText("Tap to open");
  tester.tap(byText("Farm news"));
  tester.pumpUntilSettled();
  EXPECT_EQ(router.location(), "/farms/12");
  tester.expectText("Farm 12");
  tester.expectNoText("Tap to open");
}

TEST_F(WrapperTest, ALinkThatIsNoPathOfTheAppIsNotFollowed) {
  // All three begin with a slash, so that alone is not enough to be followed. The first has the
  // form of a host after two slashes, the second matches no route, and the dot segments of the
  // third lead to /admin, which is no route either.
  for (const char* link : {"//evil.example/x", "/no/such/page", "/farms/12/../../admin"}) {
    send({{"action_url", link}});
    tester.tap(byText("Farm news"));
    tester.pumpUntilSettled();
    EXPECT_EQ(router.location(), "/home") << link;
  }
}

TEST_F(WrapperTest, ExternalLinkHasAButtonAndTheTextOnlyDismisses) {
  // The blanks around the address are deliberate: the launcher must receive it without them.
  send({{"action_url", "  https://quorvel.example/news  "}});
  tester.expectNoText("Tap to open");
  tester.tap(byText("Farm news"));  // the text of an external banner only dismisses
  tester.pump();
  tester.expectNoText("Farm news");
  EXPECT_TRUE(launched.empty());

  send({{"action_url", "  https://quorvel.example/news  "}});
  tester.tap(byText("Learn more"));
  tester.pumpUntilSettled();
  EXPECT_EQ(launched, std::vector<std::string>{"https://quorvel.example/news"});
  tester.expectNoText("Farm news");
  EXPECT_EQ(router.location(), "/home");
}

TEST_F(WrapperTest, AppUpdateSaysUpdateNow) {
  send({{"action_url", "https://quorvel.example/app"}, {"notification_type", "app_update"}});
  tester.expectText("Update now");
  tester.expectNoText("Learn more");
}

TEST_F(WrapperTest, TypeWithoutActionUrlNavigatesOnTapWithoutAHint) {
  send({{"notification_type", "farm_alert"}});
  tester.expectNoText("Tap to open");
  tester.expectNoText("Learn more");
  tester.tap(byText("Farm news"));
  tester.pumpUntilSettled();
  EXPECT_EQ(router.location(), "/farms");

  // The location is still /farms from the first banner. Here the tap only has to close the banner
  // and leave the location as it is.
  send({{"notification_type", "promo_blast"}});
  tester.tap(byText("Farm news"));
  tester.pumpUntilSettled();
  EXPECT_EQ(router.location(), "/farms");
  tester.expectNoText("Farm news");
}

TEST_F(WrapperTest, WithoutNotificationPartTheTitleIsNotification) {
  send({{"notification_type", "general"}}, std::nullopt);
  tester.expectText("Notification");
  EXPECT_EQ(tester.count(byKind(PrimitiveKind::Text)), 3);  // page, label, title: no body line
}

TEST_F(WrapperTest, ANewerBannerReplacesTheOlderAndKeepsItsOwnFiveSeconds) {
  send({{"notification_type", "general"}}, PushNotification{"First", ""});
  // With the 400 ms inside send(), the second message is added 3.4 s after the first. The next two
  // seconds bring the first to 5.8 s and the second to 2.4 s; three more bring the second to 5.4
  // s, past its own limit.
  tester.pump(3s);
  send({{"notification_type", "general"}}, PushNotification{"Second", ""});
  tester.expectNoText("First");
  tester.pump(2s);  // the first banner's five seconds are over
  tester.expectText("Second");
  tester.pump(3s);  // and now the second's
  tester.expectNoText("Second");
}

TEST_F(WrapperTest, CloseIconDismisses) {
  send({{"notification_type", "farm_alert"}});
  // A tap on the text of this type would open /farms, so staying on /home shows that the icon
  // closes without navigating.
  tester.tap(byIcon("close"));
  tester.pump();
  tester.expectNoText("Farm news");
  EXPECT_EQ(router.location(), "/home");
}

TEST(PushNotificationWrapperGone, MessagesAreDroppedWhenNotShown) {
  Tester tester;
  tester.mount(make<PushNotificationWrapper>(Text("page")));
  // Mounting another tree takes the wrapper away, so the message below is added when no banner can
  // show it.
  tester.mount(Text("elsewhere"));
  tester.pump();
  PushMessage m;
  m.notification = PushNotification{"Late", ""};
  pushMessageController().add(m);
  tester.pump(400ms);
  tester.expectNoText("Late");
}

}  // namespace
}  // namespace hub
