/*
 * Shows farms as a searchable, filterable, paged list and carries out approval, rejection and
 * status changes on them. The screen keeps its own filters, and each load sends those filters
 * together with a page number to the shared list, whose state build watches and draws. Filter and
 * search changes start at page 1, whereas removing the status chip, refreshing and finishing an
 * action keep the page shown. The row button and the detail sheet lead to the same action methods,
 * which check permission, send, report success and then reload.
 */
#include "features/admin/presentation/pages/admin_farms_page.h"

#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "engine/ui/ui.h"
#include "features/admin/data/admin_farms_service.h"
#include "features/admin/domain/console_permissions.h"
#include "features/admin/presentation/providers/admin_analytics_provider.h"
#include "features/admin/presentation/providers/admin_market_lists.h"
#include "features/admin/presentation/widgets/admin_dialogs.h"
#include "features/admin/presentation/widgets/console_send.h"
#include "features/admin/presentation/widgets/console_status_controls.h"
#include "features/admin/presentation/widgets/farm_sheets.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/list_state_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::admin {
namespace {

using namespace engine;

// Two things are kept apart here: query_ is what the user has asked for, and the list provider
// holds what was last loaded. Changing query_ alone loads nothing; goTo has to follow.
class AdminFarmsPageState final : public platform::ConsumerState<AdminFarmsPage> {
 public:
  void initState() override {
    // Nothing is done in the callback, since build watches the list itself; the subscription is
    // taken before the first open and held by the state.
    keepList_ = ref().listenManual(adminFarmsListProvider, [](const auto&, const auto&) {});
    farms().open(query_);
    // Another user signing in resets the list: it loads again for them.
    keepSession_ = ref().listenManual(authProvider, [this](const auto&, const AuthState&) { farms().open(query_); });
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // The value is not used: the watch is there to rebuild the page when the session changes.
    ref.watch(authProvider);
    const auto& shown = ref.watch(adminFarmsListProvider);
    Node body =
        widgets::listStateView(shown,
                               {.loadingMessage = "Loading farms\u2026",
                                .onRetry = [this] { reload(); },
                                .errorText = [](std::exception_ptr) { return std::string("Failed to load farms"); }},
                               [&](const platform::ListState<AdminFarm>& s) { return list(context, s); });
    // The search field and status chip sit outside the state view, so they stay usable while the
    // list is loading or has failed.
    std::vector<Node> column{searchField()};
    if (query_.status)
      column.push_back(
          Padding(EdgeInsets::symmetric(12, 0),
                  Row({}, {Chip({.variant = ChipVariant::Input, .label = *query_.status, .onDeleted = [this] {
                                   removeStatus();
                                 }})})));
    column.push_back(Expanded(std::move(body)));
    // A missing total counts as 0, and the pager appears only when there is more than one page:
    // with 20 rows a page, 20 farms get none and 21 get one.
    const std::int64_t total = shown.total.value_or(0);
    if (total > kConsolePageSize) {
      const int page = std::max(1, shown.page);
      column.push_back(consolePagerRow(
          page, total, [this, page] { goTo(page - 1); }, [this, page] { goTo(page + 1); }));
    }
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Farm Monitoring",
              .leading = widgets::appBarBackButton(context, "/admin"),
              .actions =
                  {IconButton(
                       {.onPressed = [this] { router().go("/admin"); }, .icon = "home", .tooltip = "Admin Home"}),
                   IconButton(
                       {.onPressed = [this] { detach(filters()); }, .icon = "filter_list", .tooltip = "Filters"}),
                   IconButton({.onPressed = [this] { reload(); }, .icon = "refresh", .tooltip = "Refresh"})}}),
         .body = Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(column))});
  }

 private:
  AdminFarmsList& farms() { return ref().notifier(adminFarmsListProvider); }
  platform::Router& router() { return platform::Router::of(context()); }
  // Read, not watched, because it is called from event handlers; a page below 1 becomes 1.
  int shownPage() { return std::max(1, ref().read(adminFarmsListProvider).page); }
  // Loads `page` for the screen's filters as they are now.
  void goTo(int page) { detach(farms().setQuery(query_, std::max(1, page))); }
  // Sends the current filters again for the page now shown, which is also how a finished action
  // gets its new rows.
  void reload() { goTo(shownPage()); }
  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }

  Node searchField() {
    // Whether the clear button exists depends on the text in the field, so onChanged calls
    // setState with nothing to change, merely to rebuild this. Typing loads nothing; only
    // submitting or clearing does.
    Node clear = search_.text().empty() ? Node{}
                                        : IconButton({.onPressed =
                                                          [this] {
                                                            // The visible text and the search term are cleared
                                                            // together; if only one were, the field and the
                                                            // loaded list would disagree.
                                                            setState([this] {
                                                              search_.setText("");
                                                              query_.search.reset();
                                                            });
                                                            goTo(1);
                                                          },
                                                      .icon = "close",
                                                      .tooltip = "Clear search"});
    return Padding(EdgeInsets::all(12), TextField({.controller = &search_,
                                                   .hint = "Search farms\u2026",
                                                   .prefixIcon = "search",
                                                   .suffix = std::move(clear),
                                                   .action = KeyboardAction::Search,
                                                   .onChanged = [this](const std::string&) { setState(); },
                                                   .onSubmitted =
                                                       [this](const std::string& text) {
                                                         // Sent as typed: blanks are a search too.
                                                         query_.search =
                                                             text.empty() ? std::nullopt : std::optional(text);
                                                         // Back to page 1 because the new result may have
                                                         // fewer pages than the one shown.
                                                         goTo(1);
                                                       }}));
  }

  void removeStatus() {
    setState([this] { query_.status.reset(); });
    reload();  // the page number stays
  }

  // The sheet hands over the chosen status through the callback and says with its result whether
  // it was applied; only then is the list loaded, from page 1.
  Task<void> filters() {
    auto asking = showFilterSheet(context(), query_.status, [this, life = lifeToken()](auto status) {
      // The sheet could call back after this page is gone. The life token, taken while the state
      // exists, is checked first so that setState never runs on a destroyed state.
      if (life.alive()) setState([&] { query_.status = std::move(status); });
    });
    const bool applied = co_await asking;
    if (applied) goTo(1);
  }

  Node list(BuildContext& context, const platform::ListState<AdminFarm>& s) {
    if (s.empty())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "agriculture", .title = "No farms found", .message = "No farms match the current filters"});
    std::vector<Node> rows;
    for (const AdminFarm& farm : s.rows()) rows.push_back(row(context, farm));
    // Returns the load's task instead of detaching it as reload does, so the Refresh widget has
    // something to wait for.
    return Refresh({.onRefresh = [this] { return farms().setQuery(query_, shownPage()); }}, cardList(std::move(rows)));
  }

  Node row(BuildContext& context, const AdminFarm& farm) {
    const auto& th = theme::themeOf(context);
    TextStyle muted = th.textTheme.bodySmall;
    muted.color = th.colorScheme.onSurfaceVariant;
    TextStyle name = th.textTheme.titleMedium;
    name.fontWeight = 600;
    // The display text drives the chip, the tile and their colors, while the choice of button
    // below compares the raw status.
    const std::string status = farm.statusText();
    Node trailing;
    // A pending farm gets "Approve" and any other status the eye icon that opens the farm. Without
    // an id neither can work, so the row has no button, though tapping the card still opens the
    // sheet.
    if (farm.id) {
      const std::int64_t id = *farm.id;
      trailing =
          farm.status == "pending"
              ? TonalButton({.action = [this, id] { return approve(id); },
                             .label = "Approve",
                             .actionKey = consoleActionKey(ConsoleAction::ApproveFarm, id)})
              : IconButton(
                    {.onPressed = [this, id] { openFarm(id); }, .icon = "visibility", .tooltip = "View Details"});
    }
    std::vector<Node> line{statusChip(context, status, farmStatusColor(status))};
    // An unknown farmer is left out, whereas a missing location is shown as "N/A".
    if (farm.farmerId) line.push_back(Text("Farmer #" + *farm.farmerId, {.style = muted}));
    std::vector<Node> parts{
        farmStatusTile(context, status, 44),
        Expanded(Column(
            {.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 4},
            {Text(farm.nameText(), {.style = name, .maxLines = 1, .overflow = TextOverflow::Ellipsis}),
             Row({.spacing = 4}, {Icon("location_on", {.size = 14, .color = th.colorScheme.onSurfaceVariant}),
                                  Expanded(Text(farm.location.value_or("N/A"),
                                                {.style = muted, .maxLines = 1, .overflow = TextOverflow::Ellipsis}))}),
             Row({.spacing = 8}, std::move(line))}))};
    // Only a button that exists is added, so no empty node takes part in the row's spacing.
    if (trailing) parts.push_back(std::move(trailing));
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{.child = Row({.spacing = 12}, std::move(parts)),
                                                                .padding = EdgeInsets::all(12),
                                                                .onTap = [this, farm] { detach(showSheet(farm)); }});
  }

  // The farm is taken by value because a coroutine keeps its parameters in its own frame; a
  // reference to a row could be left dangling by a reload while the sheet is open.
  Task<void> showSheet(AdminFarm farm) {
    FarmSheetActions actions;
    // Without an id the actions stay unset and the sheet opens with none of them. The id is copied
    // first, as farm itself is moved into the sheet below.
    if (farm.id) {
      const std::int64_t id = *farm.id;
      actions.approve = [this, id] { return approve(id); };
      actions.reject = [this, id] { return reject(id); };
      actions.setStatus = [this, id](std::string status) { return setStatus(id, std::move(status)); };
      actions.openFarm = [this, id] { openFarm(id); };
    }
    auto showing = showFarmDetailSheet(context(), std::move(farm), std::move(actions));
    co_await showing;
  }

  void openFarm(std::int64_t id) { detach(router().pushAny(farm_detail::farmLocation(id))); }

  // Reads the viewer at the moment of the action, so the answer fits whoever is signed in then,
  // not when the row was built.
  bool allowed(ConsoleAction action) { return ConsolePermissions::allows(action, ref().read(consoleViewerProvider)); }

  Task<void> approve(std::int64_t id) {
    if (!allowed(ConsoleAction::ApproveFarm)) co_return;
    auto sending = sendReported(*this, ref().read(adminFarmsServiceProvider)->approveFarm(id));
    // A false result ends the action with no success message and no reload, and the list stays as
    // it was.
    if (!co_await sending) co_return;
    message("Farm approved successfully");
    reload();
  }

  // The right is checked after the dialog, not before, so a change of viewer while the reason is
  // being typed still counts. No reason at all means cancelled and nothing is sent.
  Task<void> reject(std::int64_t id) {
    auto asking = showAdminRejectReasonDialog(context(), "Reject farm");
    const std::optional<std::string> reason = co_await asking;
    if (!reason || !allowed(ConsoleAction::RejectFarm)) co_return;
    auto sending = sendReported(*this, ref().read(adminFarmsServiceProvider)->rejectFarm(id, *reason));
    if (!co_await sending) co_return;
    message("Farm rejected");
    reload();
  }

  // The status is owned by this coroutine and passed on without a move, because the message after
  // the await still needs it.
  Task<void> setStatus(std::int64_t id, std::string status) {
    if (!allowed(ConsoleAction::SetFarmStatus)) co_return;
    auto sending = sendReported(*this, ref().read(adminFarmsServiceProvider)->updateFarmStatus(id, status));
    if (!co_await sending) co_return;
    message("Farm status updated to " + upperCaseStatus(status));
    // The reload uses the active filters, so a farm whose new status no longer matches them can
    // drop out of the list.
    reload();
  }

  // Starts with no filters chosen. It outlives a change of user, so the next session's list opens
  // with the filters still on screen.
  AdminFarmQuery query_;
  // The text field holds a pointer to this controller. Its text may differ from query_.search
  // until the user submits.
  TextEditingController search_;
  // Held for the state's lifetime; the session callback uses this, and so must end with it.
  platform::ProviderSubscription keepList_, keepSession_;
};

}  // namespace

std::unique_ptr<StateBase> AdminFarmsPage::createState() const { return std::make_unique<AdminFarmsPageState>(); }

}  // namespace hub::admin
