/*
 * Builds the list card and the detail sheet of a group buy from the same record, with the text and
 * the fill share computed by the record itself. Both collect their rows in a vector, adding the
 * optional ones only when there is something to show, and then move it into the layout. The join
 * callback doubles as a switch: an empty one means no button. Neither function sends a request;
 * they only hand taps on to the callbacks they were given.
 */
#include "features/engagement/presentation/widgets/group_buy_card.h"

#include "core/theme/app_theme_scope.h"
#include "features/engagement/presentation/widgets/engagement_colors.h"
#include "shared/widgets/commerce_metric_row.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::engagement {
namespace {

using namespace engine;

// Shared by the card (height 8) and the sheet (height 10); the caller picks the color.
Node fillBar(double fraction, double height, Color color) {
  return Progress({.kind = ProgressKind::Linear, .value = fraction, .strokeWidth = height, .color = color});
}

}  // namespace

Node groupBuyCard(BuildContext& context, const GroupBuy& buy, Callback onJoin, Callback onTap) {
  const auto& t = theme::themeOf(context);
  TextStyle muted = t.textTheme.bodySmall;
  muted.color = t.colorScheme.onSurfaceVariant;
  std::vector<Node> head = {
      Icon("groups", {.color = colors::orange}),
      Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 4},
                      {Text(buy.title, {.style = t.textTheme.titleMedium}), Text(buy.cardLine(), {.style = muted})}))};
  // The callback is tested before it is moved into the button; after this line onJoin must not be
  // used again.
  if (onJoin) head.push_back(TonalButton({.onPressed = std::move(onJoin), .label = "Join"}));
  const double fraction = buy.fillFraction();
  // The bar turns green once the share reaches 1, so 0.99 is still orange and anything over the
  // target stays green.
  std::vector<Node> rows = {Row({.spacing = 12}, std::move(head)),
                            fillBar(fraction, 8, fraction >= 1 ? colors::green : colors::orange)};
  if (buy.status)
    rows.push_back(Row({}, {make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{
                               *buy.status, widgets::CommerceStatusBadge::colorFor(*buy.status)})}));
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 10}, std::move(rows)),
      .padding = EdgeInsets::all(16),
      .margin = EdgeInsets::ltrb(0, 0, 0, 12),
      .onTap = std::move(onTap)});
}

Node groupBuySheet(BuildContext& context, const GroupBuy& buy, Callback onJoin) {
  const auto& t = theme::themeOf(context);
  std::vector<Node> rows = {
      Text(buy.title, {.style = t.textTheme.titleLarge}),
      make<widgets::CommerceMetricRow>(widgets::CommerceMetricRowProps{"Progress", buy.progressText()})};
  if (buy.farmerName)
    rows.push_back(make<widgets::CommerceMetricRow>(widgets::CommerceMetricRowProps{"Farmer", *buy.farmerName}));
  if (buy.closesAt)
    rows.push_back(make<widgets::CommerceMetricRow>(widgets::CommerceMetricRowProps{"Closes", *buy.closesAt}));
  // Comes after the optional rows, so it sits right above the join button whichever of them are
  // shown.
  rows.push_back(fillBar(buy.fillFraction(), 10, colors::orange));
  // The button's closure owns the callback but holds the context only by reference, so that
  // context must outlive the sheet's button.
  if (onJoin)
    rows.push_back(FilledButton({.onPressed =
                                     [&context, onJoin = std::move(onJoin)] {
                                       // The order matters: pop() closes what is on top, so if
                                       // onJoin ran first and opened a dialog, this would close
                                       // that dialog instead of the sheet.
                                       Navigator::of(context).pop();
                                       onJoin();
                                     },
                                 .label = "Join this group buy",
                                 .fullWidth = true}));
  return Padding(
      EdgeInsets::ltrb(24, 8, 24, 24),
      Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12}, std::move(rows)));
}

}  // namespace hub::engagement
