/*
 * Shows the counts as one line of text under a heading in a padded card; the wording comes from
 * the counts' own `line()`, so only layout and style are settled here.
 */
#include "features/vet/presentation/widgets/vet_contribution_stats_card.h"

#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::vet {

using namespace engine;

Node VetContributionStatsCard::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  // A copy, so the heavier weight does not reach the theme's style.
  TextStyle title = t.textTheme.titleSmall;
  title.fontWeight = 600;
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Column(
          {.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 6},
          {Text("AI contribution stats", {.style = title}), Text(counts.line(), {.style = t.textTheme.bodyMedium})}),
      .padding = EdgeInsets::all(16)});
}

}  // namespace hub::vet
