// The chat's records: how the back end's values read, the copy rules, the
// other party of a room, and the rules of the message list.

#include <gtest/gtest.h>

#include "engine/async/fake_clock.h"
#include "features/chat/data/chat_events.h"
#include "features/chat/data/chat_message_list.h"
#include "features/chat/data/chat_message_model.h"
#include "features/chat/data/chat_room_model.h"
#include "features/chat/data/chat_state.h"

namespace hub::chat {
namespace {

using nlohmann::json;
using platform::DateTime;

// Each row goes through fromJson and is checked for the three fields it varies. No row carries a
// reply, type, text or send state, so the last four expectations pin the defaults for the whole
// table.
TEST(ChatMessageModel, ReadsLenientlyWithItsDefaults) {
  struct Case {
    json value;
    std::int64_t id;
    bool read;
    MessageDeliveryStatus status;
  };
  // Numbers are read from text and cut toward zero, so "42" gives 42, 3.9 gives 3 and "abc" falls
  // back to 0. A flag takes "TRUE" in capitals and the number 2 as true, but "yes" as false. The
  // delivery status does mind its case: "Seen" is not recognised and falls back to sent, while
  // "seen" is.
  const Case cases[] = {
      {json{{"id", "42"}, {"is_read", "TRUE"}, {"delivery_status", "Seen"}}, 42, true, MessageDeliveryStatus::sent},
      {json{{"id", 3.9}, {"is_read", 2}, {"delivery_status", "seen"}}, 3, true, MessageDeliveryStatus::seen},
      {json{{"id", "abc"}, {"is_read", "yes"}, {"delivery_status", "delivered"}}, 0, false,
       MessageDeliveryStatus::delivered},
      {json{{"id", nullptr}, {"is_read", 0}}, 0, false, MessageDeliveryStatus::sent},
      {json::object(), 0, false, MessageDeliveryStatus::sent},
  };
  for (const auto& c : cases) {
    const auto m = ChatMessageModel::fromJson(c.value);
    EXPECT_EQ(m.id, c.id) << c.value.dump();
    EXPECT_EQ(m.isRead, c.read) << c.value.dump();
    EXPECT_EQ(m.deliveryStatus, c.status) << c.value.dump();
    EXPECT_EQ(m.replyToMessageId, std::nullopt);
    EXPECT_EQ(m.messageType, "text");
    EXPECT_EQ(m.content, "");
    EXPECT_EQ(m.sendState, MessageSendState::none);
  }
}

TEST(ChatMessageModel, TextsAreTheValuesAsReceivedAndBadTimesAreTheTimeOfReading) {
  // The fake clock must be in scope before the model is read. The unreadable "yesterday" is
  // replaced by the current time, and the expectation below asks for that time again; on a running
  // clock the two could differ.
  engine::FakeClock clock;
  engine::FakeClock::Scope scope(clock);
  const auto m = ChatMessageModel::fromJson(
      {{"content", 5}, {"sender_name", nullptr}, {"reply_to_message_id", "7"}, {"created_at", "yesterday"}});
  EXPECT_EQ(m.content, "5");
  // A null stays an absent name and does not become a text, unlike the number 5 above, which is
  // read as "5".
  EXPECT_EQ(m.senderName, std::nullopt);
  EXPECT_EQ(m.replyToMessageId, 7);
  EXPECT_EQ(m.createdAt, DateTime::now());
  const auto dated = ChatMessageModel::fromJson({{"created_at", "2024-03-01T10:00:00Z"}});
  EXPECT_EQ(dated.createdAt, *DateTime::parseIso("2024-03-01T10:00:00Z"));
}

TEST(ChatMessageModel, CopyWithNeverClearsAndKeepsWhatIsNotNamed) {
  // edited_at is given so that the copy has something to lose: the call below leaves editedAt
  // unset, and unset means "keep", so it cannot be used to clear a field.
  auto m = ChatMessageModel::fromJson({{"id", 1}, {"content", "hi"}, {"edited_at", "2024-03-01T10:00:00Z"}});
  const auto copy = m.copyWith({.content = std::string("edited"), .isEdited = true});
  EXPECT_EQ(copy.content, "edited");
  EXPECT_TRUE(copy.isEdited);
  EXPECT_EQ(copy.editedAt, m.editedAt);
  EXPECT_EQ(copy.id, 1);
}

TEST(ChatRoomModel, OnlineOnlyForTheJsonTrueAndTheOtherPartyByTheSignedInUser) {
  // The ids come once as text and once as a number, and both must read as numbers for the
  // comparison with the signed-in user to work. User 7 then sees side two (9, "Bo") and user 9
  // sees side one (7, "Ann").
  const json record = {{"id", 12},
                       {"user1_id", "7"},
                       {"user2_id", 9},
                       {"user1_name", "Ann"},
                       {"user2_name", "Bo"},
                       {"user2_profile_image", "b.png"},
                       {"other_user_online", "true"}};
  const auto room = ChatRoomModel::fromJson(record);
  // The text "true" does not count here, although a message's is_read accepts "TRUE"; the two
  // records do not share one rule for flags.
  EXPECT_FALSE(room.otherUserOnline);
  EXPECT_TRUE(ChatRoomModel::fromJson({{"other_user_online", true}}).otherUserOnline);
  EXPECT_EQ(room.otherParty(7).name, "Bo");
  EXPECT_EQ(room.otherParty(7).profileImage, "b.png");
  EXPECT_EQ(room.otherUserId(7), 9);
  EXPECT_EQ(room.otherParty(9).name, "Ann");
  // With nobody signed in there is no side to exclude, and the answer is the first user, for the
  // name and the id alike.
  EXPECT_EQ(room.otherParty(std::nullopt).name, "Ann");
  EXPECT_EQ(room.otherUserId(std::nullopt), 7);
}

// Here an unset error means "clear", the reverse of the other fields checked, which are kept when
// unset. Code that updates the state and wants an error to stay must pass it again.
TEST(ChatState, CopyWithClearsTheErrorUnlessGiven) {
  ChatState state{.isSending = true, .typingUsers = {4}, .error = std::string("Failed")};
  state.currentRoom = ChatRoomModel{.id = 3};
  const auto next = state.copyWith({.messages = MessageList{ChatMessageModel{.id = 1}}});
  EXPECT_EQ(next.error, std::nullopt);
  EXPECT_TRUE(next.isSending);
  EXPECT_EQ(next.typingUsers, std::vector<std::int64_t>{4});
  EXPECT_EQ(next.currentRoom->id, 3);
  EXPECT_EQ(next.messages.size(), 1u);
  // copyWith leaves its source as it was, so this starts from the state that still holds "Failed"
  // and shows that a given error replaces it.
  EXPECT_EQ(state.copyWith({.error = std::string("again")}).error, "again");
}

// Builds a message of room 12 from an id and a time in whole seconds: at(5, 50) was created at
// 50,000 ms. Two calls with the same second make a tie in time.
ChatMessageModel at(std::int64_t id, std::int64_t second, std::int64_t sender = 7) {
  return {.id = id, .roomId = 12, .senderId = sender, .createdAt = DateTime::fromMillisecondsSinceEpoch(second * 1000)};
}

// Reducing a list to its ids lets one comparison catch a wrong order, a missing message and a
// duplicate.
std::vector<std::int64_t> ids(const MessageList& list) {
  std::vector<std::int64_t> out;
  for (const auto& m : list) out.push_back(m.id);
  return out;
}

TEST(MessageList, PagesMergeByIdInTimeOrderTiesById) {
  const MessageList held = {at(5, 50), at(9, 90)};
  const MessageList page = {at(9, 90), at(3, 50), at(1, 10), at(3, 50)};
  // Message 9 is both held and in the page, and 3 is twice in the page, yet each appears once.
  // Messages 3 and 5 share second 50, so the smaller id goes first, whatever order the page had.
  EXPECT_EQ(ids(mergeServerPage(held, page)), (std::vector<std::int64_t>{1, 3, 5, 9}));
}

TEST(MessageList, DeviceRowsJoinOnceAndGiveWayToTheirServerMessage) {
  LocalMessage pending;
  pending.id = "row-a";
  pending.content = "hello";
  pending.senderId = 7;
  pending.createdAt = DateTime::fromMillisecondsSinceEpoch(60'000);
  LocalMessage refused = pending;
  refused.id = "row-b";
  refused.syncStatus = offline::SyncStatus::error;  // same millisecond: still its own entry

  MessageList list = mergeDeviceRows({at(1, 10)}, {pending, refused}, 12);
  ASSERT_EQ(list.size(), 3u);
  // A row without a server id gets its creation time in milliseconds, negated, as its id. The
  // second row has the same millisecond, so it moves one further down to -60'001. Being negative,
  // these ids cannot meet the positive ones of the server.
  EXPECT_EQ(list[1].id, -60'000);
  EXPECT_EQ(list[1].sendState, MessageSendState::queued);
  EXPECT_EQ(list[2].id, -60'001);
  EXPECT_EQ(list[2].sendState, MessageSendState::failed);
  EXPECT_EQ(mergeDeviceRows(list, {pending, refused}, 12), list);  // merged again: nothing doubles

  // Delivery gives the row its server id, and the entry changes from -60'000 to 40 in its place.
  // The tie with -60'001 is not settled by plain ascending id here: 40 stays in front.
  pending.syncStatus = offline::SyncStatus::synced;
  pending.serverId = 40;
  list = mergeDeviceRows(list, {pending, refused}, 12);
  EXPECT_EQ(ids(list), (std::vector<std::int64_t>{1, 40, -60'001}));
  EXPECT_EQ(list[1].sendState, MessageSendState::none);
  EXPECT_EQ(largestServerId(list), 40);
  // The echo is then an upsert of the same entry.
  EXPECT_EQ(upsertMessage(list, at(40, 60)).size(), 3u);
  // Once the server copy is in the list, the delivered row adds nothing.
  EXPECT_EQ(ids(mergeDeviceRows({at(1, 10), at(40, 60)}, {pending}, 12)), (std::vector<std::int64_t>{1, 40}));
}

// A frame as the channel reads it, applied.
std::optional<ChatState> applyFrame(const ChatState& state, const json& frame, const ChatEventContext& context) {
  // Going through ChatEvent::fromJson covers the reading of a frame as well as its effect. An
  // empty result means that the frame changes nothing.
  return applyChatEvent(state, ChatEvent::fromJson(frame), context);
}

TEST(ChatEvents, MarksMoveForwardAndForeignEventsChangeNothing) {
  ChatState state;
  // Message 1 is from user 7, the signed-in one, and message 2 from user 9. The sender matters
  // because a seen mark applies to one's own messages.
  state.messages = {at(1, 10, 7), at(2, 20, 9)};
  const ChatEventContext context{.roomId = 12, .myUserId = 7, .otherUserId = 9};
  auto seen = applyFrame(state, {{"type", "seen"}, {"message_id", 1}}, context);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->messages[0].deliveryStatus, MessageDeliveryStatus::seen);
  EXPECT_TRUE(seen->messages[0].isRead);

  const json unchanged[] = {
      {{"type", "delivery"}, {"message_id", 1}},                          // after seen
      {{"type", "seen"}, {"message_id", 2}},                              // the other user's message
      {{"type", "message"}, {"id", 3}, {"room_id", 13}},                  // another room
      {{"type", "typing"}, {"user_id", 5}, {"is_typing", true}},          // a third user
      {{"type", "user_left"}, {"user_id", 9}},                            // nobody typing
      {{"type", "message_edit"}, {"message_id", "x"}, {"content", "a"}},  // no id
      {{"type", "unknown"}},
  };
  // These run on the state that already holds the seen mark; on the first state, the delivery
  // frame would be a step forward and would change it.
  for (const auto& event : unchanged) EXPECT_FALSE(applyFrame(*seen, event, context)) << event.dump();

  auto typing = applyFrame(state, {{"type", "typing"}, {"user_id", 9}, {"is_typing", true}}, context);
  ASSERT_TRUE(typing);
  EXPECT_EQ(typing->typingUsers, std::vector<std::int64_t>{9});
  auto left = applyFrame(*typing, {{"type", "user_left"}, {"user_id", 9}}, context);
  ASSERT_TRUE(left);
  EXPECT_TRUE(left->typingUsers.empty());

  auto edited = applyFrame(state, {{"type", "message_edit"}, {"message_id", 2}, {"content", "new"}}, context);
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->messages[1].content, "new");
  EXPECT_TRUE(edited->messages[1].isEdited);
  // Applied to the edited state, so that there is a text and an edit mark for the deletion to
  // remove.
  auto deleted = applyFrame(*edited, {{"type", "message_delete"}, {"message_id", 2}}, context);
  ASSERT_TRUE(deleted);
  EXPECT_TRUE(deleted->messages[1].isDeleted);
  EXPECT_FALSE(deleted->messages[1].isEdited);
  EXPECT_EQ(deleted->messages[1].content, "");

  // A message frame with an id already in the list replaces that entry. The frame carries no time,
  // and message 1 still keeps its place before 2.
  auto replaced = applyFrame(state, {{"type", "message"}, {"id", 1}, {"room_id", 12}, {"content", "v2"}}, context);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(ids(replaced->messages), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(replaced->messages[0].content, "v2");
}

}  // namespace
}  // namespace hub::chat
