/*
 * Turns one analytics result and the viewer's role into a scrolling page of cards, chips and
 * links, each of which opens another route. The page state watches the viewer and the analytics
 * provider, hands the loading, error and data cases to adminAnalyticsView, and lets content lay
 * out the loaded model. Which cards exist comes from the dashboard figure tables; a figure carries
 * its label, icon, color, route and a pointer to the model member it counts, so the builders here
 * hold no metric names except totalRevenue. Nothing is cached in the state: a refresh invalidates
 * the provider and the new result arrives through the watch.
 */
#include "features/admin/presentation/pages/admin_dashboard_page.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "core/theme/quorvel_layout.h"
#include "engine/ui/ui.h"
#include "features/admin/domain/admin_money.h"
#include "features/admin/presentation/providers/admin_analytics_provider.h"
#include "features/admin/presentation/widgets/admin_analytics_view.h"
#include "features/admin/presentation/widgets/admin_dialogs.h"
#include "features/admin/presentation/widgets/admin_figures.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/nested_tab_header.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_icon_chip.h"
#include "shared/widgets/section_header.h"

namespace hub::admin {
namespace {

using namespace engine;

// Pushes the route on top of the dashboard, so going back returns here, and detaches the push
// because no caller waits for the page to close.
void open(BuildContext& context, const std::string& route) { detach(platform::Router::of(context).pushAny(route)); }

// The count decides three things together: the status text, its color and whether a badge is
// added. With 3 waiting the card reads "3 pending" in the figure's color and ends in a badge "3";
// with 0 it reads "All clear" in the muted color and has no badge.
Node pendingCard(BuildContext& context, const DashboardFigure& f, std::int64_t count) {
  const auto& th = theme::themeOf(context);
  TextStyle label = th.textTheme.titleSmall;
  label.fontWeight = 600;
  TextStyle status = th.textTheme.bodySmall;
  if (count > 0) {
    status.color = f.color;
    status.fontWeight = 600;
  } else {
    status.color = th.colorScheme.onSurfaceVariant;
  }
  std::vector<Node> row{
      make<widgets::QuorvelIconChip>(widgets::QuorvelIconChipProps{.icon = f.icon, .color = f.color}),
      Expanded(Column({.mainAxis = MainAxisAlignment::Center, .crossAxis = CrossAxisAlignment::Start, .spacing = 4},
                      {Text(f.label, {.style = label, .maxLines = 2, .overflow = TextOverflow::Ellipsis}),
                       Text(count > 0 ? std::to_string(count) + " pending" : "All clear",
                            {.style = status, .maxLines = 1, .overflow = TextOverflow::Ellipsis})}))};
  // The badge is appended last so that it lands at the right end, after the expanded label column
  // has taken the free width.
  if (count > 0) {
    TextStyle badge = th.textTheme.labelLarge;
    badge.fontWeight = 700;
    badge.color = f.color;
    row.push_back(Box({.padding = EdgeInsets::symmetric(10, 4),
                       .color = theme::AppTheme::accentTint(context, f.color),
                       .radius = BorderRadius::all(100)},
                      Text(std::to_string(count), {.style = badge})));
  }
  // The tap comes long after this function has returned, so the closure owns a copy of the route
  // instead of referring to f. The context is held by reference and has to outlive the card.
  const std::string route = f.route;
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{.child = Row({.spacing = 12}, std::move(row)),
                                                              .padding = EdgeInsets::all(12),
                                                              .onTap = [&context, route] { open(context, route); }});
}

// Shows a figure that is not a queue: the number stands alone in the figure's color, with no
// pending or clear wording, and zero is printed as "0".
Node statCard(BuildContext& context, const DashboardFigure& f, const AnalyticsModel& m) {
  const auto& th = theme::themeOf(context);
  TextStyle value = th.textTheme.headlineSmall;
  value.fontWeight = 700;
  value.color = f.color;
  // A money figure always shows totalRevenue and its count member is not read. For the others
  // f.count is a pointer to a member of AnalyticsModel, so a table entry without the money flag
  // must have it set: dereferencing a null one is undefined.
  const std::string text = f.isMoney ? formatAdminMoney(m.totalRevenue) : std::to_string(m.*f.count);
  const std::string route = f.route;
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Column(
          {.mainAxis = MainAxisAlignment::Center, .crossAxis = CrossAxisAlignment::Start, .spacing = 6},
          {make<widgets::QuorvelIconChip>(widgets::QuorvelIconChipProps{.icon = f.icon, .color = f.color}),
           Text(text, {.style = value, .maxLines = 1, .overflow = TextOverflow::Ellipsis}),
           Text(f.label, {.style = th.textTheme.bodyMedium, .maxLines = 1, .overflow = TextOverflow::Ellipsis})}),
      .padding = EdgeInsets::all(12),
      .onTap = [&context, route] { open(context, route); }});
}

// A tool is only a way in, so no model is passed and no number shown; the chevron takes the place
// of the badge.
Node toolCard(BuildContext& context, const DashboardFigure& f) {
  const auto& th = theme::themeOf(context);
  TextStyle label = th.textTheme.titleSmall;
  label.fontWeight = 600;
  const std::string route = f.route;
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Row({.spacing = 12},
                   {make<widgets::QuorvelIconChip>(widgets::QuorvelIconChipProps{.icon = f.icon, .color = f.color}),
                    Expanded(Text(f.label, {.style = label, .maxLines = 1, .overflow = TextOverflow::Ellipsis})),
                    Icon("chevron_right", {.size = 20, .color = th.colorScheme.onSurfaceVariant})}),
      .padding = EdgeInsets::all(12),
      .onTap = [&context, route] { open(context, route); }});
}

// The chip's avatar: its count in a small circle.
Node countAvatar(BuildContext& context, std::int64_t count) {
  const auto& scheme = theme::themeOf(context).colorScheme;
  TextStyle style = theme::themeOf(context).textTheme.labelSmall;
  style.color = scheme.onPrimary;
  style.fontWeight = 700;
  // The minimum of 22 each way keeps a short count from shrinking the circle, and the radius, far
  // above half the height, keeps the ends round when a longer count makes the box wider.
  return Box({.padding = EdgeInsets::symmetric(6, 2),
              .minWidth = 22,
              .minHeight = 22,
              .alignment = Alignment::center(),
              .color = scheme.primary,
              .radius = BorderRadius::all(100)},
             Text(std::to_string(count), {.style = style}));
}

// Builds the four groups first and then moves them into the layout. Pending cards and tools are
// filtered by role, while the stat cards and chips are the same for every role that gets here.
Node content(BuildContext& context, const AnalyticsModel& m, const std::string& role) {
  const double width = WindowMetrics::sizeOf(context).width;
  std::vector<Node> pending, stats, chips, tools;
  // The member pointer is resolved here and the plain number handed on, so each pending figure
  // needs a valid count pointer.
  for (const auto& f : forRole(dashboardPendingCards(), role)) pending.push_back(pendingCard(context, f, m.*f.count));
  for (const auto& f : dashboardStatCards()) stats.push_back(statCard(context, f, m));
  for (const auto& f : dashboardChips()) {
    const std::int64_t count = m.*f.count;
    // A chip with onlyAboveZero set disappears at 0, while one without it stays and shows "0" in
    // its avatar.
    if (f.onlyAboveZero && count <= 0) continue;
    const std::string route = f.route;
    chips.push_back(Chip({.label = f.label, .avatar = countAvatar(context, count), .onPressed = [&context, route] {
                            open(context, route);
                          }}));
  }
  for (const auto& f : forRole(dashboardToolCards(), role)) tools.push_back(toolCard(context, f));
  // Pending cards and tools share this column count, so their edges line up; the stat grid has its
  // own. Both are worked out from the window's width, not from the box below that stops growing at
  // 1200.
  const int cardColumns = dashboardCardColumns(width);
  return ScrollView(Padding(
      theme::QuorvelLayout::pageGutters(context),
      Center(Box({.maxWidth = 1200},
                 Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                        {Align(Alignment::centerRight(),
                               TextButton({.onPressed = [&context] { open(context, "/admin/monitor"); },
                                           .label = "Platform monitor — view all metrics",
                                           .icon = "monitor_heart"})),
                         make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Needs attention"}),
                         Grid({.crossAxisCount = cardColumns,
                               .childAspectRatio = 2,
                               .mainAxisSpacing = 12,
                               .crossAxisSpacing = 12},
                              std::move(pending)),
                         make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Platform overview"}),
                         Grid({.crossAxisCount = dashboardStatColumns(width),
                               .childAspectRatio = 1.4,
                               .mainAxisSpacing = 12,
                               .crossAxisSpacing = 12},
                              std::move(stats)),
                         make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Oversight snapshot"}),
                         Wrap({.spacing = 8, .runSpacing = 8}, std::move(chips)),
                         make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "All admin tools"}),
                         Grid({.crossAxisCount = cardColumns,
                               .childAspectRatio = 2.2,
                               .mainAxisSpacing = 12,
                               .crossAxisSpacing = 12},
                              std::move(tools)),
                         SizedBox(std::nullopt, 12)})))));
}

// Holds no fields of its own: everything drawn comes from the two watched providers and the
// widget's inHomeTab.
class AdminDashboardPageState final : public platform::ConsumerState<AdminDashboardPage> {
 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // Watched, not read, so a change of viewer rebuilds the page and filters the cards for the new
    // role.
    const ConsoleViewer viewer = ref.watch(consoleViewerProvider);
    const std::string role = viewer.role.value_or("");
    // The data builder captures context, viewer role and the rest of build's scope by reference,
    // so it may only be called before build returns. The retry closure captures just this and can
    // be kept for later.
    Node body = adminAnalyticsView(ref.watch(adminAnalyticsProvider),
                                   {.loadingMessage = "Loading analytics...", .onRetry = [this] { refresh(); }},
                                   [&](const AnalyticsModel& m) { return content(context, m, role); });
    // Replaces the dashboard instead of pushing over it, so the way back from the admin home does
    // not lead here again. It asks for this->context() because the plain name would mean build's
    // parameter, which the closure does not capture.
    auto goAdminHome = [this] { platform::Router::of(this->context()).replace("/admin/home"); };
    // Built once for both layouts and moved into the one that is returned; the early return below
    // keeps the second move from ever meeting an emptied node.
    Node refreshButton = IconButton({.onPressed = [this] { refresh(); }, .icon = "refresh", .tooltip = "Refresh"});
    // Inside the home tab the page returns a plain column without a Scaffold or app bar of its
    // own, and the body is expanded to fill what the tab header leaves.
    if (widget().inHomeTab) {
      return Column({.crossAxis = CrossAxisAlignment::Stretch},
                    {make<widgets::NestedTabHeader>(widgets::NestedTabHeaderProps{
                         .title = "Admin",
                         .actions = {std::move(refreshButton),
                                     IconButton({.onPressed = goAdminHome, .icon = "apps", .tooltip = "Admin Home"})}}),
                     Expanded(std::move(body))});
    }
    // Logout is given as an action that returns its task, whereas the other buttons use onPressed
    // and return nothing.
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Admin Dashboard",
              // Pushed over another page, the way back leads; "Admin Home" stays
              // among the actions.
              .leading = platform::Router::of(context).canPop()
                             ? widgets::appBarBackButton(context, "/admin/home")
                             : IconButton({.onPressed = goAdminHome, .icon = "apps", .tooltip = "Admin Home"}),
              .actions = {TextButton({.onPressed = goAdminHome, .label = "Admin Home", .icon = "apps"}),
                          IconButton({.onPressed = [this] { platform::Router::of(this->context()).replace("/home"); },
                                      .icon = "home",
                                      .tooltip = "Back to app"}),
                          std::move(refreshButton),
                          IconButton({.action = [this] { return runAdminLogout(*this, this->ref().container()); },
                                      .icon = "logout",
                                      .tooltip = "Logout"})}}),
         .body = std::move(body)});
  }

 private:
  // The one path for both the retry after an error and the refresh button. It fetches nothing
  // itself: build watches the provider, so that watch is what brings the new result to the screen.
  void refresh() { ref().invalidate(adminAnalyticsProvider); }
};

}  // namespace

// Has to stay below the state class, since make_unique needs the complete type and the class is
// visible in this file only.
std::unique_ptr<StateBase> AdminDashboardPage::createState() const {
  return std::make_unique<AdminDashboardPageState>();
}

}  // namespace hub::admin
