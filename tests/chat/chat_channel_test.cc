// The realtime channel over loopback WebSocket peers and the long poll, on
// the tester's fake clock: its address and handshake, the fall back to the
// poll, reconnection and the catch-up after a drop, the typing signal, and
// that nothing of it outlives the room or the session.

#include <glib.h>

#include "core/session/auth_provider.h"
#include "core/storage/token_storage.h"
#include "features/chat/data/chat_socket_address.h"
#include "tests/chat/chat_test_base.h"

namespace hub::chat::testing {
namespace {

using namespace std::chrono_literals;

// Room 12 and user 7 end the path in that order. Blanks around the base are trimmed, http becomes
// ws and https becomes wss, port 0 is dropped, a base path is kept without doubling its slash, and
// a base that is no address gives an empty string.
TEST(ChatSocketAddress, SchemeHostPortAndPath) {
  const std::pair<std::string, std::string> cases[] = {
      {"http://127.0.0.1:8000", "ws://127.0.0.1:8000/api/v1/chat/ws/12/7"},
      {" https://chat.example ", "wss://chat.example/api/v1/chat/ws/12/7"},
      {"http://host:0/base", "ws://host/base/api/v1/chat/ws/12/7"},
      {"https://host/base/", "wss://host/base/api/v1/chat/ws/12/7"},
      {"not an address", ""},
  };
  for (const auto& [base, address] : cases) EXPECT_EQ(roomSocketAddress(base, 12, 7), address) << base;
  // Only the first counts as cleartext to another machine: the second stays on the loopback and
  // the third is encrypted.
  EXPECT_TRUE(isCleartextRemoteSocket("ws://chat.example/api/v1/chat/ws/12/7"));
  EXPECT_FALSE(isCleartextRemoteSocket("ws://127.0.0.1:8000/api/v1/chat/ws/12/7"));
  EXPECT_FALSE(isCleartextRemoteSocket("wss://chat.example/api/v1/chat/ws/12/7"));
}

class ChatChannelTest : public ChatTest {
 protected:
  // Only room 12 is opened; room 13 exists as the other room whose events must be ignored.
  void SetUp() override {
    chat.addRoom(12, kMe, kOther);
    chat.addRoom(13, kMe, 8);
    open(12);
  }
  // initWebSocket returns before the handshake is done, so the wait is for the connected state,
  // and settle then lets the work that follows it finish.
  void connect() {
    room().initWebSocket(12, kMe, app.server.baseUrl());
    app.tester.pumpUntil([&] { return room().socketConnected(); });
    app.settle();
  }
  // A dropped peer stays in the list, so index 0 is the room's first connection even after a
  // reconnect. `at` throws if there has been none.
  testsupport::WebSocketPeer& peer(std::size_t i = 0) { return *chat.peers(12).at(i); }
  std::size_t polls() { return app.sent("GET", "/chat/rooms/12/poll").size(); }
  // Fake seconds until `done` holds (one-second steps, the loopback answers
  // of each taken in), at most a minute.
  int secondsUntil(const std::function<bool()>& done) {
    // Gives 0 if `done` holds already and 60 if it never does, so a caller's expected wait must be
    // well below 60.
    int seconds = 0;
    while (!done() && seconds < 60) {
      pass(1000ms);
      ++seconds;
      try {
        app.tester.pumpUntil(done, 100ms);  // the loopback answers of this second
      } catch (const engine::TesterError&) {
      }
    }
    return seconds;
  }
  // Fake time moves on by `total` in one-second steps, with the loopback
  // answers of each step taken in.
  void pass(std::chrono::milliseconds total) {
    // The last step may be shorter: 2500 ms runs as 1000, 1000 and 500. With one big jump, a timer
    // started by an answer on the way would count from the end of the jump instead of from its own
    // second.
    for (auto left = total; left > 0ms; left -= 1000ms) {
      app.tester.pump(std::min(left, std::chrono::milliseconds(1000)));
      // Takes in what arrived on the sockets without moving the fake clock; the pump after it lets
      // the app react.
      for (int i = 0; i < 5; ++i) engine::drainMainLoop();
      app.tester.pump();
    }
  }
};

TEST_F(ChatChannelTest, OpensWithTheBearerTokenAndAppliesOnlyThisRoomsEvents) {
  connect();
  ASSERT_EQ(chat.peers(12).size(), 1u);
  EXPECT_EQ(peer().path, "/api/v1/chat/ws/12/1");
  EXPECT_EQ(peer().handshakeHeaders.get("Authorization"), "Bearer harness-access");
  EXPECT_FALSE(room().polling());

  json mine = chat.incoming(12, kMe, "mine");
  chat.incoming(12, kOther, "theirs");
  app.waitUntil([&] { return state().messages.size() == 2; });
  const json events[] = {
      {{"type", "seen"}, {"message_id", 1}},
      {{"type", "delivery"}, {"message_id", 1}},                  // after seen: stays seen
      {{"type", "seen"}, {"message_id", 2}},                      // the other user's message
      {{"type", "message"}, {"id", 50}, {"room_id", 13}},         // another room's
      {{"type", "typing"}, {"user_id", 8}, {"is_typing", true}},  // a third user
      {{"type", "typing"}, {"user_id", kOther}, {"is_typing", true}},
  };
  for (const auto& event : events) chat.push(12, event);
  // The other user's typing event was pushed last and a WebSocket keeps its order, so once it
  // shows, the events before it have been handled and their lack of effect can be checked.
  app.waitUntil([&] { return !state().typingUsers.empty(); });
  EXPECT_EQ(state().typingUsers, std::vector<std::int64_t>{kOther});
  EXPECT_EQ(ids(), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(state().messages[0].deliveryStatus, MessageDeliveryStatus::seen);
  EXPECT_TRUE(state().messages[0].isRead);
  // Message 2 came from the other user, so the "seen" sent for it does not change its status.
  EXPECT_EQ(state().messages[1].deliveryStatus, MessageDeliveryStatus::sent);
}

// The warnings logged while it lives.
class LoggedWarnings {
 public:
  // GLib hands `this` back to the static callback, so the object must stay in place until its
  // destructor restores the former handler.
  LoggedWarnings() { previous_ = g_log_set_default_handler(&LoggedWarnings::keep, this); }
  ~LoggedWarnings() { g_log_set_default_handler(previous_, nullptr); }
  std::vector<std::string> lines;

 private:
  static void keep(const gchar*, GLogLevelFlags level, const gchar* message, gpointer self) {
    // The level is a set of bits that may carry other flags too, so it is masked rather than
    // compared.
    if (level & G_LOG_LEVEL_WARNING) static_cast<LoggedWarnings*>(self)->lines.push_back(message);
  }
  GLogFunc previous_;
};

TEST_F(ChatChannelTest, PlainWsToAnotherMachineIsWarnedOfWithoutTheToken) {
  LoggedWarnings warnings;
  connect();  // the loopback fake: no warning
  EXPECT_TRUE(warnings.lines.empty());
  // A documentation address nobody answers at: the warning comes before the try.
  room().initWebSocket(12, kMe, "http://192.0.2.1:9");
  app.tester.pumpUntil([&] { return !warnings.lines.empty(); });
  // Ends the attempt before the lines are counted, so that a retry cannot add a second warning.
  room().dispose();
  ASSERT_EQ(warnings.lines.size(), 1u);
  EXPECT_NE(warnings.lines[0].find("ws://192.0.2.1:9/api/v1/chat/ws/12/1"), std::string::npos) << warnings.lines[0];
  EXPECT_NE(warnings.lines[0].find("unencrypted"), std::string::npos);
  // The warning names the address but must not leak the bearer token.
  EXPECT_EQ(warnings.lines[0].find("harness-access"), std::string::npos);
  // wss:// to the same machine is no cleartext.
  room().initWebSocket(12, kMe, "https://192.0.2.1:9");
  app.settle();
  room().dispose();
  EXPECT_EQ(warnings.lines.size(), 1u);
}

TEST_F(ChatChannelTest, ARefusedHandshakeFallsBackToThePoll) {
  // Refuses just the next handshake. With no socket open, the message below can reach the room
  // only through the poll.
  app.server.refuseWebSockets(1, 404);
  room().initWebSocket(12, kMe, app.server.baseUrl());
  app.tester.pumpUntil([&] { return room().polling(); });
  chat.incoming(12, kOther, "by poll", /*quiet=*/true);
  pass(2000ms);
  app.tester.pumpUntil([&] { return state().messages.size() == 1; });
  EXPECT_EQ(state().messages[0].content, "by poll");
  const auto asked = app.sent("GET", "/chat/rooms/12/poll");
  ASSERT_FALSE(asked.empty());
  // The room holds no message yet, so the catch-up asks from id 0 and wants its answer at once;
  // the later requests are long polls.
  EXPECT_EQ(asked[0].queryParam("since_id"), "0");
  EXPECT_EQ(asked[0].queryParam("timeout"), "0");  // the switch's catch-up
  EXPECT_EQ(asked.back().queryParam("timeout"), "8");
}

TEST_F(ChatChannelTest, ADroppedPeerReconnectsAfterThreeSecondsAndCatchesUpOnce) {
  connect();
  chat.incoming(12, kOther, "before");
  app.waitUntil([&] { return state().messages.size() == 1; });
  peer().drop();
  app.tester.pumpUntil([&] { return !room().socketConnected(); });
  // Both messages arrive while the peer is gone, so no frame can bring them; only the catch-up
  // can.
  chat.incoming(12, kOther, "during 1", true);
  chat.incoming(12, kOther, "during 2", true);
  pass(2000ms);
  EXPECT_EQ(chat.peers(12).size(), 1u);  // not yet
  pass(1000ms);
  app.tester.pumpUntil([&] { return room().socketConnected(); });
  app.tester.pumpUntil([&] { return state().messages.size() == 3; });
  app.settle();
  EXPECT_EQ(ids(), (std::vector<std::int64_t>{1, 2, 3}));
  const auto asked = app.sent("GET", "/chat/rooms/12/poll");
  ASSERT_FALSE(asked.empty());
  // Message 1 was the last one held before the drop, so the catch-up asks for what came after it
  // and brings 2 and 3, each once.
  EXPECT_EQ(asked.back().queryParam("since_id"), "1");
  EXPECT_EQ(asked.back().queryParam("timeout"), "0");
  // The catch-up is a single request; one drop does not start the fallback poll.
  EXPECT_FALSE(room().polling());
}

TEST_F(ChatChannelTest, AnUnauthorisedHandshakeRefreshesOnceAndConnectsWithTheNewToken) {
  app.server.onJson("POST", "/api/v1/auth/refresh",
                    {{"access_token", "fresh-access"}, {"refresh_token", "fresh-refresh"}, {"expires_in", 3600}});
  // Only the first handshake gets the 401, so the one made with the refreshed token is accepted.
  // Unlike the 404 above, a 401 leads to a refresh and not to the poll.
  app.server.refuseWebSockets(1, 401);
  room().initWebSocket(12, kMe, app.server.baseUrl());
  app.tester.pumpUntil([&] { return room().socketConnected(); });
  EXPECT_EQ(app.sent("POST", "/auth/refresh").size(), 1u);
  ASSERT_EQ(chat.peers(12).size(), 1u);
  EXPECT_EQ(peer().handshakeHeaders.get("Authorization"), "Bearer fresh-access");
  EXPECT_FALSE(room().polling());
}

TEST_F(ChatChannelTest, ReconnectsBackOffAndThreeFailuresPollUntilTheSocketIsBack) {
  connect();
  // The handshake of connect() is already on record, so `tries` subtracts it and counts only the
  // reconnects.
  const std::size_t handshakes = app.sent("GET", "/chat/ws/12/1").size();
  auto tries = [&] { return app.sent("GET", "/chat/ws/12/1").size() - handshakes; };
  // Three refusals use up the tries after 3, 6 and 12 seconds, so the fourth one gets through.
  app.server.refuseWebSockets(3, 502);
  peer().drop();
  app.tester.pumpUntil([&] { return !room().socketConnected(); });
  // The tolerance of 1 allows for time being counted in whole one-second steps.
  EXPECT_NEAR(secondsUntil([&] { return tries() == 1; }), 3, 1);
  EXPECT_NEAR(secondsUntil([&] { return tries() == 2; }), 6, 1);
  EXPECT_FALSE(room().polling());
  EXPECT_NEAR(secondsUntil([&] { return tries() == 3; }), 12, 1);
  app.tester.pumpUntil([&] { return room().polling(); });
  // The socket keeps trying every 30 s; once it is back the poll stops.
  EXPECT_NEAR(secondsUntil([&] { return room().socketConnected(); }), 30, 1);
  app.settle();
  EXPECT_FALSE(room().polling());
}

TEST_F(ChatChannelTest, TypingSendsOneTrueFrameAndFalseThreeSecondsAfterTheLast) {
  connect();
  room().setTyping(true);
  pass(2000ms);
  // The second call, at 2 s, sends no frame but restarts the three seconds. At 4 s there is still
  // only the first frame, though a timer from the first call would have run out at 3 s; the false
  // frame is due at 5 s.
  room().setTyping(true);
  pass(2000ms);
  app.tester.pumpUntil([&] { return !peer().received.empty(); });
  ASSERT_EQ(peer().received.size(), 1u);
  EXPECT_EQ(json::parse(peer().received[0]), (json{{"type", "typing"}, {"user_id", kMe}, {"is_typing", true}}));
  pass(1000ms);
  app.tester.pumpUntil([&] { return peer().received.size() == 2; });
  EXPECT_EQ(json::parse(peer().received[1])["is_typing"], false);
}

TEST_F(ChatChannelTest, AnEmptyPollAnsweredAtOnceAsksAtMostOnceASecond) {
  // The canned answer comes back at once instead of being held as a long poll would be, so only
  // the client's own pause keeps it from asking without end.
  app.server.onJson("GET", "/api/v1/chat/rooms/12/poll", json::object());
  app.server.refuseWebSockets(1, 404);
  room().initWebSocket(12, kMe, app.server.baseUrl());
  app.tester.pumpUntil([&] { return polls() >= 1; });
  pass(10'000ms);
  EXPECT_GE(polls(), 5u);
  // One request at the start and one for each of the ten seconds make 11; the lower bound shows
  // that the poll has not stopped.
  EXPECT_LE(polls(), 11u);
}

TEST_F(ChatChannelTest, FailedPollsBackOff) {
  app.server.onJson("GET", "/api/v1/chat/rooms/12/poll", {{"detail", "down"}}, 500);
  app.server.refuseWebSockets(1, 404);
  room().initWebSocket(12, kMe, app.server.baseUrl());
  app.tester.pumpUntil([&] { return polls() >= 1; });
  // Stops short of 30 s, when a fifth request would be due if the wait doubled again to 16 s.
  pass(29'000ms);
  // Asked at 0, 2, 6 and 14 s: the waits double from 2 s.
  EXPECT_EQ(polls(), 4u);
}

TEST_F(ChatChannelTest, NothingFollowsADisposedChannelEvenMidAttempt) {
  for (bool midAttempt : {false, true}) {
    SCOPED_TRACE(midAttempt ? "during the first try" : "connected");
    // Peers from the first round stay in the list, so the second round counts from where it
    // starts.
    const std::size_t before = chat.peers(12).size();
    room().initWebSocket(12, kMe, app.server.baseUrl());
    if (!midAttempt) app.tester.pumpUntil([&] { return room().socketConnected(); });
    room().dispose();
    // A handshake under way still reaches the server; its socket is closed at once.
    app.tester.pumpUntil([&] { return chat.peers(12).size() == before + 1 && chat.openPeers() == 0; });
    const std::size_t peers = chat.peers(12).size();
    const std::size_t asked = polls();
    // A minute is longer than the 30 s between socket retries, so a timer left running would show
    // up here.
    pass(60'000ms);
    EXPECT_EQ(chat.peers(12).size(), peers);
    EXPECT_EQ(polls(), asked);
    EXPECT_EQ(state().currentRoom->id, 12);  // the state stays
  }
}

TEST_F(ChatChannelTest, NoChannelOpensWithoutAStoredTokenOrForAnotherUser) {
  room().initWebSocket(12, 99, app.server.baseUrl());  // not the signed-in user
  app.settle();
  // With the tokens gone even the signed-in user gets no channel, and as the checks below show,
  // neither case falls back to the poll.
  run(TokenStorage::clearTokens());
  room().initWebSocket(12, kMe, app.server.baseUrl());
  app.settle();
  // Longer than the three seconds before a first reconnect, so a retry would be seen.
  pass(5'000ms);
  EXPECT_EQ(app.server.webSocketCount(), 0u);
  EXPECT_FALSE(room().polling());
  EXPECT_EQ(polls(), 0u);
}

TEST_F(ChatChannelTest, SigningOutClosesTheChannelAndEmptiesTheState) {
  chat.incoming(12, kOther, "hello");
  // SetUp opened the room before the message existed; opening it again loads the message, so there
  // is state for the logout to clear.
  open(12);
  connect();
  ASSERT_EQ(state().messages.size(), 1u);
  run(app.container().notifier(authProvider).logout());
  app.tester.pumpUntil([&] { return chat.openPeers() == 0; });
  // Signing out resets the whole state, whereas dispose alone leaves the current room in place.
  EXPECT_EQ(state(), ChatState{});
  const std::size_t peers = chat.peers(12).size();
  const std::size_t asked = polls();
  pass(60'000ms);
  EXPECT_EQ(chat.peers(12).size(), peers);
  EXPECT_EQ(polls(), asked);
}

}  // namespace
}  // namespace hub::chat::testing
