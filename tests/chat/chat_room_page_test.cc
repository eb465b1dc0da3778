// The room page against the fake back end: the watchdog, the composer and
// the reply bar, attachments, the bubbles of every kind, the message
// actions and forwarding, and what a failure shows.

#include <glib.h>

#include <fstream>

#include "core/offline/sync_providers.h"
#include "engine/embed/messenger.h"
#include "engine/testing/finder.h"
#include "tests/chat/chat_test_base.h"

namespace hub::chat::testing {
namespace {

using engine::byFieldLabel;
using engine::byText;
using engine::byTextContaining;
using engine::byTooltip;
using testsupport::RecordedRequest;
using testsupport::Reply;
using namespace std::chrono_literals;

// The platform's channels a room uses: the file chooser answers `picks`
// (and keeps what it was asked), the URL launcher keeps what it opened.
struct Platform {
  std::vector<std::string> picks;
  std::vector<json> chooserArgs;
  std::vector<std::string> opened;
  // The handlers capture this object's address, so it must not be copied or moved while they are
  // registered. They are declared after the lists they write to, which makes the lists exist
  // before them and outlast them.
  engine::Messenger::ScopedHandler chooser{"quorvel_hub/file_selector",
                                           [this](engine::MethodCall call) -> engine::Task<json> {
                                             chooserArgs.push_back(call.args);
                                             // With no pick left the answer is null instead of a
                                             // list of paths.
                                             if (picks.empty()) co_return json();
                                             // The path is copied into the answer before it is
                                             // erased from the list. Each call uses up one pick,
                                             // so a test that attaches twice must set picks again.
                                             json next = json::array({picks.front()});
                                             picks.erase(picks.begin());
                                             co_return next;
                                           }};
  engine::Messenger::ScopedHandler launcher{"quorvel_hub/url_launcher",
                                            [this](engine::MethodCall call) -> engine::Task<json> {
                                              opened.push_back(call.args.value("url", ""));
                                              co_return true;
                                            }};
};

// Adds the platform channels and the steps on the page to the chat fixture, which supplies the
// app, the fake back end and access to the room's state.
class ChatRoomPageTest : public ChatTest {
 protected:
  Platform platform;
  // Opens the page and returns once the room is loaded. The room and any special server answers
  // must be set up first; a room that fails to load would leave the wait unfulfilled.
  void openRoom(std::int64_t id = 12) {
    app.go("/chat/" + std::to_string(id));
    app.tester.pump(1ms);  // the page starts after its first frame
    // Both conditions are needed: the loading flag may still be down before the load begins, and
    // the room can be there while the rest is still loading.
    app.waitUntil([&] { return state().currentRoom && !state().isLoading; });
    app.settle();
  }
  // Completes a message for the server's answer. A time is filled in only if the test gave none,
  // as an unreadable or missing one would be replaced on reading anyway.
  json stored(json message) {
    message["room_id"] = 12;
    if (!message.contains("created_at")) message["created_at"] = platform::DateTime::now().toUtc().toIso8601();
    return message;
  }
  // Answers the history request with exactly these records in place of the fake's own store, which
  // lets a test serve shapes that sending would not produce. The total equals the number of items,
  // so the answer describes a complete history.
  void serveMessages(json items) {
    app.server.onJson("GET", "/api/v1/chat/rooms/12/messages", {{"items", items}, {"total", items.size()}});
  }
};

TEST_F(ChatRoomPageTest, ARoomUnansweredFor8sTimesOutAndAnEarlierAnswerDisarmsTheWatchdog) {
  chat.addRoom(12, kMe, kOther);
  // Shared with the server's handler, which may still be asked after the test.
  auto hold = std::make_shared<std::atomic<bool>>(true);
  // The room's answer is held back rather than refused, so the page sees silence and not an error.
  // The flag is read when the request comes: after it is lowered, the retry is answered at once.
  app.server.on("GET", "/api/v1/chat/rooms/12", [hold](const RecordedRequest&) {
    Reply reply = Reply::json({{"id", 12}, {"user1_id", kMe}, {"user2_id", kOther}, {"user2_name", "Chikondi"}});
    if (*hold) reply.until([hold] { return !*hold; });
    return reply;
  });
  app.go("/chat/12");
  app.tester.pump(1ms);
  // The request must have reached the server before the loading state is checked; otherwise the
  // check could pass without a load being under way.
  app.waitForRequests("GET", "/chat/rooms/12");
  EXPECT_TRUE(state().isLoading);
  // Moves the test's time to the 8 second limit while the server is still holding its answer.
  app.tester.pump(8s);
  app.waitFor("Request timed out. Check your connection and try again.");
  app.tester.expectText("Try Again");
  *hold = false;
  app.tester.tap(byText("Try Again"));
  app.waitFor("Say hello to Chikondi!");
  // Nine seconds go past the limit of the second load too. If its answer had not disarmed the
  // watchdog, the message would show now, over a room that loaded.
  app.tester.pump(9s);
  app.settle();
  app.tester.expectNoText("Request timed out. Check your connection and try again.");
}

TEST_F(ChatRoomPageTest, TheComposerSendsAndKeepsWhatTheRoomDidNotTake) {
  chat.addRoom(12, kMe, kOther);
  openRoom();
  // The spaces around the text are there to be trimmed: the server must get "Moni".
  app.tester.enterText(byFieldLabel("Type a message…"), "  Moni  ");
  app.tester.tap(byTooltip("Send"));
  // The message can be in the list while the send is still finishing, so the wait covers the
  // sending flag as well.
  app.waitUntil([&] { return state().messages.size() == 1 && !state().isSending; });
  app.settle();
  ASSERT_EQ(chat.messages(12).size(), 1u);
  EXPECT_EQ(chat.messages(12)[0]["content"], "Moni");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Type a message…")), "");
  app.tester.expectText("Moni");

  // A refusal must leave the text in the field, so that the user does not have to type it again.
  chat.postStatus = 403;
  app.tester.enterText(byFieldLabel("Type a message…"), "Refused");
  app.tester.tap(byTooltip("Send"));
  app.waitFor("Error: You cannot write in this room");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Type a message…")), "Refused");

  // Offline: kept on the device with the clock in place of the ticks.
  chat.postStatus = 200;
  // The field still holds "Refused" from the failed attempt, so this tap sends that text. Queued
  // on the device counts as taken: the list grows to two and the field is emptied.
  app.network().current = platform::connectivity::LinkKind::none;
  app.tester.tap(byTooltip("Send"));
  app.waitUntil([&] { return state().messages.size() == 2; });
  app.settle();
  EXPECT_TRUE(app.tester.exists(engine::bySemanticsLabel("Waiting to send")));
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Type a message…")), "");
}

TEST_F(ChatRoomPageTest, BubblesOfEveryKind) {
  chat.addRoom(12, kMe, kOther);
  // The records are served directly to get combinations such as deleted and forwarded at once, or
  // a reply without its quote. Their order in the answer does not decide the order on screen.
  serveMessages(json::array(
      {stored({{"id", 1}, {"sender_id", kMe}, {"content", ""}, {"is_deleted", true}, {"is_forwarded", true}}),
       stored({{"id", 2},
               {"sender_id", kOther},
               {"content", "March invoice"},
               {"message_type", "file"},
               {"file_url", "/files/invoice.pdf"}}),
       stored({{"id", 3},
               {"sender_id", kOther},
               {"content", ""},
               {"message_type", "file"},
               {"file_url", "javascript:alert(1)"}}),
       stored({{"id", 4}, {"sender_id", kOther}, {"content", "see above"}, {"reply_to_message_id", 2}}),
       stored({{"id", 5},
               {"sender_id", kOther},
               {"content", "quoted"},
               {"reply_to_message_id", 2},
               {"reply_to_sender_name", "Chikondi"},
               {"reply_to_content_snippet", "March invoice"}})}));
  openRoom();
  app.tester.expectText("This message was deleted");
  app.tester.expectNoText("Forwarded");                     // a deleted message shows only its mark, time and ticks
  EXPECT_EQ(app.tester.count(byText("March invoice")), 3);  // the label, the caption and the quote's snippet
  app.tester.expectText("Document");
  // A reply without a name or snippet shows no quote; one with them does.
  EXPECT_EQ(app.tester.count(engine::bySemanticsLabel("Show the quoted message")), 1);

  // The two file messages, 2 and 3, each have a download button, in list order: at(0) belongs to
  // the invoice and at(1) to the script link.
  ASSERT_EQ(app.tester.count(byTooltip("Download")), 2);
  app.tester.tap(byTooltip("Download").at(1));  // "javascript:alert(1)": nothing opens
  app.settle();
  EXPECT_TRUE(platform.opened.empty());
  // The usable link is tried second, so that the empty list above really speaks for the first tap
  // and the single entry below for this one.
  app.tester.tap(byTooltip("Download").at(0));
  app.settle();
  ASSERT_EQ(platform.opened.size(), 1u);
  // The record holds a path without a host, and the page puts the server's base URL in front of it
  // before opening.
  EXPECT_EQ(platform.opened[0], app.server.baseUrl() + "/files/invoice.pdf");
}

// Rows of uneven heights (long texts wrap), so that no row's place is its
// index times a usual height: the quote still brings the original a fifth
// down the list.
TEST_F(ChatRoomPageTest, TappingAQuoteBringsItsOriginalIntoView) {
  chat.addRoom(12, kMe, kOther);
  json items = json::array();
  // The records run from 40 down to 1, newest first. Message 40 carries the quote and message 20
  // is its target; the 400 extra letters make the other rows wrap.
  for (int id = 40; id >= 1; --id) {
    json m = {{"id", id}, {"sender_id", id % 2 ? kOther : kMe}};
    m["content"] = id == 20 ? std::string("The original") : "Message " + std::to_string(id) + std::string(400, 'x');
    if (id == 40) {
      m["reply_to_message_id"] = 20;
      m["reply_to_sender_name"] = "Chikondi";
      // The snippet is cut short on purpose. With the full text, byText("The original") could find
      // the quote in message 40 and the test would measure the wrong row.
      m["reply_to_content_snippet"] = "The orig";
    }
    items.push_back(stored(m));
  }
  serveMessages(items);
  openRoom();
  // Gives the list time to reach its end, where message 40 and its quote are on screen to be
  // tapped.
  app.tester.pump(2s);  // at the end
  const auto list = engine::byKind(engine::PrimitiveKind::List);
  const auto view = app.tester.rectOf(list);
  app.tester.tap(engine::bySemanticsLabel("Show the quoted message"));
  // Lets the scroll to the original run before positions are measured.
  app.tester.pump(400ms);
  app.settle();
  ASSERT_TRUE(app.tester.exists(byText("The original")));
  const auto row = app.tester.rectOf(byText("The original"));
  EXPECT_GE(row.y, view.y);
  // The bottom of the row must lie in the upper half of the list. In a view 600 high, a fifth down
  // is 120, and the row may reach 300, which leaves room for its height.
  EXPECT_LE(row.y + row.height, view.y + view.height * 0.5) << "a fifth down the list, not off its edge";
}

// A message received while the user reads older ones brings the end into view.
TEST_F(ChatRoomPageTest, AReceivedMessageScrollsToTheEnd) {
  chat.addRoom(12, kMe, kOther);
  for (int i = 1; i <= 30; ++i) chat.incoming(12, i % 2 ? kOther : kMe, "Earlier " + std::to_string(i), true);
  openRoom();
  // The new message reaches an open page through the socket, so the connection must stand before
  // it is sent.
  app.waitUntil([&] { return room().socketConnected(); });
  app.tester.pump(2s);
  const auto list = engine::byKind(engine::PrimitiveKind::List);
  engine::ScrollController* scroll = app.tester.primitive(list).scrollController();
  // A list that fits its view has an extent of 0, and start and end would be the same place; the
  // test would then prove nothing.
  ASSERT_GT(scroll->maxExtent(), 0);
  // The list stands at its end, so scrolling back by the whole extent lands at offset 0, which the
  // next line confirms.
  app.tester.scroll(list, -scroll->maxExtent());  // back at the first messages
  ASSERT_EQ(scroll->offset(), 0);
  chat.incoming(12, kOther, "Are you there?");
  // Thirty earlier messages and the new one make 31.
  app.waitUntil([&] { return state().messages.size() == 31; });
  app.tester.pump(1s);
  app.settle();
  EXPECT_EQ(scroll->offset(), scroll->maxExtent());
  // The offset alone could match an extent that does not yet count the new row, so the bubble's
  // lower edge is compared with the view as well.
  const auto view = app.tester.rectOf(list), last = app.tester.rectOf(byText("Are you there?"));
  EXPECT_LE(last.y + last.height, view.y + view.height);
}

TEST_F(ChatRoomPageTest, ReplyEditDeleteAndForward) {
  chat.addRoom(12, kMe, kOther);
  json mine = chat.incoming(12, kMe, "Moni", true);
  chat.incoming(12, kOther, "Muli bwanji", true);
  // The answer includes the signed-in user on purpose, to show that the forward sheet leaves that
  // entry out.
  app.server.on("GET", "/api/v1/users/search", [](const RecordedRequest&) {
    return Reply::json({{"items", json::array({{{"id", kMe}, {"full_name", "Test User"}},
                                               {{"id", 9}, {"full_name", "Thoko Phiri"}, {"role", "customer"}}})}});
  });
  openRoom();

  // Another user's message offers Reply and Forward only.
  app.tester.tap(byTooltip("Message actions").at(1));
  app.settle();
  app.tester.expectNoText("Edit");
  app.tester.tap(byText("Reply"));
  app.settle();
  app.tester.expectText("Replying to Unknown");
  app.tester.expectText("Muli bwanji");
  app.tester.tap(byTooltip("Cancel reply"));
  app.settle();
  app.tester.expectNoText("Replying to Unknown");

  // A blank edit and an unchanged one send nothing.
  for (const char* text : {"   ", " Moni "}) {
    app.tester.tap(byTooltip("Message actions").at(0));
    app.settle();
    app.tester.tap(byText("Edit"));
    app.settle();
    app.tester.enterText(byFieldLabel("Update your message"), text);
    app.tester.tap(byText("Save"));
    app.settle();
  }
  // Counted after both rounds, and again after the real edit, so the single request seen there
  // belongs to "Moni!" alone.
  EXPECT_EQ(app.requestsTo("PATCH", "/chat/messages/1"), 0u);
  app.tester.tap(byTooltip("Message actions").at(0));
  app.settle();
  app.tester.tap(byText("Edit"));
  app.settle();
  app.tester.enterText(byFieldLabel("Update your message"), "Moni!");
  app.tester.tap(byText("Save"));
  // Waits for the text in the state, which changes when the answer is in, and not just for the
  // request to leave.
  app.waitUntil([&] { return state().messages.at(0).content == "Moni!"; });
  app.settle();
  app.tester.expectNoText("Edit message");
  EXPECT_EQ(app.requestsTo("PATCH", "/chat/messages/1"), 1u);

  // The forward sheet never lists the signed-in user; closing it forwards nothing.
  app.tester.tap(byTooltip("Message actions").at(0));
  app.settle();
  app.tester.tap(byText("Forward"));
  app.waitFor("Thoko Phiri");
  app.tester.expectNoText("Test User");
  // Leaving the sheet without a choice must not be taken for one, hence the count of zero requests
  // below.
  app.tester.back();
  app.settle();
  EXPECT_EQ(app.requestsTo("POST", "/chat/messages/1/forward"), 0u);
  app.tester.tap(byTooltip("Message actions").at(0));
  app.settle();
  app.tester.tap(byText("Forward"));
  app.waitFor("Thoko Phiri");
  // Set before the user is tapped, because the answer to the forward names the room that gets the
  // copy: 13, not the open room 12.
  chat.forwardRoom = 13;
  app.tester.tap(byText("Thoko Phiri"));
  app.waitFor("Message forwarded");
  EXPECT_EQ(app.requestsTo("POST", "/chat/messages/1/forward"), 1u);

  // Delete: confirmed, the message shows as deleted.
  app.tester.tap(byTooltip("Message actions").at(0));
  app.settle();
  // The first "Delete" is the entry in the action menu, the second the button that confirms.
  // Settling in between lets the menu go, so that the same text finds the button.
  app.tester.tap(byText("Delete"));
  app.settle();
  app.tester.expectText("This message will be deleted from the conversation on all devices.");
  app.tester.tap(byText("Delete"));
  app.waitFor("This message was deleted");
  EXPECT_EQ(app.requestsTo("DELETE", "/chat/messages/1"), 1u);
}

// Edit's "Save" and Delete's "Delete" stay busy until the answer: a press
// meanwhile sends nothing more.
TEST_F(ChatRoomPageTest, SaveAndDeleteGoOnceWhileTheirAnswerIsAwaited) {
  chat.addRoom(12, kMe, kOther);
  chat.incoming(12, kMe, "Moni", true);
  // The handlers keep their own share of this flag, since the server may still call them after the
  // test's variables are gone.
  auto hold = std::make_shared<std::atomic<bool>>(true);
  auto answer = [hold](json message) { return Reply::json(message).until([hold] { return !*hold; }); };
  // Sends back the text it was given, so that the state shows "Moni!" only through this answer,
  // and only after the hold ends.
  app.server.on("PATCH", "/api/v1/chat/messages/:id", [answer](const RecordedRequest& r) {
    return answer(
        {{"id", 1}, {"room_id", 12}, {"sender_id", kMe}, {"content", r.json()["content"]}, {"is_edited", true}});
  });
  app.server.on("DELETE", "/api/v1/chat/messages/:id", [answer](const RecordedRequest&) {
    return answer({{"id", 1}, {"room_id", 12}, {"sender_id", kMe}, {"content", ""}, {"is_deleted", true}});
  });
  openRoom();

  app.tester.tap(byTooltip("Message actions"));
  app.settle();
  app.tester.tap(byText("Edit"));
  app.settle();
  app.tester.enterText(byFieldLabel("Update your message"), "Moni!");
  app.tester.tapTwice(byText("Save"));
  // Once the request has arrived and its answer is held, the button is certainly waiting; a press
  // before that would test a different moment.
  app.waitForRequests("PATCH", "/chat/messages/1");
  app.tester.tapWhileBusy(byText("Save"));
  *hold = false;
  app.waitUntil([&] { return state().messages.at(0).content == "Moni!"; });
  app.settle();
  // Two quick taps and one more during the wait make three presses, and one request must come of
  // them.
  EXPECT_EQ(app.requestsTo("PATCH", "/chat/messages/1"), 1u);

  *hold = true;
  // The hold is up again before the delete begins, so that its answer is kept back in the same way
  // as that of the edit.
  app.tester.tap(byTooltip("Message actions"));
  app.settle();
  app.tester.tap(byText("Delete"));
  app.settle();
  // This is the confirming button; the tap on the menu entry above sends nothing by itself.
  app.tester.tapTwice(byText("Delete"));
  app.waitForRequests("DELETE", "/chat/messages/1");
  app.tester.tapWhileBusy(byText("Delete"));
  *hold = false;
  app.waitFor("This message was deleted");
  EXPECT_EQ(app.requestsTo("DELETE", "/chat/messages/1"), 1u);
}

// Messages without their room: the composer says so and offers Retry,
// which loads the room again.
TEST_F(ChatRoomPageTest, WithoutItsRoomTheComposerIsNotConnectedUntilRetry) {
  chat.addRoom(12, kMe, kOther);
  chat.incoming(12, kOther, "Muli bwanji?", true);
  // Just the room's own route fails. The history is still served, which leaves the page with
  // messages but no room.
  app.server.onJson("GET", "/api/v1/chat/rooms/12", {{"detail", "Try later"}}, 500);
  // openRoom cannot be used here, as it waits for a current room and this load does not bring one.
  app.go("/chat/12");
  app.tester.pump(1ms);
  app.waitFor("Muli bwanji?");
  app.waitFor("Not connected");
  app.tester.expectNoText("Type a message…");
  // Replaces the failing handler, so that the next request, the one Retry makes, succeeds.
  app.server.on("GET", "/api/v1/chat/rooms/12", [](const RecordedRequest&) {
    return Reply::json({{"id", 12}, {"user1_id", kMe}, {"user2_id", kOther}, {"user2_name", "Chikondi"}});
  });
  app.tester.tap(byText("Retry"));
  // The composer is looked up by its field label, which exists once the room is known and the
  // notice has given way to the input.
  app.waitUntil([&] { return app.tester.exists(byFieldLabel("Type a message…")); });
  app.tester.expectNoText("Not connected");
  app.tester.expectText("Chikondi");
}

TEST_F(ChatRoomPageTest, AVoiceNoteIsPickedAsAudioAndADismissedCaptionSendsNone) {
  chat.addRoom(12, kMe, kOther);
  openRoom();
  const char* tmp = g_getenv("QH_TEST_TMP");
  // The inner block below closes the file before the path is offered, so that its content is
  // written out by the time the upload reads it.
  const std::string file = std::string(tmp ? tmp : g_get_tmp_dir()) + "/chat-note.ogg";
  { std::ofstream(file) << "OggS"; }
  platform.picks = {file};
  app.tester.tap(byTooltip("Attach"));
  app.settle();
  app.tester.tap(byText("Voice note"));
  app.waitFor("Add a caption");
  ASSERT_EQ(platform.chooserArgs.size(), 1u);
  // The chooser is asked for audio files, which is what tells a voice note from the other
  // attachments at this point.
  EXPECT_EQ(platform.chooserArgs[0]["acceptedTypeGroups"][0]["mimeTypes"], json::array({"audio/*"}));
  app.tester.back();  // dismissed
  // Dismissing the caption is not a cancellation: the note is still sent, with an empty text.
  app.waitUntil([&] { return chat.messages(12).size() == 1; });
  EXPECT_EQ(chat.messages(12)[0]["message_type"], "voice_note");
  EXPECT_EQ(chat.messages(12)[0]["content"], "");
  // The message carries the address that the upload answered, not the path of the file on the
  // device.
  EXPECT_EQ(chat.messages(12)[0]["file_url"], "https://files.example/chat/1.jpg");
}

TEST_F(ChatRoomPageTest, APhotoIsUploadedWithItsCaptionAndOpensFromTheServerOnly) {
  chat.addRoom(12, kMe, kOther);
  // Answers with a path that has no host, so that the tap on the picture further down has
  // something to complete.
  app.server.on("POST", "/api/v1/upload/chat", [](const RecordedRequest&) {
    return Reply::json({{"url", "/files/eggs.jpg"}});
  });
  openRoom();
  const char* tmp = g_getenv("QH_TEST_TMP");
  const std::string file = std::string(tmp ? tmp : g_get_tmp_dir()) + "/chat-eggs.jpg";
  { std::ofstream(file) << "not really a picture"; }
  platform.picks = {file};
  app.tester.tap(byTooltip("Attach"));
  app.settle();
  app.tester.tap(byText("Photo"));
  app.waitFor("Add a caption");
  app.tester.enterText(byFieldLabel("Say something…"), "  Today's eggs ");
  app.tester.tap(byText("Send"));
  app.waitUntil([&] { return state().messages.size() == 1; });
  app.settle();
  ASSERT_EQ(chat.messages(12).size(), 1u);
  EXPECT_EQ(chat.messages(12)[0]["message_type"], "image");
  EXPECT_EQ(chat.messages(12)[0]["content"], "Today's eggs");
  // The path goes into the message just as the upload gave it. The base URL is added when the
  // picture is opened, so the stored message does not depend on the server's address.
  EXPECT_EQ(chat.messages(12)[0]["file_url"], "/files/eggs.jpg");
  app.tester.tap(engine::bySemanticsLabel("Open picture"));
  app.settle();
  ASSERT_EQ(platform.opened.size(), 1u);
  EXPECT_EQ(platform.opened[0], app.server.baseUrl() + "/files/eggs.jpg");

  // A failed upload says so and sends nothing.
  app.server.onJson("POST", "/api/v1/upload/chat", {{"detail", "File too large"}}, 413);
  platform.picks = {file};
  // The button stays busy until the first attachment is finished, and a tap before that would not
  // open the menu.
  app.waitUntil([&] { return !app.tester.isBusy(byTooltip("Attach")); });
  app.tester.tap(byTooltip("Attach"));
  app.waitFor("Document");
  app.tester.tap(byText("Document"));
  // The count is 2 because the photo's upload was the first request to this route.
  app.waitForRequests("POST", "/upload/chat", 2);
  app.waitFor("Error: File too large");  // the server's reason
  // The upload comes before the caption, so after a failed one the user is not asked to write a
  // text for a file that cannot be sent.
  app.tester.expectNoText("Add a caption");
  EXPECT_EQ(chat.messages(12).size(), 1u);
}

// As a new user would: find someone, start the room, write, hear back, go
// offline and write again.
TEST_F(ChatRoomPageTest, FindSomeoneStartARoomAndTalk) {
  app.server.onJson("GET", "/api/v1/users/search",
                    {{"items", json::array({{{"id", kOther}, {"full_name", "Chikondi Banda"}, {"role", "farmer"}}})}});
  app.go("/chat/new");
  app.tester.enterText(byFieldLabel("Search by name, email, or phone…"), "Chik");
  // Gives the search time to start after the typing pauses.
  app.tester.pump(400ms);
  app.waitFor("Chikondi Banda");
  app.tester.tap(byText("Chikondi Banda"));
  // The first room the fake creates has the id 1, and choosing the person leads straight to it.
  app.waitUntil([&] { return app.router().location() == "/chat/1"; });
  app.tester.pump(1ms);
  // The reply and the typing notice below are pushed to the page, so the socket must be connected
  // first.
  app.waitUntil([&] { return room().socketConnected(); });
  app.settle();

  app.tester.enterText(byFieldLabel("Type a message…"), "Moni");
  app.tester.tap(byTooltip("Send"));
  app.waitUntil([&] { return state().messages.size() == 1 && !state().isSending; });
  // The reply arrives by the socket alone; nothing on the page asks for it.
  chat.incoming(1, kOther, "Muli bwanji?");
  chat.push(1, {{"type", "typing"}, {"user_id", kOther}, {"is_typing", true}});
  app.waitFor("Muli bwanji?");
  // The notice in the list names the user by id, while the shorter "typing…" is shown as well.
  app.waitFor("User 7 is typing");
  app.tester.expectText("typing…");

  app.network().current = platform::connectivity::LinkKind::none;
  app.tester.enterText(byFieldLabel("Type a message…"), "Offline hello");
  app.tester.tap(byTooltip("Send"));
  // "Moni", the reply and the message just written make three. The last is in the list although it
  // has not left the device.
  app.waitUntil([&] { return state().messages.size() == 3; });
  app.settle();
  EXPECT_TRUE(app.tester.exists(engine::bySemanticsLabel("Waiting to send")));
  app.network().current = platform::connectivity::LinkKind::wifi;
  // Runs the sync to its end instead of waiting for a scheduled one, once the link is back.
  engine::runUntilComplete(app.container().read(offline::syncServiceProvider)->syncAll(offline::SyncScope::full));
  // A positive id shows that the server's message has taken over the entry, and the unchanged size
  // of 3 that it was not added beside it.
  app.waitUntil([&] { return state().messages.size() == 3 && state().messages[2].id > 0; });
  app.settle();
  EXPECT_FALSE(app.tester.exists(engine::bySemanticsLabel("Waiting to send")));
  EXPECT_EQ(app.tester.count(byText("Offline hello")), 1);
  // The server ends with the same three messages, so the offline one was delivered once.
  EXPECT_EQ(chat.messages(1).size(), 3u);
}

TEST_F(ChatRoomPageTest, AFailedChatDeletionKeepsTheRoom) {
  chat.addRoom(12, kMe, kOther);
  openRoom();
  // The deletion is confirmed and sent, and the server answers with a failure.
  chat.deleteRoomStatus = 500;
  app.tester.tap(byTooltip("More"));
  app.settle();
  app.tester.tap(byText("Delete chat"));
  app.settle();
  app.tester.tap(byText("Delete"));
  app.waitFor("Failed to delete chat");
  // Leaving the page before a successful answer would take the user out of a chat that still
  // exists.
  EXPECT_EQ(app.router().location(), "/chat/12");
}

}  // namespace
}  // namespace hub::chat::testing
