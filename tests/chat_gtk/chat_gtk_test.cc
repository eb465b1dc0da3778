// The chat's pages in a real window, light and dark: the conversation list
// (its route and the home tab), the new conversation page, the room (empty,
// with every kind of bubble, someone typing, the reply bar, queued and
// failed messages) and the forward sheet; and what a new user does there:
// the first conversation, online and offline, the message actions, and a
// photo and a PDF sent and opened.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "core/offline/sync_providers.h"
#include "engine/async/main_loop.h"
#include "engine/embed/method_channel.h"
#include "features/chat/presentation/providers/enhanced_chat_provider.h"
#include "features/chat/presentation/sheets/forward_sheet.h"
#include "platform/routing/ui/router_view.h"
#include "tests/chat/chat_fixture.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/gtk/pointer_input.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::chat {
namespace {

using namespace engine;
using testing::ChatBackend;
using testing::json;

// Matches the whole label text among mapped labels only, takes the last one found, and clicks the
// button around it. A failed ASSERT ends only this helper: the failure is recorded, but the
// calling test carries on with its next line.
void clickLast(gtk_tests::Window& w, const std::string& text) {
  auto labels = gtk_tests::findWidgets(w.window(), [&](GtkWidget* g) {
    return GTK_IS_LABEL(g) && gtk_widget_get_mapped(g) && text == gtk_label_get_text(GTK_LABEL(g));
  });
  ASSERT_FALSE(labels.empty()) << text;
  // The text sits in a label inside the button, so the search walks up from it. A label with no
  // button above it gives null, and the next line stops there.
  GtkWidget* button = gtk_widget_get_ancestor(labels.back(), GTK_TYPE_BUTTON);
  ASSERT_TRUE(button) << text;
  gtk_button_clicked(GTK_BUTTON(button));
  for (int i = 0; i < 5; ++i) w.settle();
}

// The window's loop for about `millis` of real time (the list's scroll to its end).
void restFor(gtk_tests::Window& w, int millis) {
  // The monotonic clock counts in microseconds, hence the factor: restFor(w, 1500) runs until
  // 1,500,000 µs have passed. With a 10 ms sleep per turn that is at most about 150 turns.
  const gint64 until = g_get_monotonic_time() + gint64(millis) * 1000;
  while (g_get_monotonic_time() < until) {
    w.settle();
    g_usleep(10'000);
  }
}

// Right-clicks (button 3) the bubble with this text and returns once the sheet's "Forward" row is
// there. The sheet may still be moving then, so press its rows through a helper that tries again.
void openActionSheet(gtk_tests::Window& w, const std::string& text) {
  GtkWidget* bubble = gtk_tests::findLabel(w.window(), text);
  ASSERT_TRUE(bubble) << text;
  gtk_tests::Pointer mouse(w.window());
  mouse.press(bubble, 3);
  mouse.release();
  gtk_tests::waitForLabel(w, "Forward");
}

// Presses the row `label` of a sheet that slides in, again until `done`.
void pressUntil(gtk_tests::Window& w, const std::string& label, const std::function<bool()>& done) {
  // Gives the sheet 30 turns to slide in before the first press, since a row that is still moving
  // can be missed.
  for (int i = 0; i < 30; ++i) w.settle();
  // `done` is asked before every press, so a press that worked is not repeated once its effect
  // shows. At most 8 presses are made, with 10 turns of 5 ms sleep after each, which adds up to
  // about 0.4 s of sleep.
  for (int attempt = 0; attempt < 8 && !done(); ++attempt) {
    // The row is looked up afresh on each attempt because the sheet may have closed since the last
    // one. If it is gone, no press is made but the wait below still runs, so a slow effect can
    // still satisfy `done`.
    GtkWidget* row = gtk_tests::findLabel(w.window(), label);
    if (row) {
      gtk_tests::Pointer mouse(w.window());
      mouse.press(row, 1);
      mouse.release();
    }
    for (int i = 0; i < 10; ++i) {
      w.settle();
      g_usleep(5'000);
    }
  }
  ASSERT_TRUE(done()) << label;
}

// The window's loop until `done` (real time, about three seconds at most).
void settleUntil(gtk_tests::Window& w, const std::function<bool()>& done) {
  // 600 turns of 5 ms make the three seconds. Running out of turns reports nothing, so callers
  // check the condition themselves afterwards where it matters.
  for (int i = 0; i < 600 && !done(); ++i) {
    w.settle();
    g_usleep(5'000);
  }
}

// Finds a mapped widget by its exact tooltip, for buttons that have no text label to search for.
// Gives a null pointer when there is none, so callers assert on the result.
GtkWidget* byTooltip(gtk_tests::Window& w, const std::string& tooltip) {
  return gtk_tests::findWidget(w.window(), [&](GtkWidget* g) {
    // GTK hands back a newly allocated copy, or null for a widget without a tooltip. The
    // comparison has to be finished before g_free, which accepts null.
    gchar* text = gtk_widget_get_tooltip_text(g);
    const bool match = text && tooltip == text && gtk_widget_get_mapped(g);
    g_free(text);
    return match;
  });
}

// Writes `text` in the composer and presses Enter.
void write(gtk_tests::Window& w, const std::string& text) {
  // Takes the first text view in the window, so it must be called while no dialog with its own
  // text view could be found before the composer.
  GtkWidget* composer = gtk_tests::findWidget(w.window(), [](GtkWidget* g) { return GTK_IS_TEXT_VIEW(g); });
  ASSERT_TRUE(composer);
  // The window needs the keyboard focus first and the composer the focus within it; otherwise the
  // Enter below would not reach the composer.
  gtk_tests::giveKeyboardFocus(w.window());
  gtk_widget_grab_focus(composer);
  // Replaces whatever the composer held; -1 means the text runs to its terminating null. The turns
  // that follow let the page take in the change before Enter is pressed.
  gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(composer)), text.c_str(), -1);
  for (int i = 0; i < 3; ++i) w.settle();
  gtk_tests::pressKey(w.window(), GDK_KEY_Return);
  for (int i = 0; i < 5; ++i) w.settle();
}

// Types `text` into the last text field shown (a dialog's, over the page's).
void fillLastField(gtk_tests::Window& w, const std::string& text) {
  // A dialog's field comes after the page's own fields in the search, so the last mapped one is
  // the dialog's while a dialog is open. With none open, this would fill a field of the page
  // itself.
  auto fields = gtk_tests::findWidgets(
      w.window(), [](GtkWidget* g) { return (GTK_IS_ENTRY(g) || GTK_IS_TEXT_VIEW(g)) && gtk_widget_get_mapped(g); });
  ASSERT_FALSE(fields.empty());
  GtkWidget* field = fields.back();
  // Entries and text views keep their text in different ways, so each needs its own call. Both
  // calls replace the old text, which is what an edit dialog filled in beforehand needs.
  if (GTK_IS_ENTRY(field))
    gtk_entry_set_text(GTK_ENTRY(field), text.c_str());
  else
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(field)), text.c_str(), -1);
}

// googletest builds a new fixture for every test, so harness, back end and messages start afresh
// each time. Within one test they are shared by all its windows, including the light and dark
// passes of shoot().
class ChatGtk : public ::testing::Test {
 protected:
  void SetUp() override {
    // Message times are set relative to the present, so the ages in the list stay the same on
    // whatever day the tests run.
    const auto now = platform::DateTime::now().toUtc();
    // The three rooms cover different rows: five minutes old with a preview and 3 unread, three
    // days old with an image as last message and 150 unread, and 400 days old with neither a peer
    // name nor a preview.
    json rooms = json::array(
        {{{"id", 12},
          {"user1_id", 1},
          {"user2_id", 7},
          {"user2_name", "Chikondi Banda"},
          {"other_user_online", true},
          {"other_user_is_verified", true},
          {"last_message_preview", "The layers are laying well this week, see you at the market on Saturday"},
          {"last_message_at", now.addSeconds(-300).toIso8601()},
          {"unread_count", 3}},
         {{"id", 13},
          {"user1_id", 1},
          {"user2_id", 8},
          {"user2_name", "Thoko Phiri"},
          {"other_user_role", "admin"},
          {"other_user_is_verified", true},
          {"last_message_type", "image"},
          {"last_message_at", now.addSeconds(-3 * 86'400).toIso8601()},
          {"unread_count", 150}},
         {{"id", 14},
          {"user1_id", 1},
          {"user2_id", 9},
          {"last_message_at", now.addSeconds(-400 * 86'400).toIso8601()}}});
    app.server.onJson("GET", "/api/v1/chat/rooms", rooms);
    // One fixed answer serves every search text, so "Ch" and "Chik" both bring all three people.
    // The last has no full_name, which shows how a row copes without one.
    app.server.onJson("GET", "/api/v1/users/search",
                      {{"items", json::array({{{"id", 7},
                                               {"full_name", "Chikondi Banda"},
                                               {"role", "farmer"},
                                               {"phone_number", "+265 991 000 111"},
                                               {"is_verified", true}},
                                              {{"id", 8}, {"full_name", "Thoko Phiri"}, {"role", "customer"}},
                                              {{"id", 10}, {"role", "super_admin"}, {"is_verified", true}}})}});
    // Room 12 is also in the list above; room 15, with user 11, is not, and is reached only by its
    // route. Its peer has no name anywhere in this set-up.
    chat.addRoom(12, 1, 7);
    chat.addRoom(15, 1, 11);
  }

  // Runs the route twice on the same harness, light and then dark, and calls `act` in both passes.
  // An `act` must therefore also work on whatever the first pass left in the app and the back end.
  void shoot(const std::string& location, const std::string& name, const std::string& ready,
             const std::function<void(gtk_tests::Window&)>& act = {}) {
    for (const bool dark : {false, true})
      gtk_tests::shootRoute(app, testsupport::AppHarness::routeTable(), location,
                            {.name = name, .dark = dark, .ready = ready, .act = act});
  }

  // Every kind of bubble, on two days.
  void fillRoom() {
    // 86,400 seconds back is one day. Messages without a time of their own get this one, and only
    // message 8 is stamped with the present, which gives the room its second day.
    const auto yesterday = platform::DateTime::now().toUtc().addSeconds(-86'400);
    // Takes the message by value, so the defaults can be written into it. The room is always set
    // to 12, while time and type are filled in only where the caller left them out.
    auto add = [&](json m) {
      m["room_id"] = 12;
      if (!m.contains("created_at")) m["created_at"] = yesterday.toIso8601();
      if (!m.contains("message_type")) m["message_type"] = "text";
      messages.push_back(m);
    };
    add({{"id", 1}, {"sender_id", 7}, {"content", "Moni! Do you still have the point-of-lay pullets?"}});
    add({{"id", 2},
         {"sender_id", 1},
         {"content", "Yes, forty of them. They are vaccinated."},
         {"delivery_status", "seen"}});
    add({{"id", 3}, {"sender_id", 7}, {"content", ""}, {"message_type", "image"}, {"file_url", "/files/missing.png"}});
    add({{"id", 4},
         {"sender_id", 1},
         {"content", "March invoice"},
         {"message_type", "file"},
         {"file_url", "/files/inv.pdf"},
         {"delivery_status", "delivered"}});
    add({{"id", 5},
         {"sender_id", 7},
         {"content", "The coop"},
         {"message_type", "video"},
         {"file_url", "/files/v.mp4"}});
    add({{"id", 6}, {"sender_id", 7}, {"content", ""}, {"message_type", "voice_note"}, {"file_url", "/files/n.ogg"}});
    add({{"id", 7}, {"sender_id", 1}, {"content", ""}, {"is_deleted", true}});
    // One bubble that is forwarded, edited and a reply at once. The quoted text repeats message 2
    // word for word, and being the newest message its own text serves as the sign that the room
    // has loaded.
    add({{"id", 8},
         {"sender_id", 7},
         {"content", "Forty is perfect"},
         {"is_forwarded", true},
         {"is_edited", true},
         {"reply_to_message_id", 2},
         {"reply_to_sender_name", "Test User"},
         {"reply_to_content_snippet", "Yes, forty of them. They are vaccinated."},
         {"created_at", platform::DateTime::now().toUtc().toIso8601()}});
    // The messages are added oldest first, but the page is answered newest first, so ids 1 to 8 go
    // out as 8 to 1. Call fillRoom() before the room opens, and once per test, since a second call
    // would append the same ids again.
    json newestFirst = json::array();
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) newestFirst.push_back(*it);
    app.server.onJson("GET", "/api/v1/chat/rooms/12/messages", {{"items", newestFirst}, {"total", messages.size()}});
  }

  // The local database is what holds messages written offline, and one test changes its rows
  // directly. Members are built in the order written, so the real clock is in use before the back
  // end is made.
  testsupport::AppHarness app{"farmer", {.localDatabase = true, .syncOnlyWhenAsked = true}};
  // The window runs in real time; the server's message times are taken from it too.
  bool realClock = (app.useRealClock(), true);
  ChatBackend chat{app};
  // Filled only by fillRoom() for its fixed answer. It is separate from chat.messages(room), the
  // back end's own record that the sending tests count.
  std::vector<json> messages;
};

// The same list is reached in two ways: straight by its route, and through the home page, where
// the "Messages" tab must be clicked before any room shows.
TEST_F(ChatGtk, TheListAsRouteAndHomeTab) {
  shoot("/chat", "chat_list", "Chikondi Banda");
  shoot("/home", "chat_list_home_tab", "Home", [](gtk_tests::Window& w) {
    clickLast(w, "Messages");
    gtk_tests::waitForLabel(w, "Thoko Phiri");
  });
}

TEST_F(ChatGtk, TheNewConversationPage) {
  shoot("/chat/new", "chat_new_conversation", "Search for users to chat", [](gtk_tests::Window& w) {
    GtkWidget* entry = gtk_tests::findWidget(w.window(), [](GtkWidget* g) { return GTK_IS_ENTRY(g); });
    ASSERT_TRUE(entry);
    gtk_entry_set_text(GTK_ENTRY(entry), "Ch");
    // This label comes from the role of the third person in the search answer, the one without a
    // name, so its row must be on screen before the picture is taken.
    gtk_tests::waitForLabel(w, "Super_admin");
  });
}

// While a start runs: every row waits and the bar under the list says so.
TEST_F(ChatGtk, TheNewConversationPageWhileAStartRuns) {
  // Holding the answer back for 3 seconds keeps the start pending while the picture is taken. The
  // 503 then ends it as a failure, so no room is opened and the dark pass begins in the same
  // state.
  app.server.on("POST", "/api/v1/chat/rooms/:id", [](const testsupport::RecordedRequest&) {
    return testsupport::Reply::json({{"detail", "held"}}, 503).after(std::chrono::milliseconds(3000));
  });
  shoot("/chat/new", "chat_new_conversation_starting", "Search for users to chat", [](gtk_tests::Window& w) {
    GtkWidget* entry = gtk_tests::findWidget(w.window(), [](GtkWidget* g) { return GTK_IS_ENTRY(g); });
    ASSERT_TRUE(entry);
    gtk_entry_set_text(GTK_ENTRY(entry), "Ch");
    gtk_tests::waitForLabel(w, "Thoko Phiri");
    gtk_tests::Pointer mouse(w.window());
    mouse.press(gtk_tests::findLabel(w.window(), "Thoko Phiri"), 1);
    mouse.release();
    gtk_tests::waitForLabel(w, "Starting conversation\u2026");
  });
}

// The back end knows room 15 but has no messages for it. With no name for the peer, the greeting
// falls back to the user's id, 11.
TEST_F(ChatGtk, TheEmptyRoom) { shoot("/chat/15", "chat_room_empty", "Say hello to User 11!"); }

TEST_F(ChatGtk, TheRoomWithEveryKindOfBubble) {
  fillRoom();
  shoot("/chat/12", "chat_room_bubbles", "Forty is perfect", [](gtk_tests::Window& w) { restFor(w, 1500); });
}

TEST_F(ChatGtk, SomeoneTypingAndTheReplyBar) {
  fillRoom();
  ChatBackend* backend = &chat;
  auto* room = &app.container().notifier(enhancedChatProvider);
  shoot("/chat/12", "chat_room_typing_reply", "Forty is perfect", [backend, room](gtk_tests::Window& w) {
    // This page's socket (the last page's one is closed with it).
    for (int i = 0; i < 400 && !room->socketConnected(); ++i) w.settle();
    // The typing event below travels over the socket, so pushing it before the connection is up
    // would not show anything on the page.
    ASSERT_TRUE(room->socketConnected());
    for (int i = 0; i < 5; ++i) w.settle();
    backend->push(12, {{"type", "typing"}, {"user_id", 7}, {"is_typing", true}});
    gtk_tests::waitForLabel(w, "User 7 is typing");
    // Reply to the first message from its action sheet (a right click).
    openActionSheet(w, "Moni! Do you still have the point-of-lay pullets?");
    // The sheet slides in: press its row once it has come to rest.
    for (int i = 0; i < 30; ++i) w.settle();
    // Stops as soon as the reply bar shows or the row has gone, and the wait after the loop
    // decides whether it worked. The bar says "Unknown" because fillRoom() gives message 1 no
    // sender name.
    for (int attempt = 0; attempt < 5 && !gtk_tests::findLabel(w.window(), "Replying to Unknown"); ++attempt) {
      GtkWidget* reply = gtk_tests::findLabel(w.window(), "Reply");
      if (!reply) break;
      gtk_tests::Pointer mouse(w.window());
      mouse.press(reply, 1);
      mouse.release();
      for (int i = 0; i < 10; ++i) w.settle();
    }
    gtk_tests::waitForLabel(w, "Replying to Unknown");
  });
}

TEST_F(ChatGtk, TheActionSheet) {
  fillRoom();
  // Message 1 was sent by user 7, so the picture shows the sheet as it is for somebody else's
  // message.
  shoot("/chat/12", "chat_room_action_sheet", "Forty is perfect",
        [](gtk_tests::Window& w) { openActionSheet(w, "Moni! Do you still have the point-of-lay pullets?"); });
}

TEST_F(ChatGtk, QueuedAndFailedMessages) {
  // Two texts written offline; the server refused the second one's push.
  auto& room = app.container().notifier(enhancedChatProvider);
  // The link has to be down before the two sends, so that they stay in the local database instead
  // of reaching the server.
  app.network().current = platform::connectivity::LinkKind::none;
  // sendMessage() takes no room id, so the room must be loaded first to become the current one.
  engine::runUntilComplete(room.loadChatRoom(12));
  engine::runUntilComplete(room.sendMessage("Waiting for the network", std::nullopt));
  engine::runUntilComplete(room.sendMessage("Refused by the server", std::nullopt));
  // Sets the refusal by hand in the local database, picking the row by its text. The first message
  // keeps its queued state, so one picture shows both.
  app.sql("UPDATE messages SET sync_status = 'error' WHERE content = 'Refused by the server'");
  app.network().current = platform::connectivity::LinkKind::wifi;
  shoot("/chat/12", "chat_room_queued_failed", "Not sent");
}

// As a new user would: find Chikondi, start a room, write "Moni" and press
// Enter; the peer answers over the socket and types; a text written offline
// shows the clock and reaches the server once when the network is back.
TEST_F(ChatGtk, ANewUserFindsSomeoneAndTalks) {
  // Runs in a single pass, unlike the tests using shoot(): the counts below assume that room 12
  // starts out empty, and a second pass would find the messages of the first.
  ChatBackend* backend = &chat;
  testsupport::AppHarness* harness = &app;
  auto* room = &app.container().notifier(enhancedChatProvider);
  platform::Router router({.routes = testsupport::AppHarness::routeTable(), .initialLocation = "/chat/new"});
  gtk_tests::shootThemed(
      app, make<platform::RouterView>(router),
      {.name = "chat_first_conversation",
       .ready = "Search for users to chat",
       .act = [backend, harness, room](gtk_tests::Window& w) {
         GtkWidget* search = gtk_tests::findWidget(w.window(), [](GtkWidget* g) { return GTK_IS_ENTRY(g); });
         ASSERT_TRUE(search);
         gtk_entry_set_text(GTK_ENTRY(search), "Chik");
         gtk_tests::waitForLabel(w, "Chikondi Banda");
         {
           gtk_tests::Pointer mouse(w.window());
           mouse.press(gtk_tests::findLabel(w.window(), "Chikondi Banda"), 1);
           mouse.release();
         }
         // At most 400 turns of 5 ms, about two seconds. The peer's messages further down come
         // over this socket, so it must be up first.
         for (int i = 0; i < 400 && !room->socketConnected(); ++i) {
           w.settle();
           g_usleep(5'000);
         }
         ASSERT_TRUE(room->socketConnected());
         ASSERT_TRUE(room->state().currentRoom);
         // Room 12 is the one SetUp gave to users 1 and 7, so pressing Chikondi's row has to lead
         // there.
         ASSERT_EQ(room->state().currentRoom->id, 12);

         write(w, "Moni");
         gtk_tests::waitForLabel(w, "Moni");
         // The text on the page does not prove that the server has it, so the back end's own
         // record is awaited as well.
         for (int i = 0; i < 200 && backend->messages(12).empty(); ++i) {
           w.settle();
           g_usleep(5'000);
         }
         ASSERT_EQ(backend->messages(12).size(), 1u);
         EXPECT_EQ(backend->messages(12)[0]["content"], "Moni");

         // This also adds to the back end's record, which now holds two messages: "Moni" and this
         // answer.
         backend->incoming(12, 7, "Muli bwanji?");
         backend->push(12, {{"type", "typing"}, {"user_id", 7}, {"is_typing", true}});
         gtk_tests::waitForLabel(w, "Muli bwanji?");
         gtk_tests::waitForLabel(w, "User 7 is typing");

         // Only the link changes, and the page stays open, so the next text is written in a room
         // that was online a moment ago.
         harness->network().current = platform::connectivity::LinkKind::none;
         write(w, "Offline hello");
         gtk_tests::waitForLabel(w, "Offline hello");
         for (int i = 0; i < 200 && room->state().messages.size() < 3; ++i) w.settle();
         ASSERT_EQ(room->state().messages.size(), 3u);
         // A message the server has not yet numbered carries a negative local id; the positive id
         // awaited further down is the sign that it was sent.
         EXPECT_LT(room->state().messages[2].id, 0) << "queued, not sent";
         // Still "Moni" and the peer's answer: nothing written offline has reached the server.
         EXPECT_EQ(backend->messages(12).size(), 2u);
         gtk_tests::shootWindow(w, "chat_first_conversation_queued");

         harness->network().current = platform::connectivity::LinkKind::wifi;
         // Started without waiting for it, because the loop below must keep turning the window
         // while the sync runs. The link is restored first so that the sync can reach the server.
         detach(harness->container().read(offline::syncServiceProvider)->syncAll(offline::SyncScope::full));
         // Both halves matter: the third message must get a positive id while the list stays at
         // three, so the sent message takes the queued one's place instead of joining it.
         for (int i = 0; i < 600 && !(room->state().messages.size() == 3 && room->state().messages[2].id > 0); ++i) {
           w.settle();
           g_usleep(5'000);
         }
         ASSERT_GT(room->state().messages[2].id, 0);
         EXPECT_EQ(backend->messages(12).size(), 3u);
         // Counts the bubbles really on screen, since a correct state could still be drawn with
         // both the queued and the sent copy.
         EXPECT_EQ(gtk_tests::findWidgets(w.window(),
                                          [](GtkWidget* g) {
                                            return GTK_IS_LABEL(g) && gtk_widget_get_mapped(g) &&
                                                   std::string("Offline hello") == gtk_label_get_text(GTK_LABEL(g));
                                          })
                       .size(),
                   1u);
       }});
}

// Reply with a quote, edit, forward to a third user and delete, through the
// action sheet of a right click, as a user would.
TEST_F(ChatGtk, ReplyEditForwardAndDelete) {
  const json theirs = chat.incoming(12, 7, "Do you still have pullets?", true);
  // The order gives the ids used in the request paths below: the peer's question is 1, this text
  // is 2 and the reply written in the test becomes 3. Its sender is user 1, the one signed in, so
  // it can be edited.
  chat.incoming(12, 1, "Moni", true);
  // Room 13 is Thoko Phiri's in SetUp's list, matching the row pressed in the forward sheet.
  chat.forwardRoom = 13;
  ChatBackend* backend = &chat;
  testsupport::AppHarness* harness = &app;
  const std::int64_t quoted = theirs["id"];
  gtk_tests::shootRoute(
      app, testsupport::AppHarness::routeTable(), "/chat/12",
      {.name = "chat_room_after_actions",
       .ready = "Do you still have pullets?",
       .act = [backend, harness, quoted](gtk_tests::Window& w) {
         openActionSheet(w, "Do you still have pullets?");
         pressUntil(w, "Reply", [&] { return gtk_tests::findLabel(w.window(), "Replying to Unknown"); });
         write(w, "Forty, all vaccinated");
         // Two messages from the start plus the reply make three.
         settleUntil(w, [&] { return backend->messages(12).size() == 3; });
         ASSERT_EQ(backend->messages(12).size(), 3u);
         EXPECT_EQ(backend->messages(12)[2]["reply_to_message_id"], quoted);
         gtk_tests::waitForLabel(w, "Forty, all vaccinated");

         openActionSheet(w, "Moni");
         pressUntil(w, "Edit", [&] { return gtk_tests::findLabel(w.window(), "Edit message"); });
         // The composer is still on the page beneath the dialog, so the last field has to be
         // chosen, not the first.
         fillLastField(w, "Moni!");
         for (int i = 0; i < 3; ++i) w.settle();
         clickLast(w, "Save");
         gtk_tests::waitForLabel(w, "Moni!");
         // The sheet rows may be pressed several times, so each action also checks that exactly
         // one request went out.
         EXPECT_EQ(harness->requestsTo("PATCH", "/chat/messages/2"), 1u);

         // The bubble is looked up by its edited text, so this step depends on the edit having
         // worked.
         openActionSheet(w, "Moni!");
         pressUntil(w, "Forward", [&] { return gtk_tests::findLabel(w.window(), "Thoko Phiri"); });
         gtk_tests::waitForLabel(w, "Thoko Phiri");
         pressUntil(w, "Thoko Phiri", [&] { return gtk_tests::findLabel(w.window(), "Message forwarded"); });
         EXPECT_EQ(harness->requestsTo("POST", "/chat/messages/2/forward"), 1u);

         openActionSheet(w, "Forty, all vaccinated");
         pressUntil(w, "Delete", [&] {
           return gtk_tests::findLabel(w.window(),
                                       "This message will be deleted from the conversation on all devices.");
         });
         // The sheet's row and the dialog's button carry the same word; the dialog's comes last
         // and is the one that confirms.
         clickLast(w, "Delete");
         gtk_tests::waitForLabel(w, "This message was deleted");
         EXPECT_EQ(harness->requestsTo("DELETE", "/chat/messages/3"), 1u);
       }});
}

// A photo and a PDF sent from the attachment sheet, then opened: both from
// the server, through the URL launcher.
TEST_F(ChatGtk, APhotoAndAPdfAreSentAndOpened) {
  std::vector<std::string> picks;
  std::vector<std::string> opened;
  // Stands in for the system's file dialog: each call hands out the next path of `picks` as a list
  // of one, and null once none are left. The paths must therefore be in the order in which the
  // test attaches them.
  engine::Messenger::ScopedHandler chooser{"quorvel_hub/file_selector",
                                           [&picks](engine::MethodCall) -> engine::Task<json> {
                                             if (picks.empty()) co_return json();
                                             json next = json::array({picks.front()});
                                             picks.erase(picks.begin());
                                             co_return next;
                                           }};
  // Records the address instead of opening it, and answers true as if it had opened.
  engine::Messenger::ScopedHandler launcher{"quorvel_hub/url_launcher",
                                            [&opened](engine::MethodCall call) -> engine::Task<json> {
                                              opened.push_back(call.args.value("url", ""));
                                              co_return true;
                                            }};
  int uploads = 0;
  app.server.on("POST", "/api/v1/upload/chat", [&uploads](const testsupport::RecordedRequest&) {
    // The first upload is answered with the picture's path and every later one with the PDF's, so
    // the photo has to be uploaded before the document.
    return testsupport::Reply::json({{"url", ++uploads == 1 ? "/files/eggs.png" : "/files/march.pdf"}});
  });
  const std::string photo = gtk_tests::scratchPath("chat-eggs.png");
  const std::string pdf = gtk_tests::scratchPath("march.pdf");
  { std::ofstream(photo) << "not really a picture"; }
  { std::ofstream(pdf) << "%PDF-1.4"; }
  picks = {photo, pdf};
  ChatBackend* backend = &chat;
  const std::string server = app.server.baseUrl();
  gtk_tests::shootRoute(
      app, testsupport::AppHarness::routeTable(), "/chat/15",
      {.name = "chat_room_photo_pdf", .ready = "Say hello to User 11!", .act = [&](gtk_tests::Window& w) {
         auto attach = [&](const std::string& kind, const std::string& caption) {
           GtkWidget* button = byTooltip(w, "Attach");
           ASSERT_TRUE(button);
           gtk_button_clicked(GTK_BUTTON(button));
           for (int i = 0; i < 5; ++i) w.settle();
           gtk_tests::waitForLabel(w, kind);
           // The caption field appears only after the chooser has answered, so it shows that the
           // file was picked.
           pressUntil(w, kind, [&] { return gtk_tests::findLabel(w.window(), "Add a caption"); });
           fillLastField(w, caption);
           for (int i = 0; i < 3; ++i) w.settle();
           clickLast(w, "Send");
         };
         attach("Photo", "Today's eggs");
         // Waits for the photo to arrive before attaching the document; the upload answers and the
         // order of the messages checked below both depend on it.
         settleUntil(w, [&] { return backend->messages(15).size() == 1; });
         attach("Document", "March invoice");
         settleUntil(w, [&] { return backend->messages(15).size() == 2; });
         ASSERT_EQ(backend->messages(15).size(), 2u);
         EXPECT_EQ(backend->messages(15)[0]["message_type"], "image");
         EXPECT_EQ(backend->messages(15)[1]["message_type"], "file");
         gtk_tests::waitForLabel(w, "Today's eggs");
         restFor(w, 500);

         GtkWidget* picture = gtk_tests::findPushButton(w.window(), "Open picture");
         ASSERT_TRUE(picture);
         ASSERT_TRUE(gtk_tests::pressAccessibly(picture));
         GtkWidget* download = byTooltip(w, "Download");
         ASSERT_TRUE(download);
         gtk_button_clicked(GTK_BUTTON(download));
         settleUntil(w, [&] { return opened.size() == 2; });
         std::sort(opened.begin(), opened.end());  // the two open at once
         // The uploads were answered with bare paths, so this also checks that the server's base
         // address is put in front. The expected list is in sorted order, eggs before march.
         EXPECT_EQ(opened, (std::vector<std::string>{server + "/files/eggs.png", server + "/files/march.pdf"}));
       }});
}

TEST_F(ChatGtk, TheForwardSheet) {
  // A page with a single button, since the sheet needs a build context to open from. The button's
  // handler starts the sheet's task for message 1 and returns at once.
  Node opener = Builder([](BuildContext& c) {
    return Center(FilledButton({.onPressed = [&c] { detach(showForwardSheet(c, 1)); }, .label = "Open the sheet"}));
  });
  for (bool dark : {false, true})
    gtk_tests::shootThemed(
        app, opener,
        {.name = "chat_forward_sheet", .dark = dark, .ready = "Open the sheet", .act = [](gtk_tests::Window& w) {
           clickLast(w, "Open the sheet");
           gtk_tests::waitForLabel(w, "Thoko Phiri");
         }});
}

}  // namespace
}  // namespace hub::chat
