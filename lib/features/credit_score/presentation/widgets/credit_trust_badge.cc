/*
 * Draws a farmer's trust summary either as a small chip or as a full card, chosen by the badge's
 * `compact` flag. Both forms take their colour and wording from CreditSummary, so they cannot
 * disagree about a farmer's band, and both append the same verified mark when it applies.
 */
#include "features/credit_score/presentation/widgets/credit_trust_badge.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::credit_score {

using namespace engine;

namespace {

// The icon has no text beside it, so the semantic label is what carries its meaning to assistive
// technology.
Node verifiedMark(double size) {
  return Icon("verified", {.size = size, .color = kVerifiedColour, .semantics = {.label = "Verified"}});
}

// The icon, the text and the tinted background all derive from one band colour; a score of 71 is
// fair, so all three follow the fair colour.
Node compactChip(BuildContext& context, const CreditSummary& s) {
  const auto& t = theme::themeOf(context);
  const Color colour = s.bandColour();
  TextStyle label = t.textTheme.labelSmall;
  label.fontWeight = 700;
  label.color = colour;
  std::vector<Node> row = {Icon("account_balance", {.size = 14, .color = colour}),
                           Text(s.compactText(), {.style = label})};
  if (s.verified) row.push_back(verifiedMark(12));
  // A radius far above half the chip's height gives fully rounded ends whatever the text size.
  return Box({.padding = EdgeInsets::symmetric(8, 4),
              .color = theme::AppTheme::accentTint(context, colour),
              .radius = BorderRadius::all(999)},
             Row({.size = MainAxisSize::Min, .spacing = 4}, std::move(row)));
}

// The score box has a fixed size, and the text column is expanded into the width that remains
// beside it.
Node fullCard(BuildContext& context, const CreditSummary& s) {
  const auto& t = theme::themeOf(context);
  const Color colour = s.bandColour();
  TextStyle scoreStyle = t.textTheme.titleLarge;
  scoreStyle.fontSize = 24;
  scoreStyle.fontWeight = 800;
  scoreStyle.color = colour;
  TextStyle heading = t.textTheme.titleSmall;
  heading.fontWeight = 700;
  TextStyle line = t.textTheme.bodySmall;
  line.color = t.colorScheme.onSurfaceVariant;
  std::vector<Node> headingRow = {Text(s.cardHeading(), {.style = heading})};
  if (s.verified) headingRow.push_back(verifiedMark(16));
  Node body =
      Row({.spacing = 14},
          {Box({.width = 56,
                .height = 56,
                .alignment = Alignment::center(),
                .color = theme::AppTheme::accentTint(context, colour),
                .radius = BorderRadius::all(12)},
               Text(s.scoreText(), {.style = scoreStyle})),
           Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 4},
                           {Row({.spacing = 6}, std::move(headingRow)), Text(s.cardLine(), {.style = line})}))});
  // A theme may leave surfaceContainerLow fully transparent; the card then falls back to the plain
  // surface colour, as it would otherwise show whatever lies behind it.
  const Color fill =
      t.colorScheme.surfaceContainerLow.alpha() != 0 ? t.colorScheme.surfaceContainerLow : t.colorScheme.surface;
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = std::move(body), .padding = EdgeInsets::all(16), .color = fill, .elevation = 0.0});
}

}  // namespace

Node CreditTrustBadge::build(BuildContext& context) const {
  return compact ? compactChip(context, summary) : fullCard(context, summary);
}

}  // namespace hub::credit_score
