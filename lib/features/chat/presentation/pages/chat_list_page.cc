/*
 * Shows the conversation list, either as a tab of the home screen or as a page of its own, and
 * keeps it current. Rows come from chatRoomsProvider, which build() watches. The state object asks
 * for a fresh load when the open room's newest message changes, when its route is shown again,
 * when the user refreshes or retries, and after a deletion. Opening a room or starting a
 * conversation pushes a route, while deletion and search first wait for the user's answer.
 */
#include "features/chat/presentation/pages/chat_list_page.h"

#include "core/session/auth_provider.h"
#include "features/chat/locations/chat_locations.h"
#include "features/chat/presentation/providers/chat_rooms_provider.h"
#include "features/chat/presentation/providers/enhanced_chat_provider.h"
#include "features/chat/presentation/sheets/chat_dialogs.h"
#include "features/chat/presentation/sheets/conversation_search_sheet.h"
#include "features/chat/presentation/widgets/chat_room_tile.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/list_state_view.h"
#include "shared/widgets/nested_tab_header.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::chat {
namespace {

using namespace engine;

// The open room's newest message changed: one came (sent or received), or
// it was edited or deleted; its row's preview and time are out of date.
bool newestMessageChanged(const ChatState& before, const ChatState& now) {
  // Without the same room on both sides the lists cannot be compared: switching rooms would look
  // like a new message.
  if (!before.currentRoom || !now.currentRoom || before.currentRoom->id != now.currentRoom->id) return false;
  if (before.isLoading || now.isLoading || now.messages.empty()) return false;  // a load is no news
  // Only the last message is compared, so older ones added in front and typing signals give false.
  // With 1, 2, 3 loaded, a new 4 or an edit of 3 counts; an edit of 2 does not.
  return before.messages.empty() || !(before.messages.back() == now.messages.back());
}

// Holds the page's subscriptions and route state; the rooms themselves live in the provider.
class ChatListPageState final : public platform::ConsumerState<ChatListPage> {
  // Its listener does nothing: the subscription is held for its own sake, from initState on, apart
  // from the watching in build().
  platform::ProviderSubscription keepRooms_;
  platform::ProviderSubscription hearRoom_;
  platform::Subscription watchRoute_;
  std::string ownLocation_;
  // Whether the page's own route was the current one at the last notice; a reload needs the change
  // from false to true.
  bool routeShown_ = true;

  void initState() override {
    keepRooms_ = ref().listenManual(chatRoomsProvider, [](const auto&, const auto&) {});
    hearRoom_ = ref().listenManual(enhancedChatProvider,
                                   whileAlive([this](const std::optional<ChatState>& before, const ChatState& now) {
                                     // `before` is empty when there is no earlier state to compare
                                     // with.
                                     if (before && newestMessageChanged(*before, now)) detach(rooms().reload());
                                   }));
    rooms().open();
  }

  // Whenever the page's route is the one shown again (back from a room, a
  // new conversation, anything pushed over it), the list loads again, its
  // rows and scroll kept meanwhile.
  void didChangeDependencies() override {
    // This method can run more than once; a second pass would take ownLocation_ anew, perhaps
    // while another route is showing.
    if (watchRoute_.active()) return;
    platform::Router& router = platform::Router::of(context());
    // Where the page is: "/chat", or the home screen's location for its tab.
    ownLocation_ = router.location();
    watchRoute_ = router.addListener(whileAlive([this, &router] {
      const bool shown = router.location() == ownLocation_;
      // Opening "/chat/7" from "/chat" sets routeShown_ to false; coming back finds it false and
      // reloads once, and further notices on "/chat" do nothing.
      if (shown && !routeShown_) reloadShown();
      routeShown_ = shown;
    }));
  }
  void dispose() override { watchRoute_.cancel(); }

  void reloadShown() {
    const ChatRooms& shown = ref().read(chatRoomsProvider);
    if (shown.page == 0 || shown.loading) return;  // not loaded yet, or a load runs
    detach(rooms().reload());
  }

  ChatRoomList& rooms() { return ref().notifier(chatRoomsProvider); }

  // Empty when nobody is signed in; the tiles and the search then get no user id.
  std::optional<std::int64_t> myUserId() {
    const AuthState& auth = ref().read(authProvider);
    if (!auth.user) return std::nullopt;
    return auth.user->id;
  }

  // The way back reloads the list (didChangeDependencies).
  void openRoom(std::int64_t roomId) { detach(platform::Router::of(context()).pushAny(roomLocation(roomId))); }
  void newConversation() { detach(platform::Router::of(context()).pushAny(kNewConversationLocation)); }

  Task<void> deleteRoom(std::int64_t roomId) {
    auto confirming = confirmDeletion(context(), kDeleteChatTitle, kDeleteChatText);
    if (!co_await confirming) co_return;
    auto deleting = ref().notifier(enhancedChatProvider).deleteChatRoom(roomId);
    const bool deleted = co_await deleting;
    // Only a successful deletion calls for a new list; the message below is shown in both cases.
    if (deleted) detach(rooms().load());
    showFloatingMessage(context(), {.text = deleted ? "Chat deleted" : "Failed to delete chat"});
  }

  Task<void> search() {
    // The search gets its own list of rows, as loaded at the moment it opens.
    std::vector<ChatRoomSummary> loaded = ref().read(chatRoomsProvider).rows();
    auto searching = showConversationSearch(context(), std::move(loaded), myUserId());
    const std::optional<std::int64_t> chosen = co_await searching;
    if (chosen) openRoom(*chosen);
  }

  Node emptyState() {
    return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
        .icon = "forum",
        .title = "No conversations yet",
        .message = "Start chatting with farmers or buyers.\nTap the button below to find someone.",
        .action = FilledButton(
            {.onPressed = [this] { newConversation(); }, .label = "Start a Conversation", .icon = "person_add"})});
  }

  Node list(BuildContext& context, const std::vector<ChatRoomSummary>& rooms) {
    if (rooms.empty()) return emptyState();
    const auto me = myUserId();
    std::vector<Node> rows;
    for (const auto& room : rooms) {
      // Placed before each row but the first, so three rooms get two dividers.
      if (!rows.empty()) rows.push_back(Divider({.indent = 72}));
      // Copied out because the callbacks outlive the loop's reference to `room`.
      const std::int64_t id = room.room.id;
      ChatRoomTileProps tile{.summary = room, .myUserId = me};
      // A row with id 0 gets neither callback, so it cannot open "/chat/0" or ask for its
      // deletion.
      if (id != 0) {
        tile.onOpen = [this, id] { openRoom(id); };
        tile.onDelete = [this, id] { return deleteRoom(id); };
      }
      rows.push_back(chatRoomTile(context, std::move(tile)));
    }
    // `this->` is needed because the parameter `rooms` hides the method of the same name.
    return Refresh({.onRefresh = [this] { return this->rooms().reload(); }}, ListView(std::move(rows)));
  }

  Node searchButton() {
    return IconButton({.onPressed = [this] { detach(search()); }, .icon = "search", .tooltip = "Search conversations"});
  }
  Node newButton() {
    return FloatingButton({.onPressed = [this] { newConversation(); }, .icon = "edit", .tooltip = "New conversation"});
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // watch(), unlike the read() used in the handlers, has the page rebuilt when the rooms change.
    const ChatRooms& shown = ref.watch(chatRoomsProvider);
    // A failed load is worded by the list's source (chatRoomSource).
    Node body = widgets::listStateView(shown,
                                       {.loadingMessage = "Loading conversations…",
                                        .onRetry = [this] { detach(rooms().reload()); },
                                        .errorText =
                                            [](std::exception_ptr e) {
                                              try {
                                                // Rethrowing is the way to reach the message inside
                                                // an exception_ptr; the catch-all below covers
                                                // thrown values not derived from std::exception.
                                                std::rethrow_exception(e);
                                              } catch (const std::exception& error) {
                                                return std::string(error.what());
                                              } catch (...) {
                                                return std::string("Failed to load conversations.");
                                              }
                                            }},
                                       [&](const ChatRooms& s) { return list(context, s.rows()); });
    body = make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{.child = std::move(body)});
    // As a tab the page brings no Scaffold of its own, so the header is an ordinary widget in the
    // column and the button is pinned 16 from the bottom right corner by the Stack.
    if (widget().homeTab) {
      return Stack({.fit = StackFit::Expand}, {Column({.crossAxis = CrossAxisAlignment::Stretch},
                                                      {make<widgets::NestedTabHeader>(widgets::NestedTabHeaderProps{
                                                           .title = "Messages", .actions = {searchButton()}}),
                                                       Expanded(std::move(body))}),
                                               Positioned({.right = 16, .bottom = 16}, newButton())});
    }
    return Scaffold({.appBar = AppBar({.titleText = "Messages",
                                       .leading = widgets::appBarBackButton(context, "/home"),
                                       .actions = {searchButton()}}),
                     .body = std::move(body),
                     .floatingButton = newButton()});
  }
};

}  // namespace

std::unique_ptr<StateBase> ChatListPage::createState() const { return std::make_unique<ChatListPageState>(); }

}  // namespace hub::chat
