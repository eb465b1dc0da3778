/*
 * Builds one feed card from top to bottom: a head row with the farmer's icon and name, then the
 * message. The optional parts are appended to the row lists only when present, so a missing one
 * leaves no gap in the spacing. The lists are then moved into the layout nodes and must not be
 * used afterwards.
 */
#include "features/engagement/presentation/widgets/farm_post_card.h"

#include "core/theme/app_theme_scope.h"
#include "features/engagement/presentation/widgets/engagement_colors.h"
#include "shared/widgets/circle_icon.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::engagement {

using namespace engine;

Node farmPostCard(BuildContext& context, const FarmPost& post) {
  const auto& t = theme::themeOf(context);
  // A copy, so the weight changes here and not in the shared theme.
  TextStyle bold = t.textTheme.titleSmall;
  bold.fontWeight = 700;
  // The name takes the width left over and is cut to one line, which keeps room for the quantity
  // pill.
  std::vector<Node> head = {
      widgets::circleIcon("agriculture", colors::green.withOpacity(0.15), colors::green),
      Expanded(Text(post.farmerName, {.style = bold, .maxLines = 1, .overflow = TextOverflow::Ellipsis}))};
  if (post.quantityAvailable)
    head.push_back(
        Box({.padding = EdgeInsets::symmetric(4, 10),
             .color = colors::orange.withOpacity(0.15),
             .radius = BorderRadius::all(12)},
            Text(*post.quantityAvailable + " available", {.style = {.fontSize = 12, .color = colors::orange}})));
  std::vector<Node> rows = {Row({.spacing = 12}, std::move(head))};
  if (!post.message.empty()) rows.push_back(Text(post.message));
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 8}, std::move(rows)),
      .padding = EdgeInsets::all(16),
      .margin = EdgeInsets::ltrb(0, 0, 0, 12)});
}

}  // namespace hub::engagement
