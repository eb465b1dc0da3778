/*
 * Checks connectivity from the rule up to the bus. The first tests cover which link kinds count as
 * online and how the service turns a fake checker's answers, changes and errors into published
 * statuses. The later ones run the NetworkManager checker against a private D-Bus daemon, where
 * FakeNetworkManager owns the name, serves two properties and announces changes. When nobody owns
 * that name or no bus answers, the expected result comes from GIO's own monitor, so these checks
 * hold whatever network the machine has.
 */
#include "core/offline/connectivity_service.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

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
  } cases[] = {{LinkKind::none, false},    {LinkKind::bluetooth, false}, {LinkKind::wifi, true},
               {LinkKind::ethernet, true}, {LinkKind::mobile, true},     {LinkKind::vpn, true},
               {LinkKind::other, true}};
  for (const auto& c : cases)
    EXPECT_EQ(isOnlineFor({c.kind}), c.online) << platform::connectivity::linkKindName(c.kind);
  // One usable link is enough, whatever else is in the list; an empty list means offline.
  EXPECT_TRUE(isOnlineFor({LinkKind::bluetooth, LinkKind::wifi}));
  EXPECT_FALSE(isOnlineFor({}));
}

TEST(ConnectivityRule, NetworkManagerStatesAndTypesMapToLinkKinds) {
  EXPECT_EQ(linkKindFor(1, "802-11-wireless"), LinkKind::none);  // connectivity none
  EXPECT_EQ(linkKindFor(2, "802-11-wireless"), LinkKind::wifi);  // captive portal is still a link
  EXPECT_EQ(linkKindFor(3, "802-3-ethernet"), LinkKind::ethernet);
  EXPECT_EQ(linkKindFor(0, "gsm"), LinkKind::mobile);  // checking disabled: trust the connection
  // Full connectivity without a primary connection type still reads as no link.
  EXPECT_EQ(linkKindFor(4, ""), LinkKind::none);
  EXPECT_EQ(linkKindForConnectionType("wireguard"), LinkKind::vpn);
  EXPECT_EQ(linkKindForConnectionType("bluetooth"), LinkKind::bluetooth);
  EXPECT_EQ(linkKindForConnectionType("bridge"), LinkKind::other);
}

// The listener captures this recorder's address, so it must not be copied or moved once it follows
// a service. The tests declare it after the service, so its subscription ends first.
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
  // The second answer differs without any report from the checker, so isOnline() must ask anew
  // each time and not remember the first answer.
  checker->current = LinkKind::vpn;
  EXPECT_TRUE(engine::runUntilComplete(service.isOnline()));
  // A failed query reaches the caller as an exception; it is not passed off as "offline".
  checker->queryError = "bus gone";
  EXPECT_THROW(engine::runUntilComplete(service.isOnline()), std::runtime_error);
}

TEST(ConnectivityService, InitializePublishesFirstAnswerAndEveryChange) {
  auto checker = std::make_shared<FakeConnectivityChecker>(LinkKind::ethernet);
  ConnectivityService service(checker);
  Recorder r;
  // Listening has to start before initialize(), or the first answer is missed, as the next test
  // shows.
  r.follow(service);
  engine::runUntilComplete(service.initialize());
  checker->report(LinkKind::none);
  checker->report(LinkKind::none);  // repeated reports are published too
  checker->report(LinkKind::wifi);
  // Ethernet gives the first "online", then the three reports follow one for one, with nothing
  // merged: none, none, wifi.
  EXPECT_EQ(r.seen, (std::vector{ConnectivityStatus::online, ConnectivityStatus::offline, ConnectivityStatus::offline,
                                 ConnectivityStatus::online}));
}

TEST(ConnectivityService, FirstAnswerIsSilentWhenTheStreamWasNotReadYet) {
  auto checker = std::make_shared<FakeConnectivityChecker>(LinkKind::wifi);
  ConnectivityService service(checker);
  engine::runUntilComplete(service.initialize());
  // The service follows the checker from initialize() on, even while nobody reads its own stream.
  EXPECT_TRUE(checker->hasListener());
  Recorder r;
  r.follow(service);
  checker->report(LinkKind::bluetooth);
  // Only the later bluetooth report arrives. The wifi answer from initialize() is not replayed to
  // a late listener.
  EXPECT_EQ(r.seen, std::vector{ConnectivityStatus::offline});
}

TEST(ConnectivityService, StreamErrorPublishesUnknownAndKeepsFollowing) {
  auto checker = std::make_shared<FakeConnectivityChecker>(LinkKind::wifi);
  ConnectivityService service(checker);
  Recorder r;
  r.follow(service);
  engine::runUntilComplete(service.initialize());
  // The error becomes a status of its own and does not end the subscription: the report after it
  // still arrives.
  checker->reportError("dbus hiccup");
  checker->report(LinkKind::none);
  EXPECT_EQ(r.seen,
            (std::vector{ConnectivityStatus::online, ConnectivityStatus::unknown, ConnectivityStatus::offline}));
}

TEST(ConnectivityService, NothingIsPublishedAfterDispose) {
  auto checker = std::make_shared<FakeConnectivityChecker>(LinkKind::wifi);
  ConnectivityService service(checker);
  Recorder r;
  r.follow(service);
  engine::runUntilComplete(service.initialize());
  service.dispose();
  // Disposal must let go of the checker, which is shared and may outlive the service.
  EXPECT_FALSE(checker->hasListener());
  checker->report(LinkKind::none);
  EXPECT_EQ(r.seen, std::vector{ConnectivityStatus::online});
}

}  // namespace
}  // namespace hub::offline

namespace platform::connectivity {
namespace {

using namespace std::chrono_literals;

// Without NetworkManager on the bus (or without a system bus at all) the
// checker answers from GIO's monitor instead of failing.
TEST(NetworkManagerChecker, AnswersWhateverTheBusHolds) {
  NetworkManagerChecker checker;
  auto changes = checker.onConnectivityChanged().listen([](const LinkKind&) {});
  LinkKind kind = engine::runUntilComplete(checker.checkConnectivity(), std::chrono::seconds(20));
  // The kind depends on the machine that runs the test, so any kind with a name will do; what
  // matters is that an answer comes at all.
  EXPECT_NE(linkKindName(kind), nullptr);
  // A second query reuses the proxy attempt.
  EXPECT_EQ(engine::runUntilComplete(checker.checkConnectivity()), kind);
}

// What the checker must say while NetworkManager is away: the machine's own
// monitor, which the test cannot set. GIO names no link kind, so any link
// beyond the local network reads as "other".
LinkKind monitorSays() {
  GNetworkMonitor* monitor = g_network_monitor_get_default();
  if (!g_network_monitor_get_network_available(monitor)) return LinkKind::none;
  // A link that reaches only the local network counts as none, in the same way as no network.
  return g_network_monitor_get_connectivity(monitor) == G_NETWORK_CONNECTIVITY_LOCAL ? LinkKind::none : LinkKind::other;
}

constexpr std::uint32_t kConnectivityNone = 1;
constexpr std::uint32_t kConnectivityFull = 4;

// GTestDBus clears the display and the session bus from the environment;
// the other tests of this program still want theirs.
class EnvironmentKeeper {
 public:
  // Has to run before the test bus starts, since by then the values would already be changed. A
  // variable that is not set stays empty here.
  EnvironmentKeeper() {
    for (std::size_t i = 0; i < kNames.size(); ++i)
      if (const char* value = g_getenv(kNames[i])) values_[i] = value;
  }
  // Puts back only variables that had a value at construction. It can be called repeatedly, and
  // the fake does so: after the bus starts and after it stops.
  void restore() const {
    for (std::size_t i = 0; i < kNames.size(); ++i)
      if (values_[i]) g_setenv(kNames[i], values_[i]->c_str(), TRUE);
  }

 private:
  static constexpr std::array kNames = {"DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "DBUS_STARTER_ADDRESS",
                                        "DBUS_STARTER_BUS_TYPE", "XDG_RUNTIME_DIR"};
  std::array<std::optional<std::string>, kNames.size()> values_;
};

// A message bus of the test's own (a real dbus-daemon) with a stand-in for
// NetworkManager: the two properties the checker reads, served under
// NetworkManager's name while the test owns it.
class FakeNetworkManager {
 public:
  // Starts the daemon, gives the environment back, then connects and registers the object. The
  // well-known name is not taken here: until own() is called, the checker sees a bus without
  // NetworkManager.
  FakeNetworkManager() {
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus_);
    // Restored at once, so the bus is reached only through address() and never by way of the
    // environment.
    environment_.restore();
    GError* error = nullptr;
    // A private connection, not GLib's shared one. The message bus flag makes it register with the
    // daemon, which it needs before it can own a name.
    connection_ =
        g_dbus_connection_new_for_address_sync(g_test_dbus_get_bus_address(bus_),
                                               GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                               nullptr, nullptr, &error);
    EXPECT_TRUE(connection_) << (error ? error->message : "");
    if (error) g_error_free(error);
    // The expectation above does not stop the constructor. Without a connection there is nothing
    // to register on, and the destructor skips the same parts.
    if (!connection_) return;
    info_ = g_dbus_node_info_new_for_xml(R"(<node><interface name="org.freedesktop.NetworkManager">
        <property name="Connectivity" type="u" access="read"/>
        <property name="PrimaryConnectionType" type="s" access="read"/>
      </interface></node>)",
                                         nullptr);
    // Only the property getter is filled in: GDBus answers the standard Properties calls itself
    // and asks this function for each value. It runs from the main context, so a checker gets its
    // reply only while the main loop turns.
    static const GDBusInterfaceVTable vtable = {
        nullptr,
        +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property, GError**,
            gpointer data) -> GVariant* { return static_cast<FakeNetworkManager*>(data)->value(property); },
        nullptr,
        {}};
    object_ = g_dbus_connection_register_object(connection_, "/org/freedesktop/NetworkManager", info_->interfaces[0],
                                                &vtable, this, nullptr, nullptr);
    EXPECT_NE(object_, 0u);
  }
  // Undone in reverse: the object leaves the connection, the connection is released, and only then
  // does the daemon stop. Stopping it touches the session bus address again, hence the second
  // restore.
  ~FakeNetworkManager() {
    if (connection_) {
      g_dbus_connection_unregister_object(connection_, object_);
      g_dbus_node_info_unref(info_);
      g_object_unref(connection_);
    }
    g_test_dbus_down(bus_);
    g_object_unref(bus_);
    environment_.restore();
  }
  // The registered object holds this address as its user data, so a copy would leave the bus
  // calling the original.
  FakeNetworkManager(const FakeNetworkManager&) = delete;
  FakeNetworkManager& operator=(const FakeNetworkManager&) = delete;

  std::string address() const { return g_test_dbus_get_bus_address(bus_); }

  // The bus answers once the name has changed hands, so a proxy already
  // on the bus hears of it next.
  void own() { EXPECT_EQ(busCall("RequestName", g_variant_new("(su)", kName, 4u)), 1u) << "primary owner"; }
  // Drops only the name. The connection and the object stay, so own() can take the name again.
  void release() { EXPECT_EQ(busCall("ReleaseName", g_variant_new("(s)", kName)), 1u) << "released"; }

  // Changes one property and announces it as NetworkManager does.
  void setConnectivity(std::uint32_t state) {
    // Stored before it is announced, so that a checker reading the property after the signal finds
    // the same value.
    connectivity = state;
    announce("Connectivity", g_variant_new_uint32(state));
  }
  void setPrimaryConnectionType(const std::string& type) {
    primaryConnectionType = type;
    announce("PrimaryConnectionType", g_variant_new_string(type.c_str()));
  }

  // Public so that a test can also set them directly. That sends no signal, and the checker learns
  // the value only when it reads the properties.
  std::uint32_t connectivity = kConnectivityFull;
  std::string primaryConnectionType = "802-11-wireless";

 private:
  static constexpr const char* kName = "org.freedesktop.NetworkManager";

  // The interface above declares just two properties, so whatever is not "Connectivity" is the
  // connection type.
  GVariant* value(const char* property) const {
    if (g_str_equal(property, "Connectivity")) return g_variant_new_uint32(connectivity);
    return g_variant_new_string(primaryConnectionType.c_str());
  }

  std::uint32_t busCall(const char* method, GVariant* args) {
    GVariant* reply = g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", method, args, G_VARIANT_TYPE("(u)"),
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    // The bus's own reply codes start at 1, so 0 marks a failed call and fails the expectations in
    // own() and release().
    if (!reply) return 0;
    std::uint32_t code = 0;
    g_variant_get(reply, "(u)", &code);
    g_variant_unref(reply);
    return code;
  }

  // Takes over the floating value through the builder, so callers must not release it.
  void announce(const char* property, GVariant* value) {
    GVariantBuilder changed;
    g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&changed, "{sv}", property, value);
    // No destination means a broadcast. The signal carries the one changed property, and the null
    // builder stands for an empty list of invalidated ones.
    g_dbus_connection_emit_signal(connection_, nullptr, "/org/freedesktop/NetworkManager",
                                  "org.freedesktop.DBus.Properties", "PropertiesChanged",
                                  g_variant_new("(sa{sv}as)", kName, &changed, nullptr), nullptr);
  }

  // Declared first so that it records the variables before the constructor's body starts the bus.
  EnvironmentKeeper environment_;
  GTestDBus* bus_ = nullptr;
  GDBusConnection* connection_ = nullptr;
  GDBusNodeInfo* info_ = nullptr;
  guint object_ = 0;
};

LinkKind ask(NetworkManagerChecker& checker) { return engine::runUntilComplete(checker.checkConnectivity(), 5s); }

// The kinds the change stream delivered, in order.
struct KindRecorder {
  // Declared before the subscription, so the list exists before the first report can arrive and
  // outlives the last one.
  std::vector<LinkKind> seen;
  Subscription sub;
  explicit KindRecorder(NetworkManagerChecker& checker)
      : sub(checker.onConnectivityChanged().listen([this](const LinkKind& kind) { seen.push_back(kind); })) {}

  // Waits (bounded) for the next report and gives it.
  LinkKind next() {
    // Counts from the moment of the call: a report that came in earlier does not satisfy the wait.
    // Each change is therefore made just before its next().
    std::size_t before = seen.size();
    engine::iterateUntil([&] { return seen.size() > before; }, 5s);
    return seen.back();
  }
};

TEST(NetworkManagerChecker, ReadsTheConnectivityAndThePrimaryConnectionTypeFromTheBus) {
  struct Case {
    std::uint32_t connectivity;
    const char* type;
    LinkKind expected;
  } cases[] = {{kConnectivityFull, "802-11-wireless", LinkKind::wifi},
               {kConnectivityFull, "802-3-ethernet", LinkKind::ethernet},
               {kConnectivityFull, "gsm", LinkKind::mobile},
               {2, "802-3-ethernet", LinkKind::ethernet},  // a captive portal is still a link
               {kConnectivityNone, "802-11-wireless", LinkKind::none}};
  FakeNetworkManager networkManager;
  networkManager.own();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Set without a signal; the checker made below is new for each case and has to read both
    // values from the bus.
    networkManager.connectivity = c.connectivity;
    networkManager.primaryConnectionType = c.type;
    NetworkManagerChecker checker(networkManager.address());
    EXPECT_EQ(ask(checker), c.expected);
  }
}

TEST(NetworkManagerChecker, FollowsChangesAndFallsBackToTheMonitorWhileTheNameHasNoOwner) {
  FakeNetworkManager networkManager;
  networkManager.own();
  NetworkManagerChecker checker(networkManager.address());
  KindRecorder changes(checker);
  // The first answer must be in before anything changes, so that the checker already knows both
  // properties when the signals start.
  ASSERT_EQ(ask(checker), LinkKind::wifi);

  // Each signal names one property; the other one keeps its last value.
  networkManager.setPrimaryConnectionType("802-3-ethernet");
  EXPECT_EQ(changes.next(), LinkKind::ethernet);
  networkManager.setConnectivity(kConnectivityNone);
  EXPECT_EQ(changes.next(), LinkKind::none);
  EXPECT_EQ(ask(checker), LinkKind::none);
  // Only connectivity changes here. The expected ethernet comes from the type announced earlier,
  // not from the wifi the checker began with.
  networkManager.setConnectivity(kConnectivityFull);
  EXPECT_EQ(changes.next(), LinkKind::ethernet);

  // Losing the owner is itself reported as a change, and later queries answer from the monitor as
  // well.
  networkManager.release();
  EXPECT_EQ(changes.next(), monitorSays());
  EXPECT_EQ(ask(checker), monitorSays());

  // Changed while nobody owns the name and without a signal, so "mobile" can only come from
  // reading the properties again once the owner is back.
  networkManager.primaryConnectionType = "gsm";
  networkManager.own();
  EXPECT_EQ(changes.next(), LinkKind::mobile);
  EXPECT_EQ(ask(checker), LinkKind::mobile);
}

TEST(NetworkManagerChecker, AnswersFromTheMonitorWhenNoBusListensAtTheAddress) {
  NetworkManagerChecker checker("unix:path=/nonexistent/quorvel-hub-test-bus");
  bool failed = false;
  auto changes =
      checker.onConnectivityChanged().listen([](const LinkKind&) {}, [&](const std::exception_ptr&) { failed = true; });
  EXPECT_EQ(ask(checker), monitorSays());
  // Asked twice, because the fallback must also hold after the first failed attempt to connect.
  EXPECT_EQ(ask(checker), monitorSays());
  // Lets callbacks still waiting in the loop run first, otherwise an error reported late would go
  // unnoticed by the check below.
  engine::drainMainLoop();
  EXPECT_FALSE(failed);
}

}  // namespace
}  // namespace platform::connectivity
