// The conversation list and the new conversation page against the fake back
// end: the load rules, the rows, the search sheet, deletion, and the user
// search with its debounce, chips and the start of a conversation.

#include <atomic>

#include "engine/testing/finder.h"
#include "tests/chat/chat_test_base.h"

namespace hub::chat::testing {
namespace {

using engine::byText;
using engine::byTextContaining;
using engine::byTooltip;
using testsupport::RecordedRequest;
using testsupport::Reply;
using namespace std::chrono_literals;

// `extra` is merged last, so it can replace a default as well as add to it, even with null, as the
// row test does for the name.
json roomRecord(std::int64_t id, std::int64_t other, json extra = json::object()) {
  json r = {{"id", id}, {"user1_id", kMe}, {"user2_id", other}, {"user2_name", "User" + std::to_string(other)}};
  r.update(extra);
  return r;
}

class ChatListTest : public ChatTest {};

TEST_F(ChatListTest, AnEmptyFirstAnswerIsAskedOnceMoreAfter400ms) {
  int asked = 0;
  // Takes the place of the fixture's own route, so this test decides what each ask gets.
  app.server.on("GET", "/api/v1/chat/rooms", [&](const RecordedRequest&) {
    ++asked;
    if (asked == 1) return Reply::json(json::array());
    // The nested shape reads as the array.
    return Reply::json({{"data", {{"items", json::array({roomRecord(3, 7, {{"user2_name", "Chikondi"}})})}}}});
  });
  app.go("/chat");
  app.tester.pumpUntil([&] { return asked == 1; });
  app.tester.pump(300ms);
  // Runs what is already queued before the count is checked, so a second ask made too early would
  // be seen. At 300 ms it must still be one; the next pump brings the total to 450 ms, past the
  // 400.
  engine::drainMainLoop();
  EXPECT_EQ(asked, 1);
  app.tester.pump(150ms);
  app.waitFor("Chikondi");
  EXPECT_EQ(asked, 2);
}

TEST_F(ChatListTest, ARefusedListAsksToSignInAgain) {
  // The refresh works; the list still refuses.
  app.server.onJson("GET", "/api/v1/chat/rooms", {{"detail", "Not authenticated"}}, 401);
  app.go("/chat");
  app.waitForContaining("view conversations");
  // The expected sentence is the page's own wording, not the "detail" that came with the 401.
  app.tester.expectText("Please sign in again to view conversations.");
}

TEST_F(ChatListTest, RowsNameThePartyCountUnreadAndFallBackToTheType) {
  // Half a minute back, so that the row's time reads "now".
  const auto recent = platform::DateTime::now().addSeconds(-30).toUtc().toIso8601();
  // The first room exercises the fallbacks: "User 7" for the null name, "Photo" for the blank
  // preview, "99+" for 150 unread. The last entry is not an object and must be passed over without
  // costing the other rows.
  app.server.onJson(
      "GET", "/api/v1/chat/rooms",
      json::array({roomRecord(3, 7,
                              {{"user2_name", nullptr},
                               {"unread_count", 150},
                               {"last_message_type", "IMAGE"},
                               {"last_message_preview", "  "},
                               {"last_message_at", recent}}),
                   roomRecord(4, 8, {{"user2_name", "Chikondi Banda"}, {"last_message_preview", "Eggs ready"}}),
                   "not a room"}));
  app.go("/chat");
  app.waitFor("User 7");
  app.tester.expectText("U7");
  app.tester.expectText("99+");
  app.tester.expectText("Photo");
  app.tester.expectText("now");
  app.tester.expectText("Eggs ready");
  EXPECT_EQ(app.tester.count(byText("99+")), 1);  // no pill for the room without unread messages

  // The sheet searches what is loaded: a word of the last message, never the "User" fallback.
  app.tester.tap(byTooltip("Search conversations"));
  app.settle();
  app.tester.enterText(engine::byFieldLabel("Search conversations…"), "eggs");
  app.settle();
  app.tester.expectNoText("No conversations match");
  app.tester.expectText("Chikondi Banda");
  // The first row does show "User 7", so a search over the displayed name would find it. Only
  // names the server sent may match.
  app.tester.enterText(engine::byFieldLabel("Search conversations…"), "user");
  app.settle();
  app.tester.expectText("No conversations match");
  // Still the one request from opening the page: the sheet filters loaded rooms and never asks the
  // server.
  EXPECT_EQ(app.requestsTo("GET", "/chat/rooms"), 1u);
}

TEST_F(ChatListTest, DeletingAChatReloadsAndBackFromANewConversationReloadsSilently) {
  chat.addRoom(3, kMe, kOther);
  chat.addRoom(4, kMe, 8);
  app.go("/chat");
  app.waitFor("User 8");
  // The first row is room 3, which the DELETE count below confirms.
  app.tester.tap(byTooltip("Conversation actions").at(0));
  app.settle();
  app.tester.tap(byText("Delete chat"));
  app.settle();
  app.tester.tap(byText("Delete"));
  app.waitFor("Chat deleted");
  // The second request is the reload after the deletion. Because the first answer had rooms in it,
  // the repeat ask for an empty list does not upset these counts.
  app.waitUntil([&] { return app.requestsTo("GET", "/chat/rooms") == 2; });
  EXPECT_EQ(app.requestsTo("DELETE", "/chat/rooms/3"), 1u);
  app.waitFor("User 8");

  app.tester.tap(byTooltip("New conversation"));
  app.waitFor("New Conversation");
  app.tester.back();
  app.waitUntil([&] { return app.requestsTo("GET", "/chat/rooms") == 3; });
  // The third load runs behind the rows already on screen, so the loading text must not replace
  // them.
  app.tester.expectNoText("Loading conversations…");
  app.tester.expectText("User 8");
}

class NewConversationTest : public ChatTest {
 protected:
  // Reads the recorded requests anew on each call, so successive checks see later searches too.
  std::vector<RecordedRequest> searches() { return app.sent("GET", "/users/search"); }
};

TEST_F(NewConversationTest, TypingIsDebouncedAndTheChipsFilterTheRole) {
  app.go("/chat/new");
  app.waitFor("Search for users to chat");
  const auto field = engine::byFieldLabel("Search by name, email, or phone…");
  app.tester.tap(byText("Farmers"));
  app.settle();
  // The chip was tapped with an empty field. Should a search go out anyway, the loop reports its
  // path and query, which says more than a wrong count.
  for (const auto& r : searches())
    ADD_FAILURE() << r.path << " q=" << r.queryParam("q").value_or("-");  // nothing typed, nothing asked
  app.tester.enterText(field, "C");
  app.tester.pump(200ms);
  app.tester.enterText(field, "Ch");
  app.tester.pump(200ms);
  app.tester.enterText(field, "Chi");
  // Typing restarts the wait: 200 + 200 + 399 ms have passed since the first letter, but only 399
  // since the last, so nothing may be sent. Two more milliseconds pass the 400.
  app.tester.pump(399ms);
  engine::drainMainLoop();
  EXPECT_TRUE(searches().empty());
  app.tester.pump(2ms);
  app.waitForRequests("GET", "/users/search");
  // An assertion that stops the test, since the lines after it index the first search.
  ASSERT_EQ(searches().size(), 1u);
  EXPECT_EQ(searches()[0].queryParam("q"), "Chi");
  EXPECT_EQ(searches()[0].queryParam("role"), "farmer");
  EXPECT_EQ(searches()[0].queryParam("page_size"), "30");

  app.tester.tap(byText("All"));
  app.waitForRequests("GET", "/users/search", 2);
  // "All" leaves the role parameter out altogether instead of sending it empty. Changing the chip
  // is enough to search again, without typing.
  EXPECT_FALSE(searches()[1].queryParam("role"));
  app.waitFor("Other User");

  app.tester.tap(byTooltip("Clear search"));
  app.settle();
  app.tester.expectNoText("Other User");
  app.tester.expectText("Search for users to chat");
}

TEST_F(NewConversationTest, ASlowerAnswerToAnOlderSearchIsDropped) {
  app.server.on("GET", "/api/v1/users/search", [](const RecordedRequest& r) {
    const std::string q = r.queryParam("q").value_or("");
    Reply reply = Reply::json({{"items", json::array({{{"id", 5}, {"full_name", "Answer to " + q}}})}});
    // Only the answer to "Ch" is delayed, so it comes in after the one to "Chi" although it was
    // asked for first.
    return q == "Ch" ? reply.after(std::chrono::milliseconds(400)) : reply;
  });
  app.go("/chat/new");
  const auto field = engine::byFieldLabel("Search by name, email, or phone…");
  app.tester.enterText(field, "Ch");
  app.tester.pump(400ms);
  app.waitForRequests("GET", "/users/search");
  app.tester.enterText(field, "Chi");
  app.tester.pump(400ms);
  app.waitForRequests("GET", "/users/search", 2);
  app.waitFor("Answer to Chi");
  try {
    // The condition is never true, so this always ends by running out of its 600 ms, which throws;
    // the catch below is the normal way on. The span must stay longer than the 400 ms delay, or
    // the old answer would not have arrived before the checks.
    app.tester.pumpUntil([] { return false; }, 600ms);  // the older answer arrives meanwhile
  } catch (const engine::TesterError&) {
  }
  app.settle();
  app.tester.expectText("Answer to Chi");
  // "Answer to Ch" is also the start of the text that must be there, so this relies on whole texts
  // being compared.
  app.tester.expectNoText("Answer to Ch");
}

TEST_F(NewConversationTest, UsersShowByRoleAndTheViewer) {
  // The first user has no name and both an email and a phone number; the second has a name and an
  // email but no phone number.
  app.server.onJson(
      "GET", "/api/v1/users/search",
      {{"items", json::array({{{"id", 5}, {"role", "farmer"}, {"email", "a@x.example"}, {"phone_number", "0991"}},
                              {{"id", 6},
                               {"full_name", "Root Admin"},
                               {"role", "super_admin"},
                               {"is_verified", true},
                               {"email", "root@x.example"}}})}});
  app.go("/chat/new");
  app.tester.enterText(engine::byFieldLabel("Search by name, email, or phone…"), "a");
  app.tester.pump(400ms);
  app.waitFor("Unknown");
  app.tester.expectText("U");
  app.tester.expectText("0991");  // a farmer sees the phone number
  app.tester.expectNoText("a@x.example");
  // With no phone number to show, the email is not put in its place.
  app.tester.expectNoText("root@x.example");
  app.tester.expectText("Super_admin");
  app.tester.expectText("Farmer");
}

TEST_F(NewConversationTest, AFailedStartSaysSoAndASuccessTakesThePlaceOfThePage) {
  app.go("/chat");
  app.waitForRequests("GET", "/chat/rooms");
  app.tester.pump(400ms);  // the empty first answer's second ask
  app.waitFor("No conversations yet");
  app.tester.tap(byTooltip("New conversation"));
  app.waitFor("New Conversation");
  app.tester.enterText(engine::byFieldLabel("Search by name, email, or phone…"), "Other");
  app.tester.pump(400ms);
  app.waitFor("Other User");

  // Registered only now, over the fixture's route, so the first attempt is refused. The page must
  // show the server's own "detail" and take its progress text away again.
  app.server.onJson("POST", "/api/v1/chat/rooms/7", {{"detail", "You cannot message this user"}}, 403);
  app.tester.tap(byText("Other User"));
  app.waitFor("You cannot message this user");
  app.tester.expectNoText("Starting conversation…");

  app.server.on("POST", "/api/v1/chat/rooms/7", [](const RecordedRequest&) {
    return Reply::json({{"id", 12}, {"user1_id", 1}, {"user2_id", 7}});
  });
  // The replaced route stores nothing, so the room is added by hand; without it a lookup of room
  // 12 would be answered with 404.
  chat.addRoom(12, kMe, kOther);
  app.tester.tap(byText("Other User"));
  app.waitUntil([&] { return app.router().location() == "/chat/12"; });
  app.waitFor("Say hello to User 7!");
  // One step back must reach the list, which shows that the chat took the place of the new
  // conversation page instead of being put on top of it.
  app.tester.back();
  app.waitFor("Messages");
  EXPECT_EQ(app.router().location(), "/chat");
}

// Every row starts under one key: a double click, and a click on the same
// or another row while a start runs, open one room.
TEST_F(NewConversationTest, OneStartRunsAtATimeWhileTheBarShowsIt) {
  app.server.onJson("GET", "/api/v1/users/search",
                    {{"items", json::array({{{"id", 7}, {"full_name", "Other User"}, {"role", "farmer"}},
                                            {{"id", 8}, {"full_name", "Third User"}, {"role", "farmer"}}})}});
  // Shared by the test and the held answer's condition; the start keeps running until it turns
  // true.
  std::atomic<bool> answer{false};
  app.server.on("POST", "/api/v1/chat/rooms/7", [&](const RecordedRequest&) {
    return Reply::json({{"id", 12}, {"user1_id", 1}, {"user2_id", 7}}).until([&] { return answer.load(); });
  });
  chat.addRoom(12, kMe, kOther);
  app.go("/chat/new");
  app.tester.enterText(engine::byFieldLabel("Search by name, email, or phone…"), "User");
  app.tester.pump(400ms);
  app.waitFor("Third User");

  app.tester.tapTwice(byText("Other User"));
  app.waitForRequests("POST", "/chat/rooms/7");
  app.tester.expectText("Starting conversation…");
  // These taps have to fall while the first start is still held, so they come before `answer` is
  // set.
  app.tester.tapWhileBusy(byText("Other User"));
  app.tester.tapWhileBusy(byText("Third User"));
  answer = true;
  app.waitUntil([&] { return app.router().location() == "/chat/12"; });
  // Four taps in all, one request. The fixture would have answered a start for user 8 as well, so
  // a stray one would show up in the count below.
  EXPECT_EQ(app.requestsTo("POST", "/chat/rooms/7"), 1u);
  EXPECT_EQ(app.requestsTo("POST", "/chat/rooms/8"), 0u);
}

}  // namespace
}  // namespace hub::chat::testing
