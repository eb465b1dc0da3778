// The room service against the fake back end: loading, sending with the
// messages that wait on the device, older pages, and what a room switch,
// a refusal or a failure leaves.

#include "core/offline/sync_providers.h"
#include "core/session/auth_provider.h"
#include "tests/chat/chat_test_base.h"

namespace hub::chat::testing {
namespace {

using Kind = ChatOutcome::Kind;
using platform::connectivity::LinkKind;

TEST_F(ChatTest, ARoomAnsweredNewestFirstShowsOldestFirstAndASendKeepsItsKeysInOrder) {
  chat.addRoom(12, kOther, kMe);  // user 1 is the other one: the sender must still be me
  chat.incoming(12, kOther, "first");
  chat.incoming(12, kOther, "second");
  open(12);
  EXPECT_EQ(ids(), (std::vector<std::int64_t>{1, 2}));
  // The signed-in user holds the second side here, so the other party is the first side, whose
  // name in the fake is "Test User".
  EXPECT_EQ(state().currentRoom->otherParty(kMe).name, "Test User");
  EXPECT_FALSE(state().isLoading);

  // The fake answers 201 this time, and the send must count as done with it too.
  chat.postStatus = 201;
  EXPECT_EQ(run(room().sendMessage("a photo", 2, std::string("https://files.example/a.jpg"), "image")).kind,
            Kind::done);
  EXPECT_EQ(ids(), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_FALSE(state().isSending);
  const auto posts = app.sent("POST", "/chat/rooms/12/messages");
  ASSERT_EQ(posts.size(), 1u);
  // The raw text is compared because comparing parsed JSON would ignore the order of the keys:
  // content, type, file, then the reply.
  EXPECT_EQ(posts[0].body, R"({"content":"a photo","message_type":"image","file_url":"https://files.example/a.jpg",)"
                           R"("reply_to_message_id":2})");
}

TEST_F(ChatTest, AnOfflineTextWaitsOnTheDeviceAndBecomesTheServersMessageOnce) {
  chat.addRoom(12, kOther, kMe);
  open(12);
  room().initWebSocket(12, kMe, app.server.baseUrl());  // the server's echo comes this way
  // Connected before the link goes down, so that the echo of the delivered message can arrive
  // beside the sync's own result.
  app.tester.pumpUntil([&] { return room().socketConnected(); });
  app.settle();
  app.network().current = LinkKind::none;
  EXPECT_EQ(run(room().sendMessage("Hello", std::nullopt)).kind, Kind::queued);
  ASSERT_EQ(state().messages.size(), 1u);
  const ChatMessageModel queued = state().messages[0];
  // A negative id marks an entry that exists on the device and has no server id yet.
  EXPECT_LT(queued.id, 0);
  EXPECT_EQ(queued.sendState, MessageSendState::queued);
  EXPECT_EQ(queued.senderId, kMe);
  // The row must hold the room and the sender, since it is sent later without the page's help.
  // "pending" marks it as still to be pushed.
  auto rows = app.sql("SELECT room_id, sender_id, delivery_status, sync_status FROM messages");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["room_id"], "12");
  EXPECT_EQ(rows[0]["sender_id"], kMe);
  EXPECT_EQ(rows[0]["delivery_status"], "queued");
  EXPECT_EQ(rows[0]["sync_status"], "pending");

  app.network().current = LinkKind::wifi;
  run(app.container().read(offline::syncServiceProvider)->syncAll(offline::SyncScope::full));
  // Waits until the server's id has replaced the negative one. The empty check protects the access
  // to the first element.
  app.waitUntil([&] { return !state().messages.empty() && state().messages[0].id > 0; });
  app.settle();
  EXPECT_EQ(chat.messages(12).size(), 1u);
  // Both the sync and the socket can report message 1; they must meet in one entry, after a single
  // post.
  EXPECT_EQ(ids(), std::vector<std::int64_t>{1});
  EXPECT_EQ(state().messages[0].sendState, MessageSendState::none);
  EXPECT_EQ(app.sent("POST", "/chat/rooms/12/messages").size(), 1u);
}

TEST_F(ChatTest, AServerRefusalIsToldAndQueuesNothingWhileAnUnreachedServerQueues) {
  chat.addRoom(12, kMe, kOther);
  open(12);
  // Even a 500 is an answer from the server. The message is reported as failed and not queued, so
  // no row may be left that a later sync would send.
  chat.postStatus = 500;
  const auto refused = run(room().sendMessage("Hello", std::nullopt));
  EXPECT_EQ(refused.kind, Kind::failed);
  EXPECT_EQ(refused.failure, "You cannot write in this room");
  EXPECT_EQ(state().error, "You cannot write in this room");
  EXPECT_TRUE(state().messages.empty());
  EXPECT_TRUE(app.sql("SELECT id FROM messages").empty());

  chat.postStatus = 200;
  // With no answer at all the text is kept on the device, in contrast to the refusal above.
  app.server.failNext(1, 0);  // the connection drops before any answer
  EXPECT_EQ(run(room().sendMessage("Hello again", std::nullopt)).kind, Kind::queued);
  EXPECT_EQ(app.sql("SELECT id FROM messages").size(), 1u);
}

TEST_F(ChatTest, AnAnswerLostAfterTheServerStoredTheMessageIsLookedUpNotQueued) {
  chat.addRoom(12, kMe, kOther);
  chat.incoming(12, kOther, "Hello");  // another's message of the same text is not ours
  open(12);
  // The server stores the message, but its answer is dropped, which to the app looks like a failed
  // connection at first.
  app.server.loseAnswers("POST", "/api/v1/chat/rooms/12/messages");
  // The service finds the stored message by looking it up and reports it as sent. Message 1 has
  // the same text but another sender, so the match must be message 2.
  EXPECT_EQ(run(room().sendMessage("Hello", std::nullopt)).kind, Kind::done);
  EXPECT_EQ(ids(), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(state().messages[1].senderId, kMe);
  EXPECT_TRUE(app.sql("SELECT id FROM messages").empty());
  // If a row had been queued after all, this sync would post it and the server would hold three
  // messages.
  run(app.container().read(offline::syncServiceProvider)->syncAll(offline::SyncScope::full));
  EXPECT_EQ(chat.messages(12).size(), 2u);
  EXPECT_EQ(app.sent("POST", "/chat/rooms/12/messages").size(), 1u);
}

TEST_F(ChatTest, APushRefusedMarksTheMessageFailedAndARetrySendsItOnceMore) {
  chat.addRoom(12, kMe, kOther);
  open(12);
  app.network().current = LinkKind::none;
  run(room().sendMessage("Hello", std::nullopt));
  app.network().current = LinkKind::wifi;
  // The refusal now meets the sync instead of the user's own send. The message stays in the list,
  // marked failed, and its row changes to "error".
  chat.postStatus = 403;
  run(app.container().read(offline::syncServiceProvider)->syncAll(offline::SyncScope::full));
  app.waitUntil([&] { return state().messages.at(0).sendState == MessageSendState::failed; });
  EXPECT_EQ(app.sql("SELECT sync_status FROM messages").at(0)["sync_status"], "error");

  chat.postStatus = 200;
  // A retry puts the message back in the queue and does not wait for its delivery, which is why
  // the outcome is queued and not done.
  EXPECT_EQ(run(room().retryQueued(state().messages.at(0))).kind, Kind::queued);
  EXPECT_EQ(state().messages.at(0).sendState, MessageSendState::queued);
  app.tester.pump(std::chrono::seconds(3));  // the scheduled sync
  app.waitUntil([&] { return state().messages.at(0).id > 0; });
  // One post was refused and one went through after the retry, and the server holds one message.
  EXPECT_EQ(app.sent("POST", "/chat/rooms/12/messages").size(), 2u);
  EXPECT_EQ(chat.messages(12).size(), 1u);
}

TEST_F(ChatTest, AQueuedMessageCanBeDiscarded) {
  chat.addRoom(12, kMe, kOther);
  open(12);
  app.network().current = LinkKind::none;
  run(room().sendMessage("Oops", std::nullopt));
  // The entry and its row must go together: a row left behind would still be sent by the next
  // sync.
  EXPECT_EQ(run(room().discardQueued(state().messages.at(0))).kind, Kind::done);
  EXPECT_TRUE(state().messages.empty());
  EXPECT_TRUE(app.sql("SELECT id FROM messages").empty());
}

TEST_F(ChatTest, NobodySignedInSendsAndQueuesNothing) {
  chat.addRoom(12, kMe, kOther);
  open(12);
  app.container().notifier(authProvider).sessionEnded();
  app.settle();
  // The session's end dropped the room; open it again signed out.
  app.network().current = LinkKind::none;
  // The room can still be loaded signed out and without a link. Without it the send below could be
  // skipped for lack of a room, and not for lack of a user.
  run(room().loadChatRoom(12));
  ASSERT_TRUE(state().currentRoom);
  // Skipped is neither failed nor queued: a queued row would have no sender to be sent for.
  EXPECT_EQ(run(room().sendMessage("Hello", std::nullopt)).kind, Kind::skipped);
  EXPECT_TRUE(app.sql("SELECT id FROM messages").empty());
}

TEST_F(ChatTest, OlderPagesBringTheWholeHistoryOnceInOrder) {
  chat.addRoom(12, kMe, kOther);
  // 250 messages need three requests: 100 on opening, then 100, then the last 50, after which no
  // older ones are left.
  for (int i = 0; i < 250; ++i) chat.incoming(12, i % 2 ? kMe : kOther, "m" + std::to_string(i));
  open(12);
  EXPECT_EQ(state().messages.size(), 100u);
  EXPECT_TRUE(state().hasOlderMessages);
  while (state().hasOlderMessages) ASSERT_EQ(run(room().loadOlderMessages()).kind, Kind::done);
  std::vector<std::int64_t> expected;
  for (std::int64_t id = 1; id <= 250; ++id) expected.push_back(id);
  // Equality with 1 to 250 shows at once that pages neither overlap nor leave a gap, and that
  // older ones go in front.
  EXPECT_EQ(ids(), expected);
  EXPECT_EQ(app.sent("GET", "/chat/rooms/12/messages").size(), 3u);
}

TEST_F(ChatTest, AFailedLoadWithQueuedRowsShowsThemWithoutAnError) {
  chat.addRoom(12, kMe, kOther);
  open(12);
  app.network().current = LinkKind::none;
  run(room().sendMessage("Waiting", std::nullopt));
  app.network().current = LinkKind::wifi;
  // The room is loaded first, because failNext strikes the next request, which has to be the one
  // for the messages.
  run(room().loadChatRoom(12));
  app.server.failNext(1, 500);
  // The waiting message gives the user something to see, so the failed request counts as done and
  // sets no error. The room below has no such rows, and there the error shows.
  EXPECT_EQ(run(room().loadMessages(12)).kind, Kind::done);
  EXPECT_EQ(state().error, std::nullopt);
  ASSERT_EQ(state().messages.size(), 1u);
  EXPECT_EQ(state().messages[0].content, "Waiting");

  run(room().loadChatRoom(13));  // no such room, no queued rows
  EXPECT_EQ(state().error, "Room not found");
}

TEST_F(ChatTest, RoomDeletionForwardingAndEditsByTheirAnswers) {
  chat.addRoom(12, kMe, kOther);
  chat.addRoom(13, kMe, 8);
  chat.incoming(12, kOther, "news");
  open(12);
  chat.forwardRoom = 13;
  // The forward is answered with a message of room 13. It must not be added to the open room 12,
  // whose list stays at one entry.
  EXPECT_EQ(run(room().forwardMessageToUser(state().messages[0], 8)).kind, Kind::done);
  EXPECT_EQ(ids(), std::vector<std::int64_t>{1});  // the copy is room 13's
  EXPECT_EQ(app.sent("POST", "/chat/messages/1/forward").at(0).json(), (json{{"target_user_id", 8}}));

  EXPECT_EQ(run(room().editMessage(1, "news!")).kind, Kind::done);
  EXPECT_TRUE(state().messages[0].isEdited);
  EXPECT_EQ(run(room().deleteMessage(1)).kind, Kind::done);
  EXPECT_TRUE(state().messages[0].isDeleted);
  // A deleted message stays in the list with its mark, so its id is still there.
  EXPECT_EQ(ids(), std::vector<std::int64_t>{1});

  // A 202 does not count as a deletion, while a 204 does; success is read from the exact status
  // and not from the whole 2xx range.
  chat.deleteRoomStatus = 202;
  EXPECT_FALSE(run(room().deleteChatRoom(13)));
  chat.deleteRoomStatus = 204;
  EXPECT_TRUE(run(room().deleteChatRoom(13)));
}

TEST_F(ChatTest, WhatCompletesForTheLastRoomLeavesTheNextOneAlone) {
  chat.addRoom(12, kMe, kOther);
  chat.addRoom(13, kMe, 8);
  open(12);
  chat.holdPosts = true;
  // The send is started and not awaited, so that the room can change while the server holds its
  // answer.
  auto sending = room().sendMessage("for room 12", std::nullopt);
  app.waitForRequests("POST", "/chat/rooms/12/messages");
  EXPECT_TRUE(state().isSending);
  open(13);
  EXPECT_FALSE(state().isSending);  // opening another room starts afresh
  // The answer for room 12 arrives when room 13 is open. The late result is reported as skipped,
  // and it must not touch the new room's list or sending flag.
  chat.releasePosts();
  EXPECT_EQ(run(std::move(sending)).kind, Kind::skipped);
  EXPECT_TRUE(state().messages.empty());
  EXPECT_FALSE(state().isSending);
  EXPECT_EQ(state().currentRoom->id, 13);
}

TEST_F(ChatTest, TheWatchdogEndsOnlyALoadStillWithoutARoom) {
  chat.addRoom(12, kMe, kOther);
  open(12);
  // The room is loaded, so a watchdog that fires late changes nothing.
  room().setTimedOut();
  EXPECT_EQ(state().error, std::nullopt);
  app.server.on("GET", "/api/v1/chat/rooms/14", [](const testsupport::RecordedRequest&) {
    return testsupport::Reply::json({{"id", 14}}).after(std::chrono::milliseconds(300));
  });
  // The answer takes 300 ms, so right after the start there is no room yet and the timeout takes
  // effect.
  auto loading = room().loadChatRoom(14);
  room().setTimedOut();
  EXPECT_EQ(state().error, "Request timed out. Check your connection and try again.");
  // Lets the load run to its end, so that no task is left unfinished when the fixture is torn
  // down.
  run(std::move(loading));
}

}  // namespace
}  // namespace hub::chat::testing
