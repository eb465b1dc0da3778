/*
 * Lets the user pick someone to forward a message to, from a searchable bottom sheet. Opening it
 * starts a search with an empty query, and typing starts further ones after a pause. No search is
 * awaited here: the results come back through the watched provider state, which rebuilds the sheet
 * as spinner, error, hint or list. A tap on a row pops the sheet with the user's id, which the
 * opening function returns.
 */
#include "features/chat/presentation/sheets/forward_sheet.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/clock.h"
#include "features/chat/presentation/providers/user_search_provider.h"
#include "features/chat/presentation/widgets/chat_avatar.h"
#include "platform/state/ui/consumer.h"

namespace hub::chat {

using namespace engine;

namespace {

inline constexpr std::chrono::milliseconds kForwardSearchDebounce{400};
// Must stay equal to the key the provider's factory compares with; under another key the notifier
// would start idle instead of loading.
inline constexpr const char* kForwardKey = "forward";

class ForwardSheet final : public StatefulComponent {
 public:
  // Passed on with each search, which removes this user from the answer; empty removes nobody.
  std::optional<std::int64_t> leaveOut;
  std::unique_ptr<StateBase> createState() const override;
};

class ForwardSheetState final : public platform::ConsumerState<ForwardSheet> {
  TextEditingController query_;
  Timer debounce_;

  void initState() override {
    // The text for an empty result depends on the query, so the sheet rebuilds on each change,
    // apart from the delayed search.
    query_.addListener(whileAlive([this] { setState(); }));
    load("");
  }
  // A timer still pending would otherwise outlast the sheet.
  void dispose() override { debounce_.cancel(); }

  // Starts a search at once, without the delay; the first load and "Retry" call it directly. It
  // asks for 50 users rather than the default 30, and passes withReach as false for the wording of
  // a failure.
  void load(std::string text) {
    detach(ref()
               .notifier(userSearchProvider(kForwardKey))
               .search({.query = std::move(text), .pageSize = 50, .leaveOut = widget().leaveOut, .withReach = false}));
  }
  void onChanged(const std::string& text) {
    // Each change restarts the wait: with "a" typed at 0 ms and "an" at 300 ms, the first timer is
    // cancelled and a single search, for "an", starts at 700 ms.
    debounce_.cancel();
    debounce_ = Clock::current().timer(kForwardSearchDebounce, whileAlive([this, text] { load(text); }));
  }

  // The order of the checks matters: the state keeps the former users while loading, so testing
  // loading first shows the spinner in place of an outdated list.
  Node body(BuildContext& context, const UserSearchState& found, ScrollController& scroll) {
    const auto& t = theme::themeOf(context);
    TextStyle muted = t.textTheme.bodyMedium;
    muted.color = t.colorScheme.onSurfaceVariant;
    if (found.loading) return Center(CircularProgress());
    // "Retry" searches for what the field holds when pressed, which may differ from the query that
    // failed.
    if (found.error)
      return Center(Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 12},
                           {Text(*found.error, {.align = TextAlign::Center}),
                            FilledButton({.onPressed = [this] { load(query_.text()); }, .label = "Retry"})}));
    // The field's present text, not the query that was answered, chooses between the hint and "No
    // users found".
    if (found.users.empty())
      return Center(
          Text(query_.text().empty() ? "Search for a user to forward to" : "No users found", {.style = muted}));
    std::vector<Node> rows;
    for (const auto& user : found.users) {
      const std::string name = user.fullName.value_or("User");
      TextStyle roleStyle = t.textTheme.bodySmall;
      roleStyle.color = t.colorScheme.onSurfaceVariant;
      // The tap closure outlives this loop, so it keeps a copy of the id and not the user.
      const std::int64_t id = user.id;
      rows.push_back(
          ListTile({.leading = chatAvatar(context, {.picture = user.profileImageUrl,
                                                    .name = name,
                                                    .radius = 20,
                                                    .tint = theme::AppTheme::accentTint(context, t.colorScheme.primary),
                                                    .letters = t.colorScheme.primary}),
                    .title = Text(name, {.maxLines = 1, .overflow = TextOverflow::Ellipsis}),
                    .subtitle = user.role.empty() ? Node() : Text(user.role, {.style = roleStyle}),
                    .onTap = [&context, id] { Navigator::of(context).pop(id); }}));
    }
    return ListView(std::move(rows), {}, &scroll);
  }

  Node build(BuildContext&, platform::WidgetRef& ref) override {
    // Watching makes each new search state rebuild the sheet. The builder below captures `found`
    // by copy, since it may run after this reference has gone out of date.
    const UserSearchState& found = ref.watch(userSearchProvider(kForwardKey));
    return DraggableSheet(
        {.initial = 0.6, .min = 0.3, .max = 0.95, .builder = [this, found](BuildContext& c, ScrollController& scroll) {
           TextStyle title = theme::themeOf(c).textTheme.titleMedium;
           title.fontWeight = 700;
           return Column({.crossAxis = CrossAxisAlignment::Stretch},
                         {Padding(EdgeInsets::ltrb(16, 4, 16, 8), Text("Forward to", {.style = title})),
                          Padding(EdgeInsets::ltrb(16, 0, 16, 8),
                                  TextField({.controller = &query_,
                                             .hint = "Search by name…",
                                             .prefixIcon = "search",
                                             .onChanged = [this](const std::string& text) { onChanged(text); },
                                             .autofocus = true,
                                             .semantics = {.label = "Search by name…"}})),
                          Divider(), Expanded(body(c, found, scroll))});
         }});
  }
};

std::unique_ptr<StateBase> ForwardSheet::createState() const { return std::make_unique<ForwardSheetState>(); }

}  // namespace

Task<std::optional<std::int64_t>> showForwardSheet(BuildContext& context, std::optional<std::int64_t> leaveOut) {
  ForwardSheet sheet;
  sheet.leaveOut = leaveOut;
  Node node(std::move(sheet));
  auto shown = showModalBottomSheet<std::int64_t>(
      context, [node](BuildContext&) { return node; }, SheetOptions{.scrollControlled = true});
  // No value means that the sheet was closed without choosing anyone.
  co_return co_await shown;
}

}  // namespace hub::chat
