/*
 * Shows the farmer's clients with search, filter chips and paging. The query and the loaded
 * records live in the notifier of clientListProvider; the chips are drawn from that query, and
 * each change goes through filter, which hands a complete new query back. build watches both the
 * client list and the CRM tags, places the filters on top and lets listStateView fill the rest
 * with loading text, an error or the rows. Opening a client waits for its page to close and then
 * reloads the list.
 */
#include "features/booking/presentation/pages/clients_list_page.h"

#include "core/utils/text.h"
#include "features/booking/locations/booking_locations.h"
#include "features/booking/presentation/providers/client_list_provider.h"
#include "features/booking/presentation/widgets/client_tile.h"
#include "features/crm/data/crm_service.h"
#include "features/crm/presentation/widgets/crm_list_kit.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/commerce_nav_tile.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/list_state_view.h"

namespace hub::booking {
namespace {

using namespace engine;
using Shown = platform::ListState<ClientRecord>;

constexpr Color kContactsTeal = 0xFF00897B;
// Used both to set the filter and to decide whether its chip is selected, so the two cannot drift
// apart. The chip's label spells the number out separately and has to be changed with it.
constexpr std::int64_t kStaleDays = 30;

Node filterChip(std::string label, bool selected, std::function<void(bool)> onSelected) {
  return Chip({.variant = ChipVariant::Filter,
               .label = std::move(label),
               .selected = selected,
               .onSelected = std::move(onSelected)});
}

class ClientsListPageState final : public platform::ConsumerState<ClientsListPage> {
 public:
  void initState() override {
    // Nothing is done in the callback, since build redraws through its own watch. The subscription
    // is stored so that it lasts as long as this state.
    keepList_ = ref().listenManual(clientListProvider, [](const auto&, const auto&) {});
    list().open();
  }

 private:
  ClientList& list() { return ref().notifier(clientListProvider); }

  // A changed filter or search shows its first page.
  void filter(const std::function<void(ClientListQuery&)>& change) {
    // Works on a copy of the current query, so the other filters survive a change. With a search
    // for "ann" and the stale filter on, switching on "Follow-ups due" sends all three together.
    ClientListQuery query = list().query();
    // Runs before filter returns, which is why the callers' lambdas may capture their arguments by
    // reference.
    change(query);
    detach(list().setQuery(std::move(query)));
  }

  Task<void> refresh() {
    auto reloading = list().reload();
    co_await reloading;
  }

  void addClient() { detach(platform::Router::of(context()).pushAny("/booking/clients/new")); }

  // Back from a client, the pages loaded show what changed there.
  Task<void> openClient(std::int64_t id) {
    // The push is awaited so that the reload starts after the client page is done, not while it is
    // still opening.
    auto pushing = platform::Router::of(context()).pushAny(clientLocation(id));
    co_await pushing;
    auto reloading = list().reload();
    co_await reloading;
  }

  Node emptyList() {
    // The empty state sits in a list inside Refresh, so it has the same pull to refresh as the
    // rows.
    return Refresh(
        {.onRefresh = [this] { return refresh(); }},
        ListView({make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
            .icon = "people",
            .title = "No clients yet",
            .message = "Add clients to manage their bookings.",
            .action = FilledButton({.onPressed = [this] { addClient(); }, .label = "Add client", .icon = "add"})})}));
  }

  Node rows(const Shown& shown) {
    if (shown.empty()) return emptyList();
    // The builder gets its own hold on the items and the flag, because it may be called after this
    // method has returned.
    const auto items = shown.shared;
    const bool more = shown.hasMore;
    return Refresh({.onRefresh = [this] { return refresh(); }},
                   ListBuilder({.padding = EdgeInsets::ltrb(16, 8, 16, 88),
                                .itemCount = int(items->size()) + 1,
                                .itemBuilder = [this, items, more](BuildContext&, int i) -> Node {
                                  // One index past the clients is the footer: for 20 clients,
                                  // index 20 shows "Load more" or, when there are no more, a
                                  // spacer.
                                  if (std::size_t(i) < items->size()) {
                                    const ClientRecord& client = (*items)[std::size_t(i)];
                                    const auto id = client.id;
                                    Callback open;
                                    // The handler copies the id and not the client, so it does not
                                    // depend on the record staying in the list. A client without
                                    // an id gets a tile with no handler and no key.
                                    if (id) open = [this, id = *id] { detach(openClient(id)); };
                                    Node tile = ClientTile(client, std::move(open));
                                    return id ? std::move(tile).withKey(Key(*id)) : tile;
                                  }
                                  if (more)
                                    return Center(TextButton(
                                        {.action = [this] { return list().loadMore(); }, .label = "Load more"}));
                                  return SizedBox(0, 24);
                                }}));
  }

  std::vector<Node> filters(const ClientListQuery& query, Node tagRow) {
    std::vector<Node> column{
        Padding(
            EdgeInsets::ltrb(16, 8, 16, 4),
            make<widgets::CommerceNavTile>(widgets::CommerceNavTileProps{
                .title = "View in Sales CRM",
                .icon = "contacts",
                .onTap = [this] { detach(platform::Router::of(context()).pushAny("/crm/contacts?lifecycle=client")); },
                .subtitle = "Unified contacts — prospects and clients",
                .color = kContactsTeal})),
        Padding(EdgeInsets::ltrb(16, 4, 16, 4), crm::CrmSearchField({.controller = &searchField_,
                                                                     .hint = "Search by name, phone, email…",
                                                                     .onSubmitted =
                                                                         [this](const std::string& text) {
                                                                           filter([&](ClientListQuery& q) {
                                                                             // The search changes on submit, not on each typed
                                                                             // letter, and spaces around the text are dropped
                                                                             // before it enters the query.
                                                                             q.search = trim(text);
                                                                           });
                                                                         }})),
        Padding(EdgeInsets::symmetric(16, 2),
                crm::CrmFilterChipRow(
                    {filterChip("Follow-ups due", query.followUpsDue,
                                [this](bool on) { filter([&](ClientListQuery& q) { q.followUpsDue = on; }); }),
                     filterChip("Stale 30d", query.staleDays == kStaleDays, [this](bool on) {
                       filter([&](ClientListQuery& q) {
                         // Switching off removes the limit altogether instead of setting it to
                         // zero. An unset limit does not equal 30, so the chip then shows as not
                         // selected.
                         q.staleDays = on ? std::optional<std::int64_t>(kStaleDays) : std::nullopt;
                       });
                     })}))};
    // An empty node means there are no tags to offer, and the row is left out along with its
    // padding.
    if (tagRow) column.push_back(std::move(tagRow));
    return column;
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const Shown& shown = ref.watch(clientListProvider);
    const auto& tagsValue = ref.watch(crm::crmTagsProvider);
    // A failed tag request only leaves the tag row out.
    Node tagRow;
    // The order of the tests matters: the value is dereferenced only once it is known to exist.
    // While the tags are loading, or when the list of them is empty, tagRow stays an empty node.
    if (tagsValue.hasValue() && !tagsValue.hasError() && !tagsValue.value()->empty())
      tagRow = Padding(EdgeInsets::symmetric(16, 2),
                       crm::CrmFilterChipRow(crm::crmTagChips(
                           *tagsValue.value(), list().query().tag, true, [this](std::optional<std::string> name) {
                             // The name is optional, so a chip callback that passes none clears
                             // the tag filter.
                             filter([&](ClientListQuery& q) { q.tag = std::move(name); });
                           })));

    // Built outside listStateView, so the search field and chips stay in place and usable while
    // the list below is loading or has failed.
    std::vector<Node> column = filters(list().query(), std::move(tagRow));
    column.push_back(Expanded(
        widgets::listStateView(shown,
                               {.loadingMessage = "Loading clients…",
                                .onRetry = [this] { detach(list().reload()); },
                                .errorText = [](std::exception_ptr) { return std::string("Failed to load clients"); },
                                .errorIcon = "error_outline"},
                               [&](const Shown& s) { return rows(s); })));

    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Clients",
              .leading = widgets::appBarBackButton(context, "/booking"),
              .actions = {IconButton({.onPressed = [this] { addClient(); }, .icon = "add", .tooltip = "Add client"})}}),
         .body = Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(column)),
         .floatingButton =
             ExtendedFloatingButton({.onPressed = [this] { addClient(); }, .label = "Add client", .icon = "add"})});
  }

  platform::ProviderSubscription keepList_;
  TextEditingController searchField_;
};

}  // namespace

std::unique_ptr<StateBase> ClientsListPage::createState() const { return std::make_unique<ClientsListPageState>(); }

}  // namespace hub::booking
