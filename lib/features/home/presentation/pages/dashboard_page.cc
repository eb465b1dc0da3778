/*
 * Builds the dashboard from the signed-in user's role and draws it as one scrolling column. The
 * free functions turn a link, a stat or the user's name and role into nodes, while the page state
 * watches the providers and decides which of them to draw. Tiles and quick actions both end in
 * open, which acts on the kind of link. The state has no fields of its own, so what the page shows
 * comes from the session, team and summary providers and from the widgets it embeds.
 */
#include "features/home/presentation/pages/dashboard_page.h"

#include "core/session/auth_provider.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "core/theme/quorvel_layout.h"
#include "core/theme/quorvel_tokens.h"
#include "features/engagement/presentation/providers/today_providers.h"
#include "features/engagement/presentation/providers/user_summary_provider.h"
#include "features/engagement/presentation/widgets/today_panel.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/farmer_team/presentation/providers/farmer_team_provider.h"
#include "features/farmer_team/presentation/widgets/employer_context_banner.h"
#include "features/farms/presentation/widgets/farm_navigation.h"
#include "features/home/presentation/providers/recent_activity_provider.h"
#include "features/home/presentation/widgets/dashboard_links.h"
#include "features/home/presentation/widgets/recent_activity_section.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_icon_chip.h"
#include "shared/widgets/section_header.h"

namespace hub::home {
namespace {

using namespace engine;

// Any role not listed, "customer" and the empty text included, gets the person icon.
std::string roleIcon(const std::string& role) {
  if (role == "admin") return "admin_panel_settings";
  if (role == "farmer") return "agriculture";
  if (role == "farm_employee") return "badge";
  return "person";
}

Node welcomeHeader(BuildContext& context, const std::string& name, const std::string& role) {
  const auto& theme = theme::themeOf(context);
  BoxProps box;
  box.padding = EdgeInsets::all(24);
  // The dark header builds its gradient here, from the top left corner to the bottom right; the
  // light one takes a finished gradient from the theme extras.
  if (theme.isDark()) {
    box.gradient = Gradient{.colors = theme::AppTheme::welcomeHeaderGradient(theme.brightness),
                            .begin = Alignment::topLeft(),
                            .end = Alignment::bottomRight()};
  } else {
    box.gradient = theme::quorvelExtras(context).heroGradient;
  }
  // One role colour drives the whole pill: a tint of it fills the background, and the colour
  // itself draws the icon and the label.
  const Color roleColor = theme::QuorvelTokens::roleColor(role);
  BoxProps pill;
  pill.padding = EdgeInsets::symmetric(12, 6);
  pill.color = theme::AppTheme::accentTint(theme, roleColor);
  pill.radius = BorderRadius::all(24);
  Node rolePill = Box(pill, Row({.size = MainAxisSize::Min, .spacing = 6},
                                {Icon(roleIcon(role), {.size = 14, .color = roleColor}),
                                 Text(farmer_team::roleDisplayLabel(role),
                                      {.style = {.fontSize = 12, .fontWeight = 600, .color = roleColor}})}));
  return Box(box,
             Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 6},
                    {Text("Welcome back,", {.style = theme.textTheme.labelLarge.merged(
                                                {.fontWeight = 600, .color = theme.colorScheme.onSurfaceVariant})}),
                     Text(name, {.style = theme.textTheme.headlineSmall.merged({.fontWeight = 800})}), rolePill}));
}

// The tile's content shrinks with the space the grid gives it.
Node navTile(BuildContext& context, const DashboardLink& link, Size cell, Callback onTap) {
  const auto& theme = theme::themeOf(context);
  // These are the sizes for the smallest cells; the tests below replace them when the cell has
  // room.
  double icon = 20, inset = 6, gap = 4, label = 11;
  // The largest step needs height and width together. A cell 90 wide and 120 high fails on width
  // and falls to the middle step, with icon 24, inset 8 and gap 8, while the label stays at 11. A
  // cell 80 high keeps the smallest sizes.
  if (cell.height >= 112 && cell.width >= 100) {
    // The label follows the theme here, with 12 for a theme that sets no font size.
    icon = 28, inset = 12, gap = 12, label = theme.textTheme.labelMedium.fontSize.value_or(12);
  } else if (cell.height >= 96) {
    icon = 24, inset = 8, gap = 8;
  }
  BoxProps card;
  if (theme.isDark()) {
    card.color = theme.cardColor;
    card.border = BorderSide{.color = theme.divider, .width = 1};
    card.radius = BorderRadius::all(16);
  } else {
    card = theme::AppTheme::lightCardDecoration(theme, false, std::nullopt, BorderRadius::all(16)).toBoxProps();
  }
  // Padding and alignment are set after the branch because the light variant assigns the whole
  // BoxProps and would overwrite them.
  card.padding = EdgeInsets::all(8);
  card.alignment = Alignment::center();
  Node content = Column({.mainAxis = MainAxisAlignment::Center, .spacing = gap},
                        {make<widgets::QuorvelIconChip>(widgets::QuorvelIconChipProps{
                             .icon = link.icon, .color = link.color, .size = icon, .padding = inset}),
                         Text(link.label, {.style = {.fontSize = label, .fontWeight = 600, .height = 1.15},
                                           .align = TextAlign::Center,
                                           .maxLines = 2,
                                           .overflow = TextOverflow::Ellipsis})});
  return Gesture({.onTap = std::move(onTap), .cursor = MouseCursor::Pointer}, Box(card, std::move(content)));
}

Node quickActionChip(BuildContext& context, const DashboardLink& link, Callback onTap) {
  const Color primary = theme::themeOf(context).colorScheme.primary;
  BoxProps pill;
  pill.padding = EdgeInsets::symmetric(14, 8);
  pill.color = Color(primary).withAlpha(15);
  pill.border = BorderSide{.color = Color(primary).withAlpha(40), .width = 1};
  pill.radius = BorderRadius::all(24);
  // The gesture carries the label and the button role, so assistive technology announces the chip
  // as one button.
  return Gesture({.onTap = std::move(onTap),
                  .cursor = MouseCursor::Pointer,
                  .semantics = {.label = link.label, .role = SemanticRole::Button}},
                 Box(pill, Row({.size = MainAxisSize::Min, .spacing = 6},
                               {Icon(link.icon, {.size = 17, .color = primary}),
                                Text(link.label, {.style = {.fontSize = 13, .fontWeight = 600, .color = primary}})})));
}

Node statChip(BuildContext& context, const DashboardStat& stat) {
  const auto& theme = theme::themeOf(context);
  // The card pads its content by 12 on the left and on the right, so the content is 156 - 24 = 132
  // wide and the chip comes to 156. The fixed width also gives Expanded a bounded row to fill
  // inside a horizontal scroll view, where the width would otherwise have no limit.
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = SizedBox(
          156 - 24, std::nullopt,
          Row({.spacing = 10},
              {make<widgets::QuorvelIconChip>(
                   widgets::QuorvelIconChipProps{.icon = stat.icon, .color = stat.color, .size = 20, .padding = 8}),
               Expanded(Column({.mainAxis = MainAxisAlignment::Center, .crossAxis = CrossAxisAlignment::Start},
                               {Text(stat.value, {.style = theme.textTheme.headlineSmall.merged({.fontWeight = 800})}),
                                Text(stat.label, {.style = theme.textTheme.labelSmall,
                                                  .maxLines = 1,
                                                  .overflow = TextOverflow::Ellipsis})}))})),
      .padding = EdgeInsets::all(12)});
}

class DashboardPageState final : public platform::ConsumerState<DashboardPage> {
  // The two loads run one after the other, and the pull lasts until both are done. An exception
  // from the first would skip everything after it. The today providers are only marked stale, for
  // both roles whatever the user's own, so the pull does not wait for their new data.
  Task<void> refresh() {
    co_await ref().notifier(recentActivityProvider).load();
    co_await ref().notifier(engagement::userSummaryProvider).refresh();
    ref().invalidate(engagement::farmerTodayProvider);
    ref().invalidate(engagement::customerTodayProvider);
  }

  // Tiles and quick actions share this one handler. employerName matters only to NoAccess, which
  // names it in the message.
  void open(const DashboardLink& link, const std::optional<std::string>& employerName) {
    auto& router = platform::Router::of(context());
    switch (link.kind) {
      // Push adds the page above the dashboard and Replace puts it in its place; the pushed page's
      // result is not used, so the task is detached.
      case DashboardLink::Kind::Push: detach(router.pushAny(link.path)); break;
      case DashboardLink::Kind::Replace: router.replace(link.path); break;
      case DashboardLink::Kind::FarmScoped: {
        // The suffix is copied because the callback may run after this method has returned, when
        // the link reference could be gone. For farm 7 it returns farmLocation(7) followed by the
        // suffix.
        std::string suffix = link.path;
        detach(farms::openFarmScopedRoute(
            *this, ref(), [suffix](std::int64_t farmId) { return farm_detail::farmLocation(farmId) + suffix; }));
        break;
      }
      case DashboardLink::Kind::NoAccess:
        showFloatingMessage(context(), FloatingMessage{.text = noAccessMessage(employerName)});
        break;
    }
  }

  Node navGrid(BuildContext& context, platform::WidgetRef& ref, const std::string& role) {
    std::vector<std::string> permissions;
    std::optional<std::string> employerName;
    // Only an employee's tiles depend on the team, so other roles never watch it. Until the team
    // has a value, the permissions are empty and the tiles are computed from that; the watch
    // rebuilds the grid once it arrives.
    if (role == "farm_employee") {
      const auto& team = ref.watch(farmer_team::teamContextProvider);
      if (team.value()) {
        permissions = team.value()->permissions;
        employerName = team.value()->ownerName;
      }
    }
    auto links = dashboardNavItems(role, permissions);
    // The column count and the ratio follow the window width, while the cell size below follows
    // the width the grid is really given, which the page gutters make smaller.
    const double windowWidth = WindowMetrics::sizeOf(context).width;
    const int columns = dashboardGridColumns(windowWidth);
    const double ratio = dashboardTileAspectRatio(windowWidth);
    // The builder runs during layout, after navGrid has returned, so it captures its locals by
    // value.
    return LayoutBuilder([this, links, columns, ratio, employerName](BuildContext& ctx, BoxConstraints constraints) {
      // An unbounded width would give infinite cells; zero selects the smallest tile sizes
      // instead.
      const double width = std::isfinite(constraints.maxWidth) ? constraints.maxWidth : 0;
      // There is one gap fewer than there are columns, and the 12 must equal the grid's spacing
      // below or navTile sizes its content for the wrong cell. With a width of 360 and 3 columns,
      // the cells are (360 - 24) / 3 = 112 wide; at a ratio of 1 they are 112 high as well, just
      // enough for the largest content.
      const double cellWidth = columns > 0 ? (width - 12.0 * (columns - 1)) / columns : width;
      const Size cell{cellWidth, cellWidth / ratio};
      std::vector<Node> tiles;
      // Each tap handler keeps its own copy of the link and the employer name, because the loop
      // variable and the builder's captures may not last until the tap.
      for (const auto& link : links)
        tiles.push_back(navTile(ctx, link, cell, [this, link, employerName] { open(link, employerName); }));
      return Grid({.crossAxisCount = columns,
                   .childAspectRatio = ratio,
                   .mainAxisSpacing = 12,
                   .crossAxisSpacing = 12,
                   .children = std::move(tiles)});
    });
  }

  Node statsRow(BuildContext& context, platform::WidgetRef& ref, const std::string& role) {
    const auto& summary = ref.watch(engagement::userSummaryProvider);
    // The spinner takes the same height of 90 as the finished row, so the sections below do not
    // jump when the counters arrive.
    if (summary.isLoading()) return SizedBox(std::nullopt, 90, Center(CircularProgress()));
    // The value is nested: the outer level is empty when nothing has loaded, the inner one when
    // the load brought no summary. Both must be checked before the double dereference below. In
    // either case, as after an error, the row shrinks to nothing and the rest of the dashboard
    // stays usable.
    if (summary.hasError() || !summary.value() || !*summary.value()) return SizedBox(0, 0);
    std::vector<Node> chips;
    for (const auto& stat : dashboardStats(role, **summary.value())) chips.push_back(statChip(context, stat));
    return SizedBox(
        std::nullopt, 90,
        ScrollView({.axes = ScrollAxes::Horizontal, .showScrollbar = false}, Row({.spacing = 12}, std::move(chips))));
  }

  Node quickActions(BuildContext& context, const std::string& role) {
    std::vector<Node> chips;
    // The handler owns a copy of the link and passes no employer name, since the team is not read
    // for quick actions.
    for (const auto& link : dashboardQuickActions(role))
      chips.push_back(quickActionChip(context, link, [this, link] { open(link, std::nullopt); }));
    return Wrap({.spacing = 12, .runSpacing = 12}, std::move(chips));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& auth = ref.watch(authProvider);
    // Without a signed-in user the page still builds, with the name "User" and the role
    // "customer".
    const std::string name = auth.user ? auth.user->fullName : "User";
    const std::string role = auth.user ? auth.user->role : "customer";
    std::vector<Node> inner;
    // The banner comes first, above the today panel, and for employees only. The order of the
    // calls from here on is the order on screen.
    if (role == "farm_employee") inner.push_back(make<farmer_team::EmployerContextBanner>(false));
    // A user without a role is a customer here.
    inner.push_back(make<engagement::TodayPanel>(role.empty() ? "customer" : role));
    inner.push_back(navGrid(context, ref, role));
    inner.push_back(statsRow(context, ref, role));
    inner.push_back(
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Quick Actions", .icon = "bolt"}));
    inner.push_back(quickActions(context, role));
    inner.push_back(
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Recent Activity", .icon = "history"}));
    inner.push_back(make<RecentActivitySection>());
    // The header stays outside the padded column, so its gradient reaches the page edges while the
    // sections below keep the gutters.
    Node column =
        Column({.crossAxis = CrossAxisAlignment::Stretch},
               {welcomeHeader(context, name, role),
                Padding(theme::QuorvelLayout::pageGutters(context),
                        Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 16}, std::move(inner)))});
    // Refresh wraps the scroll view and gets the task of refresh, so a pull anywhere on the page
    // runs the whole sequence.
    return Refresh({.onRefresh = [this] { return refresh(); }}, ScrollView(std::move(column)));
  }
};

}  // namespace

std::unique_ptr<StateBase> DashboardPage::createState() const { return std::make_unique<DashboardPageState>(); }

}  // namespace hub::home
