/*
 * Draws the platform's counters as cards of tiles, all from one AnalyticsModel. The state keeps
 * nothing of its own: build watches the analytics provider, adminAnalyticsView decides what to
 * show for the result, and content lays out the model when there is one. Content puts a link to
 * the monitor first, then a card for each entry of analyticsSections(), then a card with two
 * performance figures. Retry invalidates the provider, and the watch in build brings the new
 * result back to the page.
 */
#include "features/admin/presentation/pages/admin_analytics_page.h"

#include "core/theme/app_theme_scope.h"
#include "core/theme/quorvel_layout.h"
#include "engine/ui/ui.h"
#include "features/admin/domain/admin_money.h"
#include "features/admin/presentation/providers/admin_analytics_provider.h"
#include "features/admin/presentation/widgets/admin_analytics_view.h"
#include "features/admin/presentation/widgets/admin_figures.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::admin {
namespace {

using namespace engine;

// Draws one figure as an icon beside its value and name. The grid gives the tile a fixed shape, so
// the value is cut to one line and the name to two, with an ellipsis, instead of growing past the
// cell.
Node statTile(BuildContext& context, const StatItem& item) {
  const auto& th = theme::themeOf(context);
  // The text styles are copies, so changing weight or colour here leaves the theme's own styles as
  // they are.
  TextStyle value = th.textTheme.titleMedium;
  value.fontWeight = 700;
  TextStyle label = th.textTheme.bodySmall;
  label.color = th.colorScheme.onSurfaceVariant;
  return Box({.padding = EdgeInsets::all(10),
              .color = th.colorScheme.surfaceContainerHighest.withOpacity(0.5),
              .radius = BorderRadius::all(12)},
             Row({.spacing = 10},
                 {Icon(item.icon, {.size = 22, .color = th.colorScheme.primary}),
                  Expanded(Column(
                      {.mainAxis = MainAxisAlignment::Center, .crossAxis = CrossAxisAlignment::Start},
                      {Text(item.displayValue(), {.style = value, .maxLines = 1, .overflow = TextOverflow::Ellipsis}),
                       Text(item.name, {.style = label, .maxLines = 2, .overflow = TextOverflow::Ellipsis})}))}));
}

Node section(BuildContext& context, const AnalyticsSection& s, const AnalyticsModel& m) {
  std::vector<Node> tiles;
  // A figure with a null count is the money figure: isMoney is set and the tile has the total
  // revenue to show. Every tile receives the revenue, and isMoney tells which one uses it.
  // figureValue is called for the money figure too, so it has to accept a null count.
  for (const auto& f : s.figures)
    tiles.push_back(statTile(context, StatItem{.name = f.label,
                                               .count = figureValue(m, f.count),
                                               .icon = f.icon,
                                               .isMoney = f.count == nullptr,
                                               .money = m.totalRevenue}));
  TextStyle title = theme::themeOf(context).textTheme.titleMedium;
  title.fontWeight = 700;
  // Two columns with an aspect ratio of 2.5 fix the cell size: a cell 250 wide is 100 high,
  // whatever its text.
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child =
          Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                 {Text(s.title, {.style = title}),
                  Grid({.crossAxisCount = 2, .childAspectRatio = 2.5, .mainAxisSpacing = 16, .crossAxisSpacing = 16},
                       std::move(tiles))}),
      .padding = EdgeInsets::all(16)});
}

// Takes the value as finished text because its two uses format differently, one a rate and the
// other an amount of money. Icon and texts use onPrimaryContainer, the theme colour meant to be
// read on the primaryContainer background.
Node performanceTile(BuildContext& context, const std::string& icon, const std::string& value,
                     const std::string& label) {
  const auto& th = theme::themeOf(context);
  TextStyle v = th.textTheme.titleLarge;
  v.fontWeight = 700;
  v.color = th.colorScheme.onPrimaryContainer;
  TextStyle l = th.textTheme.bodySmall;
  l.color = th.colorScheme.onPrimaryContainer;
  return Box(
      {.padding = EdgeInsets::all(16), .color = th.colorScheme.primaryContainer, .radius = BorderRadius::all(12)},
      Column({.size = MainAxisSize::Min, .spacing = 6},
             {Icon(icon, {.size = 32, .color = th.colorScheme.onPrimaryContainer}),
              Text(value, {.style = v, .align = TextAlign::Center}),
              Text(label, {.style = l, .align = TextAlign::Center})}));
}

Node content(BuildContext& context, const AnalyticsModel& m) {
  const auto& th = theme::themeOf(context);
  TextStyle heading = th.textTheme.titleLarge;
  heading.fontWeight = 700;
  // The tap handler keeps context by reference, so content must be given a context that lives as
  // long as the page is on show, not a temporary one.
  std::vector<Node> children{
      make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
          .child = ListTile({.leading = Icon("monitor_heart", {.color = th.colorScheme.primary}),
                             .title = Text("Platform monitor"),
                             .subtitle = Text("Every module with drill-down links — open for full visibility."),
                             .trailing = Icon("chevron_right"),
                             .onTap = [&context] { detach(platform::Router::of(context).pushAny("/admin/monitor")); }}),
          .padding = EdgeInsets::all(4)}),
      Text("Platform Statistics", {.style = heading})};
  // Cards follow the order of the section table, so an area added there appears here without a
  // change to this page.
  for (const auto& s : analyticsSections()) children.push_back(section(context, s, m));
  TextStyle title = th.textTheme.titleMedium;
  title.fontWeight = 700;
  // Expanded gives the two tiles equal widths, and the row's stretch makes them equally tall even
  // when one label wraps onto more lines.
  children.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Column(
          {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
          {Text("Performance Metrics", {.style = title}),
           Row({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 16},
               {Expanded(performanceTile(context, "trending_up", completionRateText(m), "Order Completion Rate")),
                Expanded(performanceTile(context, "attach_money", formatAdminMoney(m.averageOrderValue()),
                                         "Average Order Value"))})}),
      .padding = EdgeInsets::all(16)}));
  // The column takes the height of its children, since a vertical scroll view offers no fixed
  // height to fill.
  return ScrollView(Padding(theme::QuorvelLayout::pageGutters(context),
                            Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                                   std::move(children))));
}

class AdminAnalyticsPageState final : public platform::ConsumerState<AdminAnalyticsPage> {
 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // The retry handler runs after build has returned, so it goes through this->ref() and not the
    // ref parameter, which hides the member of that name. The content lambda may capture context
    // by reference because it is handed this build's context for drawing.
    Node body = adminAnalyticsView(ref.watch(adminAnalyticsProvider),
                                   {.loadingMessage = "Loading analytics...",
                                    .onRetry = [this] { this->ref().invalidate(adminAnalyticsProvider); },
                                    .errorText = "Failed to load analytics"},
                                   [&](const AnalyticsModel& m) { return content(context, m); });
    // The home button looks up its context when pressed, through the state, so it does not depend
    // on the argument of this build.
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Analytics",
              .leading = widgets::appBarBackButton(context, "/admin"),
              .actions = {IconButton({.onPressed = [this] { platform::Router::of(this->context()).replace("/admin"); },
                                      .icon = "home",
                                      .tooltip = "Admin Home"})}}),
         .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> AdminAnalyticsPage::createState() const {
  return std::make_unique<AdminAnalyticsPageState>();
}

}  // namespace hub::admin
