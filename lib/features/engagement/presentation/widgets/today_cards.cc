/*
 * Lays out the two dashboard cards and their loading placeholder. Each card's build starts a list
 * of rows with a heading and count chips, appends optional rows depending on the record, and wraps
 * the stacked rows in a tinted card. Buttons share one helper that pushes a route when pressed.
 * The cards only read the record they were given, so a changed count shows up when a card is built
 * from a newer record.
 */
#include "features/engagement/presentation/widgets/today_cards.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "features/ai/presentation/widgets/offline_insight_chip.h"
#include "features/engagement/locations/engagement_locations.h"
#include "features/engagement/presentation/widgets/today_chip.h"
#include "platform/routing/router.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::engagement {
namespace {

using namespace engine;

constexpr Color kTeal = 0xFF00897B;

// The same accent colours a card's heading icon and, through the theme's tint, its background, so
// callers pass one colour to both helpers.
Node todayCard(BuildContext& context, Color accent, Node child) {
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{.child = std::move(child),
                                                              .padding = EdgeInsets::all(16),
                                                              .color = theme::AppTheme::accentTint(context, accent)});
}

Node heading(BuildContext& context, const char* icon, Color accent, const char* title) {
  // The style is copied before its weight changes, which leaves the shared theme untouched.
  TextStyle style = theme::themeOf(context).textTheme.titleMedium;
  style.fontWeight = 700;
  return Row({.spacing = 8}, {Icon(icon, {.size = 22, .color = accent}), Expanded(Text(title, {.style = style}))});
}

// A text button that pushes `location` over the dashboard.
Node link(BuildContext& context, std::string label, std::string location, std::string icon = {}) {
  // The press handler runs after this function has returned, so it holds a pointer to the context
  // and its own copy of the location. The context must therefore still be alive when the button is
  // pressed.
  auto* ctx = &context;
  return TextButton({.onPressed = [ctx, location] { detach(platform::Router::of(*ctx).pushAny(location)); },
                     .label = std::move(label),
                     .icon = std::move(icon)});
}

Node farmRow(BuildContext& context, const TodayFarm& farm) {
  const auto& t = theme::themeOf(context);
  TextStyle muted = t.textTheme.bodySmall;
  muted.color = t.colorScheme.onSurfaceVariant;
  // The expanded column takes the width left between the icon and the button, so a long farm name
  // is cut with an ellipsis instead of pushing the button out.
  std::vector<Node> cells = {
      Icon("agriculture", {.size = 18, .color = kTodayHighlight}),
      Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 2},
                      {Text(farm.name, {.maxLines = 1, .overflow = TextOverflow::Ellipsis}),
                       Text(farm.subtitle(), {.style = muted, .maxLines = 1, .overflow = TextOverflow::Ellipsis})}))};
  // Only a whole-number id goes into a location.
  if (farm.farmId)
    cells.push_back(link(context, "Log today", farm_detail::farmLocation(*farm.farmId, "daily-logs/new")));
  return Row({.spacing = 10}, std::move(cells));
}

}  // namespace

// The streak comes first in the chip list because the first chip is kept even at 0, while the
// others disappear at 0. A farmer with nothing pending therefore still sees "0 day streak".
Node FarmerTodayCard::build(BuildContext& context) const {
  const auto& d = today;
  std::vector<Node> rows = {heading(context, "wb_sunny", kTodayHighlight, "Today on your farm"),
                            todayChips({{d.maxStreak, " day streak", "local_fire_department"},
                                        {d.totalMissedLogs, " missed logs", "event_busy", true},
                                        {d.totalPendingTasks, " tasks", "task_alt"},
                                        {d.bookingsToday, " bookings", "event"},
                                        {d.pendingOrders, " sales pending", "shopping_bag", true},
                                        {d.unsettledOrders, " not recorded paid", "payments", true},
                                        {d.lowStockProducts, " low stock", "inventory_2", true}}),
                            make<ai::OfflineInsightChip>(d.insightFarmIds)};
  std::vector<Node> actions;
  // Either kind of open order is enough for the button; with both at 0 it is left out.
  if (d.pendingOrders > 0 || d.unsettledOrders > 0)
    actions.push_back(link(context, "Open seller hub", "/marketplace/seller", "storefront"));
  // The empty test must come first, since front() on an empty list is undefined. The briefing uses
  // the first farm only: when that one has no id the button is missing, even if a later farm has
  // one.
  if (d.farms.empty()) {
    actions.push_back(link(context, "Add your first farm", "/farms", "add"));
  } else if (d.farms.front().farmId) {
    actions.push_back(link(context, "Morning briefing", briefingLocation(*d.farms.front().farmId), "wb_twilight"));
  }
  // An empty wrap would still be a child of the column and add a second 12 gap, so it is skipped.
  if (!actions.empty()) rows.push_back(Wrap({.spacing = 8, .runSpacing = 4}, std::move(actions)));
  // At most three farms are listed; with five farms the last two are left out, in the order of the
  // record.
  for (std::size_t i = 0; i < d.farms.size() && i < 3; ++i) rows.push_back(farmRow(context, d.farms[i]));
  return todayCard(context, kTodayHighlight,
                   Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(rows)));
}

Node CustomerTodayCard::build(BuildContext& context) const {
  const auto& d = today;
  std::vector<Node> rows = {heading(context, "storefront", kTeal, "Your market today"),
                            todayChips({{d.favoritesCount, " favorites", "favorite"},
                                        {d.activePriceAlerts, " price alerts", "notifications_active"},
                                        {d.cartItemsCount, " in cart", "shopping_cart"}})};
  // The heading and its lines are added together, so no "Market pulse" title stands above an empty
  // list. Like the farms, the lines stop at three.
  if (!d.marketPulse.empty()) {
    TextStyle label = theme::themeOf(context).textTheme.labelLarge;
    label.fontWeight = 700;
    std::vector<Node> pulse = {Text("Market pulse", {.style = label})};
    for (std::size_t i = 0; i < d.marketPulse.size() && i < 3; ++i)
      pulse.push_back(Text(d.marketPulse[i], {.maxLines = 1, .overflow = TextOverflow::Ellipsis}));
    rows.push_back(Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 4}, std::move(pulse)));
  }
  std::vector<Node> actions;
  if (d.hasReorderSuggestions) actions.push_back(link(context, "Quick reorder from history", "/orders", "replay"));
  // These two buttons do not depend on the record, so the wrap below is never empty and needs no
  // check.
  actions.push_back(link(context, "Favorites", "/engagement/favorites", "favorite_border"));
  actions.push_back(link(context, "Browse", "/marketplace", "storefront"));
  rows.push_back(Wrap({.spacing = 8, .runSpacing = 4}, std::move(actions)));
  return todayCard(context, kTeal, Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(rows)));
}

// No width is given, only a height of 48; the padding matches that of the loaded cards.
Node TodaySkeleton::build(BuildContext&) const {
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = SizedBox(std::nullopt, 48, make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{.compact = true})),
      .padding = EdgeInsets::all(16)});
}

}  // namespace hub::engagement
