/*
 * Filters a list of conversations in a bottom sheet while the user types. The rooms are handed
 * over when the sheet opens and stay as they were then; each change of the query rebuilds the
 * sheet, which runs the filter again over all of them. Tapping a row pops the sheet with that
 * room's id, and this becomes the result of the awaiting function.
 */
#include "features/chat/presentation/sheets/conversation_search_sheet.h"

#include "core/theme/app_theme_scope.h"
#include "features/chat/presentation/widgets/chat_room_tile.h"

namespace hub::chat {

using namespace engine;

namespace {

class ConversationSearch final : public StatefulComponent {
 public:
  std::vector<ChatRoomSummary> rooms;
  std::optional<std::int64_t> myUserId;
  std::unique_ptr<StateBase> createState() const override;
};

class ConversationSearchState final : public State<ConversationSearch> {
  TextEditingController query_;

  void initState() override {
    // The rows depend on the query text, so every change must trigger a rebuild; whileAlive ties
    // the listener to this state's life.
    query_.addListener(whileAlive([this] { setState(); }));
  }

  // Builds the matching rows anew at each call, in the order the rooms were given.
  Node results(BuildContext& context, ScrollController& scroll) {
    std::vector<Node> rows;
    for (const auto& room : widget().rooms) {
      if (!room.matches(query_.text(), widget().myUserId)) continue;
      // Placed before every match but the first, so three matches get two dividers and none trails
      // at the end.
      if (!rows.empty()) rows.push_back(Divider({.indent = 72}));
      // Copied out so that the tap closure keeps the id alone and no reference to the loop's room.
      const std::int64_t id = room.room.id;
      rows.push_back(chatRoomTile(context, {.summary = room, .myUserId = widget().myUserId, .onOpen = [&context, id] {
                                              Navigator::of(context).pop(id);
                                            }}));
    }
    // Reached both when nothing matches and when no rooms were given.
    if (rows.empty()) {
      TextStyle muted = theme::themeOf(context).textTheme.bodyMedium;
      muted.color = theme::themeOf(context).colorScheme.onSurfaceVariant;
      return Padding(EdgeInsets::all(24), Center(Text("No conversations match", {.style = muted})));
    }
    // The list takes the sheet's own scroll controller, so that dragging the sheet and scrolling
    // the list can work together.
    return ListView(std::move(rows), {}, &scroll);
  }

  Node build(BuildContext& context) override {
    return DraggableSheet(
        {.initial = 0.6, .min = 0.4, .max = 0.9, .builder = [this](BuildContext& c, ScrollController& scroll) {
           return Column(
               {.crossAxis = CrossAxisAlignment::Stretch},
               {Padding(EdgeInsets::ltrb(16, 8, 16, 8), TextField({.controller = &query_,
                                                                   .hint = "Search conversations…",
                                                                   .prefixIcon = "search",
                                                                   .action = KeyboardAction::Search,
                                                                   .autofocus = true,
                                                                   .semantics = {.label = "Search conversations…"}})),
                Expanded(results(c, scroll))});
         }});
  }
};

std::unique_ptr<StateBase> ConversationSearch::createState() const {
  return std::make_unique<ConversationSearchState>();
}

}  // namespace

Task<std::optional<std::int64_t>> showConversationSearch(BuildContext& context, std::vector<ChatRoomSummary> rooms,
                                                         std::optional<std::int64_t> myUserId) {
  ConversationSearch sheet;
  sheet.rooms = std::move(rooms);
  sheet.myUserId = myUserId;
  Node node(std::move(sheet));
  auto shown = showModalBottomSheet<std::int64_t>(
      context, [node](BuildContext&) { return node; }, SheetOptions{.scrollControlled = true});
  // Empty when the sheet is closed without a tap on a row.
  co_return co_await shown;
}

}  // namespace hub::chat
