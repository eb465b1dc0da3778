// The rules the chat screens word and pick by, as tables: the list's times,
// the presence line, the day separators, the reply snippet, the room
// summaries and users as the back end sends them, and which actions a
// message offers.

#include <gtest/gtest.h>

#include "core/config/app_config.h"
#include "features/chat/data/chat_room_summary.h"
#include "features/chat/data/chat_time_labels.h"
#include "features/chat/presentation/pages/chat_room_page.h"
#include "features/chat/presentation/widgets/message_bubble.h"

namespace hub::chat::testing {
namespace {

using nlohmann::json;
using platform::DateTime;

// One case for each form of the label, against a fixed `now`, a Saturday: minutes, time of day,
// weekday three days back, month and day, and the year once it differs. The exact borders between
// the forms are not pinned here.
TEST(ChatLabels, ConversationTimes) {
  const DateTime now = DateTime::local(2026, 7, 11, 15, 0);
  const std::pair<DateTime, std::string> cases[] = {
      {now.addSeconds(-30), "now"},
      {now.addSeconds(120), "now"},  // still to come
      {now.addSeconds(-5 * 60), "5m"},
      {now.addSeconds(-90 * 60), "1:30 PM"},
      {now.addSeconds(-3 * 86'400), "Wed"},
      {now.addSeconds(-40 * 86'400), "Jun 1"},
      {now.addSeconds(-400 * 86'400), "Jun 6, 2025"},
  };
  for (const auto& [at, label] : cases) EXPECT_EQ(conversationTimeLabel(at, now), label) << at.toIso8601();
}

TEST(ChatLabels, PresenceAndDaySeparators) {
  const DateTime now = DateTime::local(2026, 7, 11, 12, 0);
  // The times go in as text, so an unreadable one is a case of its own. Thirty hours before noon
  // is 06:00 on the day before, and the date form puts the day first: eight days before 11 July is
  // 3/7/2026.
  const std::pair<std::string, std::string> seen[] = {
      {now.addSeconds(-20).toIso8601(), "Last seen just now"},
      {now.addSeconds(600).toIso8601(), "Last seen just now"},
      {now.addSeconds(-7 * 60).toIso8601(), "Last seen 7m ago"},
      {now.addSeconds(-5 * 3600).toIso8601(), "Last seen 5h ago"},
      {now.addSeconds(-30 * 3600).toIso8601(), "Last seen yesterday"},
      {now.addSeconds(-2 * 86'400).toIso8601(), "Last seen 2d ago"},
      {now.addSeconds(-8 * 86'400).toIso8601(), "Last seen 3/7/2026"},
      {"not a time", "Last seen unknown"},
  };
  for (const auto& [at, label] : seen) EXPECT_EQ(lastSeenLabel(at, now), label) << at;

  // Calendar days: 31 March is "Yesterday" on 1 April.
  const DateTime april1 = DateTime::local(2026, 4, 1, 9, 0);
  EXPECT_EQ(daySeparatorLabel(DateTime::local(2026, 4, 1, 0, 5), april1), "Today");
  // Only 9 hours 10 minutes earlier, yet "Yesterday". The next case is 45 hours back, less than
  // two full days, and already gets its date, so elapsed hours cannot decide this.
  EXPECT_EQ(daySeparatorLabel(DateTime::local(2026, 3, 31, 23, 50), april1), "Yesterday");
  EXPECT_EQ(daySeparatorLabel(DateTime::local(2026, 3, 30, 12, 0), april1), "March 30, 2026");
  // One minute apart across midnight counts as different days, while nearly 24 hours within one
  // date does not.
  EXPECT_TRUE(differentDays(DateTime::local(2026, 3, 31, 23, 59), DateTime::local(2026, 4, 1, 0, 0)));
  EXPECT_FALSE(differentDays(DateTime::local(2026, 4, 1, 0, 0), DateTime::local(2026, 4, 1, 23, 59)));
}

TEST(ChatLabels, ReplySnippets) {
  const std::string fifty(50, 'a');
  // Fifty characters is the longest snippet left whole; the 51st is replaced by the ellipsis.
  EXPECT_EQ(replySnippet(fifty, "text"), fifty);
  EXPECT_EQ(replySnippet(fifty + "b", "text"), fifty + "…");
  // An empty body falls back to its type in brackets, except for "text", which stays empty.
  EXPECT_EQ(replySnippet("", "image"), "[image]");
  EXPECT_EQ(replySnippet("", "text"), "");
  // Characters, not bytes.
  std::string wide;
  for (int i = 0; i < 51; ++i) wide += "é";
  // "é" takes two bytes in UTF-8, so the first 50 of the 51 characters are 100 bytes. A cut at 50
  // bytes would keep only 25 of them.
  EXPECT_EQ(replySnippet(wide, "text"), wide.substr(0, 100) + "…");
}

TEST(ChatRecords, RoomSummariesAndUsers) {
  // An awkward record on purpose: a null name, a preview of spaces, an upper-case type and a flag
  // sent as a string. Reading it must give fallbacks rather than fail.
  const auto room = ChatRoomSummary::fromJson({{"id", 3},
                                               {"user1_id", 1},
                                               {"user2_id", 7},
                                               {"user2_name", nullptr},
                                               {"last_message_preview", "   "},
                                               {"last_message_type", "IMAGE"},
                                               {"unread_count", 150},
                                               {"other_user_is_verified", "true"}});
  // The argument is the viewer's id: user 1 is looking, so user 7 is named, from the id because
  // the name is null.
  EXPECT_EQ(room.otherName(1), "User 7");
  EXPECT_EQ(chatInitials(room.otherName(1)), "U7");
  EXPECT_FALSE(room.lastMessagePreview);  // blank: the type label stands in
  EXPECT_EQ(messageTypeLabel(room.lastMessageType), "Photo");
  EXPECT_FALSE(room.otherUserIsVerified);  // only the boolean true
  // The count is kept as sent; shortening it to "99+" is left to the row that shows it.
  EXPECT_EQ(room.unreadCount, 150);
  // The search never matches the "User" fallback.
  EXPECT_FALSE(room.matches("user", 1));
  const auto named = ChatRoomSummary::fromJson({{"id", 4},
                                                {"user1_id", 1},
                                                {"user2_id", 8},
                                                {"user2_name", "Chikondi Banda"},
                                                {"last_message_preview", "Eggs ready"}});
  // The search ignores case and looks at both the last message and the name; "maize" is in
  // neither.
  EXPECT_TRUE(named.matches("EGGS", 1));
  EXPECT_TRUE(named.matches("chik", 1));
  EXPECT_FALSE(named.matches("maize", 1));

  // An absent name stays empty in the record, so the caller chooses the word to show.
  const auto nobody = ChatUser::fromJson({{"id", 9}});
  EXPECT_EQ(nobody.fullName.value_or("Unknown"), "Unknown");
  EXPECT_EQ(chatInitials("Unknown"), "U");
  EXPECT_EQ(chatInitials(""), "?");
  // Leading and doubled spaces make no empty words, and only the first two words count: "byron"
  // adds no letter.
  EXPECT_EQ(chatInitials("  ada  lovelace byron"), "AL");
  // Initials are taken by character and raised beyond ASCII; the first byte alone would be half of
  // "é".
  EXPECT_EQ(chatInitials("émile zola"), "ÉZ");
  // Only the first letter is raised and the underscore stays.
  EXPECT_EQ(roleLabel("super_admin"), "Super_admin");
  EXPECT_EQ(roleLabel(""), "User");
  EXPECT_TRUE(isStaffRole("super_admin"));
  EXPECT_FALSE(isStaffRole("farmer"));
}

// Keeps the order of the actions, so the comparisons below pin the menu's order as well as its
// content.
std::vector<std::string> values(const std::vector<MessageAction>& actions) {
  std::vector<std::string> out;
  for (const auto& a : actions) out.push_back(a.value);
  return out;
}

TEST(MessageActions, ByOwnerDeletionAndSendState) {
  // A handler that does nothing; the test looks only at which actions are offered and runs none.
  auto act = [] { return engine::Task<void>(); };
  MessageBubbleProps own{.message = {.id = 1}, .own = true, .onEdit = act, .onDelete = act};
  MessageBubbleProps theirs{.message = {.id = 2}};
  using V = std::vector<std::string>;
  EXPECT_EQ(values(messageActions(own, false)), (V{"reply", "edit", "delete", "forward"}));
  EXPECT_EQ(values(messageActions(theirs, false)), (V{"reply", "forward"}));
  EXPECT_EQ(values(messageActions(theirs, true)), (V{"reply", "forward"}));
  own.message.isDeleted = theirs.message.isDeleted = true;
  // For a deleted message of one's own, the flag decides between "delete" and nothing at all. The
  // other party's deleted message offers nothing even with the flag set.
  EXPECT_EQ(values(messageActions(own, true)), V{"delete"});
  EXPECT_TRUE(messageActions(own, false).empty());  // no footer button on a deleted message
  EXPECT_TRUE(messageActions(theirs, true).empty());
  MessageBubbleProps waiting{.message = {.id = -5, .sendState = MessageSendState::failed}, .own = true};
  // A failed send replaces the usual actions, though the message is one's own: there is no reply,
  // edit or forward until it has gone out.
  EXPECT_EQ(values(messageActions(waiting, false)), (V{"retry", "discard"}));
}

TEST(MessageFiles, AddressesAreJoinedAndOnlyWebOnesOpen) {
  const std::string server = "http://127.0.0.1:8000";
  // Must come before the address checks, since relative paths are joined to this base.
  AppConfig::setRuntimeBaseUrl(server);
  EXPECT_EQ(messageFileAddress(std::string("/files/a.png")), server + "/files/a.png");
  EXPECT_EQ(messageFileAddress(std::string("https://cdn.example/a.png")), "https://cdn.example/a.png");
  EXPECT_EQ(messageFileAddress(std::nullopt), "");
  EXPECT_TRUE(messageFileAddress(std::string("@evil.example/x")).starts_with(server + "/"));
  // The scheme is compared without regard to case.
  EXPECT_TRUE(opensOutside("HTTPS://cdn.example/a.pdf"));
  EXPECT_FALSE(opensOutside("javascript:alert(1)"));
  // An address with another scheme becomes empty; it is neither passed through nor joined to the
  // server as a path.
  EXPECT_EQ(messageFileAddress(std::string("javascript:alert(1)")), "");
  EXPECT_FALSE(opensOutside("file:///etc/passwd"));
}

}  // namespace
}  // namespace hub::chat::testing
