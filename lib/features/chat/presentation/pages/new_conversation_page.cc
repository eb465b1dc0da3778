/*
 * Finds a user by name, email or phone and opens a conversation with them. Typing goes through
 * onChanged, which waits for a pause before search asks the user-search notifier; a change of role
 * searches at once. The results return as that notifier's state, which build watches and body
 * turns into a prompt, a spinner, an error or rows. Tapping a row runs start, which gets a room
 * from the chat service and puts it in this page's place.
 */
#include "features/chat/presentation/pages/new_conversation_page.h"

#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/clock.h"
#include "features/chat/data/chat_failure.h"
#include "features/chat/data/chat_service.h"
#include "features/chat/locations/chat_locations.h"
#include "features/chat/presentation/providers/user_search_provider.h"
#include "features/chat/presentation/widgets/chat_user_tile.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/empty_state_widget.h"

namespace hub::chat {
namespace {

using namespace engine;

// Counted from the last change: typing "an" and then "ann" within 400 ms leads to one search, for
// "ann".
inline constexpr std::chrono::milliseconds kSearchDebounce{400};
// Selects the search state this page uses. users() and build must pass the same key, or the page
// would draw a state that its own searches never change.
inline constexpr const char* kSearchKey = "new-conversation";
// One start at a time: every row waits while one runs, and the bar shows it.
inline constexpr const char* kStartKey = "chat/start-conversation";

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\n\r");
  // Blanks alone count as no query. Otherwise " ann " has its first letter at 1 and its last at 3,
  // so 3 - 1 + 1 = 3 characters are kept.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\n\r") - first + 1);
}

class NewConversationPageState final : public platform::ConsumerState<NewConversationPage> {
  TextEditingController query_;
  Timer debounce_;
  // "all" is known to this page only: search() sends no role for it and passes other values on as
  // they are.
  std::string role_ = "all";

  void initState() override {
    // Redraws at each change of the text, so the clear button and the prompt follow it without
    // waiting for a search.
    query_.addListener(whileAlive([this] { setState(); }));
  }
  void dispose() override { debounce_.cancel(); }

  UserSearchNotifier& users() { return ref().notifier(userSearchProvider(kSearchKey)); }

  void search(const std::string& text) {
    const std::string q = trimmed(text);
    if (q.empty()) return;
    detach(users().search(
        {.query = q, .pageSize = 30, .role = role_ == "all" ? std::nullopt : std::optional<std::string>(role_)}));
  }

  void onChanged(const std::string& text) {
    // Cancelled before the empty check, so that a search planned for the earlier text cannot bring
    // results back after the field was emptied.
    debounce_.cancel();
    if (trimmed(text).empty()) {
      users().clear();
      return;
    }
    // The timer reads the field when it fires instead of keeping the text from now.
    debounce_ = Clock::current().timer(kSearchDebounce, whileAlive([this] { search(query_.text()); }));
  }

  void clearSearch() {
    debounce_.cancel();
    query_.clear();
    users().clear();
  }

  void chooseRole(std::string role) {
    setState([&] { role_ = std::move(role); });
    // With a query present the new role applies at once, and the pending timer is dropped because
    // it would repeat the same search. Without one the role is just kept for the next search.
    if (!trimmed(query_.text()).empty()) {
      debounce_.cancel();
      search(query_.text());
    }
  }

  // Ends in one of three ways: a room id opens the room, an exception gives a message made from
  // it, and no id without an exception gives the fixed connection message.
  Task<void> start(std::int64_t userId) {
    auto service = ref().read(chatServiceProvider);
    std::optional<std::int64_t> roomId;
    std::exception_ptr failure;
    try {
      auto opening = service->openRoomWith(userId);
      roomId = co_await opening;
    } catch (const Cancelled&) {
      // A cancelled task is no failure to tell the user about, so it is passed on before the
      // general handler can keep it.
      throw;
    } catch (...) {
      failure = std::current_exception();
    }
    if (roomId) {
      // The room takes this page's place: Back from it returns to the list.
      platform::Router::of(context()).replace(roomLocation(*roomId));
      co_return;
    }
    const std::string text =
        failure ? startConversationError(failure) : std::string("Failed to start conversation. Check your connection.");
    const auto& scheme = theme::themeOf(context()).colorScheme;
    showFloatingMessage(context(), {.text = text, .background = scheme.error, .foreground = scheme.onError});
  }

  Node chip(const char* label, const char* role) {
    // role_ is a std::string, so this compares the text and not the pointers. The callback keeps
    // the bare pointer, so role must outlive the chip, as the string literals passed in build do.
    const bool selected = role_ == role;
    return Chip(
        {.variant = ChipVariant::Choice, .label = label, .selected = selected, .onSelected = [this, role](bool) {
           chooseRole(role);
         }});
  }

  Node body(BuildContext& context, const UserSearchState& found) {
    // The order matters: an emptied field shows the prompt whatever the last search left behind,
    // and a running search hides the earlier error or rows.
    if (trimmed(query_.text()).empty())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "search", .title = "Search for users to chat", .message = "Enter a name, email, or phone number"});
    if (found.loading) return Center(CircularProgress());
    const auto& scheme = theme::themeOf(context).colorScheme;
    if (found.error)
      return Center(
          Padding(EdgeInsets::all(24),
                  Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 12},
                         {Icon("error_outline", {.size = 40, .color = scheme.error}),
                          Text(*found.error, {.align = TextAlign::Center}),
                          FilledButton({.onPressed = [this] { search(query_.text()); }, .label = "Retry"})})));
    if (found.users.empty())
      return make<widgets::EmptyStateWidget>(
          widgets::EmptyStateWidgetProps{.icon = "people", .title = "No users found"});
    const AuthState& auth = ref().read(authProvider);
    const bool staff = auth.user && isStaffRole(auth.user->role);
    std::vector<Node> rows;
    for (const auto& user : found.users) {
      if (!rows.empty()) rows.push_back(Divider({.indent = 72}));
      // Copied because user refers into the search state, which may have been replaced by the time
      // the row is tapped.
      const std::int64_t id = user.id;
      rows.push_back(chatUserTile(
          context, user, staff, [this, id] { return start(id); }, kStartKey));
    }
    return ListView(std::move(rows));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const UserSearchState& found = ref.watch(userSearchProvider(kSearchKey));
    Node clear;
    // Tests the untrimmed text: a field holding only blanks can be cleared, although body() still
    // shows the prompt for it.
    if (!query_.text().empty())
      clear = IconButton({.onPressed = [this] { clearSearch(); }, .icon = "close", .tooltip = "Clear search"});
    std::vector<Node> column{
        Padding(EdgeInsets::ltrb(16, 12, 16, 8),
                TextField({.controller = &query_,
                           .hint = "Search by name, email, or phone…",
                           .prefixIcon = "search",
                           .suffix = std::move(clear),
                           .action = KeyboardAction::Search,
                           .onChanged = [this](const std::string& text) { onChanged(text); },
                           .autofocus = true,
                           .semantics = {.label = "Search by name, email, or phone…"}})),
        Padding(EdgeInsets::ltrb(16, 0, 16, 8),
                Wrap({.spacing = 8, .runSpacing = 8},
                     {chip("All", "all"), chip("Farmers", "farmer"), chip("Customers", "customer")})),
        Divider(), Expanded(body(context, found)), make<ActionKeyBuilder>(kStartKey, [](BuildContext& c, bool running) {
          // An empty node while no start is running, so the bar takes up space only during one.
          if (!running) return Node();
          return Box({.padding = EdgeInsets::all(12), .color = theme::themeOf(c).colorScheme.surfaceContainerHigh},
                     Row({.mainAxis = MainAxisAlignment::Center, .spacing = 12},
                         {CircularProgress(std::nullopt, 18), Text("Starting conversation…")}));
        })};
    return Scaffold({.appBar = AppBar({.titleText = "New Conversation",
                                       .leading = widgets::appBarBackButton(context, kChatLocation)}),
                     .body = Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(column))});
  }
};

}  // namespace

std::unique_ptr<StateBase> NewConversationPage::createState() const {
  return std::make_unique<NewConversationPageState>();
}

}  // namespace hub::chat
