#include "core/offline/connectivity_service.h"

#include <gtest/gtest.h>

#include "engine/async/main_loop.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "platform/connectivity/link_kind.h"
#include "platform/connectivity/network_manager_checker.h"

namespace hub::offline {
namespace {

using platform::connectivity::FakeConnectivityChecker;
using platform::connectivity::linkKindFor;
using platform::connectivity::linkKindForConnectionType;

TEST(ConnectivityRule, OnlyNoneAndBluetoothCountAsOffline) {
  struct Case {
    LinkKind kind;
    bool online;
  } cases[] = {{LinkKind::none, false},   {LinkKind::bluetooth, false}, {LinkKind::wifi, true},
               {LinkKind::ethernet, true}, {LinkKind::mobile, true},     {LinkKind::vpn, true},
               {LinkKind::other, true}};
  for (const auto& c : cases) EXPECT_EQ(isOnlineFor({c.kind}), c.online) << platform::connectivity::linkKindName(c.kind);
  EXPECT_TRUE(isOnlineFor({LinkKind::bluetooth, LinkKind::wifi}));
  EXPECT_FALSE(isOnlineFor({}));
}

TEST(ConnectivityRule, NetworkManagerStatesAndTypesMapToLinkKinds) {
  EXPECT_EQ(linkKindFor(1, "802-11-wireless"), LinkKind::none);  // connectivity none
  EXPECT_EQ(linkKindFor(2, "802-11-wireless"), LinkKind::wifi);  // captive portal is still a link
  EXPECT_EQ(linkKindFor(3, "802-3-ethernet"), LinkKind::ethernet);
  EXPECT_EQ(linkKindFor(0, "gsm"), LinkKind::mobile);  // checking disabled: trust the connection
  EXPECT_EQ(linkKindFor(4, ""), LinkKind::none);
  EXPECT_EQ(linkKindForConnectionType("wireguard"), LinkKind::vpn);
  EXPECT_EQ(linkKindForConnectionType("bluetooth"), LinkKind::bluetooth);
  EXPECT_EQ(linkKindForConnectionType("bridge"), LinkKind::other);
}

struct Recorder {
  std::vector<ConnectivityStatus> seen;
  platform::Subscription sub;
  void follow(ConnectivityService& s) {
    sub = s.statusStream().listen([this](const ConnectivityStatus& v) { seen.push_back(v); });
  }
};

TEST(ConnectivityService, IsOnlineAsksTheCheckerWithoutInitialize) {
  auto checker = std::make_shared<FakeConnectivityChecker>(LinkKind::bluetooth);
  ConnectivityService service(checker);
  EXPECT_FALSE(engine::runUntilComplete(service.isOnline()));
  checker->current = LinkKind::vpn;
  EXPECT_TRUE(engine::runUntilComplete(service.isOnline()));
  checker->queryError = "bus gone";
  EXPECT_THROW(engine::runUntilComplete(service.isOnline()), std::runtime_error);
}

TEST(ConnectivityService, InitializePublishesFirstAnswerAndEveryChange) {
  auto checker = std::make_shared<FakeConnectivityChecker>(LinkKind::ethernet);
  ConnectivityService service(checker);
  Recorder r;
  r.follow(service);
  engine::runUntilComplete(service.initialize());
  checker->report(LinkKind::none);
  checker->report(LinkKind::none);  // repeated reports are published too
  checker->report(LinkKind::wifi);
  EXPECT_EQ(r.seen, (std::vector{ConnectivityStatus::online, ConnectivityStatus::offline, ConnectivityStatus::offline,
                                 ConnectivityStatus::online}));
}

TEST(ConnectivityService, FirstAnswerIsSilentWhenTheStreamWasNotReadYet) {
  auto checker = std::make_shared<FakeConnectivityChecker>(LinkKind::wifi);
  ConnectivityService service(checker);
  engine::runUntilComplete(service.initialize());
  EXPECT_TRUE(checker->hasListener());
  Recorder r;
  r.follow(service);
  checker->report(LinkKind::bluetooth);
  EXPECT_EQ(r.seen, std::vector{ConnectivityStatus::offline});
}

TEST(ConnectivityService, StreamErrorPublishesUnknownAndKeepsFollowing) {
  auto checker = std::make_shared<FakeConnectivityChecker>(LinkKind::wifi);
  ConnectivityService service(checker);
  Recorder r;
  r.follow(service);
  engine::runUntilComplete(service.initialize());
  checker->reportError("dbus hiccup");
  checker->report(LinkKind::none);
  EXPECT_EQ(r.seen, (std::vector{ConnectivityStatus::online, ConnectivityStatus::unknown, ConnectivityStatus::offline}));
}

TEST(ConnectivityService, NothingIsPublishedAfterDispose) {
  auto checker = std::make_shared<FakeConnectivityChecker>(LinkKind::wifi);
  ConnectivityService service(checker);
  Recorder r;
  r.follow(service);
  engine::runUntilComplete(service.initialize());
  service.dispose();
  EXPECT_FALSE(checker->hasListener());
  checker->report(LinkKind::none);
  EXPECT_EQ(r.seen, std::vector{ConnectivityStatus::online});
}

}  // namespace
}  // namespace hub::offline

namespace platform::connectivity {
namespace {

// Without NetworkManager on the bus (or without a system bus at all) the
// checker answers from GIO's monitor instead of failing.
TEST(NetworkManagerChecker, AnswersWhateverTheBusHolds) {
  NetworkManagerChecker checker;
  auto changes = checker.onConnectivityChanged().listen([](const LinkKind&) {});
  LinkKind kind = engine::runUntilComplete(checker.checkConnectivity(), std::chrono::seconds(20));
  EXPECT_NE(linkKindName(kind), nullptr);
  // A second query reuses the proxy attempt.
  EXPECT_EQ(engine::runUntilComplete(checker.checkConnectivity()), kind);
}

}  // namespace
}  // namespace platform::connectivity
