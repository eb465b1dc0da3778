/*
 * Builds the storefront card from one record by collecting rows from top to bottom and handing
 * them to a highlight card. Apart from the title, each row depends on the record holding its data,
 * so a sparse record gives a shorter card rather than blank lines.
 */
#include "features/engagement/presentation/widgets/storefront_header.h"

#include "features/credit_score/presentation/widgets/credit_trust_badge.h"
#include "features/engagement/presentation/widgets/engagement_colors.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_status_badge.h"

namespace hub::engagement {

using namespace engine;

Node storefrontHeader(BuildContext&, const Storefront& store) {
  std::vector<Node> rows;
  if (store.isVerified)
    rows.push_back(
        Row({}, {make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{"Verified", colors::green})}));
  // The dereference relies on this check.
  if (store.creditSummary) rows.push_back(make<credit_score::CreditTrustBadge>(*store.creditSummary, false));
  if (auto reputation = store.reputationLine()) rows.push_back(Text(*reputation));
  if (auto ratings = store.ratingLine())
    rows.push_back(Row({}, {Icon("star", {.size = 18, .color = colors::amber}), Flexible(Text(*ratings))}));
  if (store.bio) rows.push_back(Text(*store.bio));
  // Without a farmer name the title reads "Farmer", so the card keeps a heading even when no row
  // was added.
  return make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
      .title = store.farmerName.value_or("Farmer"),
      .child = Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 8}, std::move(rows)),
      .icon = "storefront",
      .accentColor = colors::green});
}

}  // namespace hub::engagement
