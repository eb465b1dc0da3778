/*
 * Draws a collaboration as a card of stacked rows: identity and status first, then the facts line,
 * then the answer buttons when they apply. The build collects the rows in a vector, so an optional
 * row or badge is simply not added and leaves no gap. Nothing is stored here; the status text, the
 * member count and the sync state are asked of the collaboration at each build, and presses go to
 * the actions in the props.
 */
#include "features/collaboration/presentation/widgets/collaboration_card.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::collaboration {

using namespace engine;

namespace {

// One colour, chosen from the status, serves both the text and its faint background, so the two
// cannot drift apart when a status gets another colour.
Node statusChip(BuildContext& context, const std::string& status) {
  const Color colour = statusColour(status);
  return Box({.padding = EdgeInsets::symmetric(10, 4),
              .color = theme::AppTheme::accentTint(context, colour, 0.14),
              .radius = BorderRadius::all(12)},
             Text(statusLabel(status), {.style = {.fontSize = 12, .fontWeight = 600, .color = colour}}));
}

// `failed` picks the colour and the wording together; whether a badge is shown at all is the
// caller's decision.
Node syncBadge(BuildContext& context, bool failed) {
  const Color colour = failed ? theme::themeOf(context).colorScheme.error : kCollaborationOrange;
  return Box({.padding = EdgeInsets::symmetric(8, 2),
              .color = theme::AppTheme::accentTint(context, colour, 0.16),
              .radius = BorderRadius::all(8)},
             Text(failed ? "Sync error" : "Syncing…", {.style = {.fontSize = 11, .fontWeight = 600, .color = colour}}));
}

}  // namespace

Node CollaborationCard::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  const Collaboration& c = props.collaboration;
  std::vector<Node> rows;
  // The text column is the expanded child, so it takes the width left by the icon and the chip; a
  // long name or purpose ends in an ellipsis on its single line.
  rows.push_back(
      Row({.spacing = 12},
          {Box({.width = 40,
                .height = 40,
                .alignment = Alignment::center(),
                .color = theme::AppTheme::accentTint(context, kCollaborationOrange, 0.16),
                .radius = BorderRadius::all(10)},
               Icon("groups", {.size = 22, .color = kCollaborationOrange})),
           Expanded(Column(
               {.crossAxis = CrossAxisAlignment::Start, .spacing = 2},
               {Text(c.name, {.style = t.textTheme.titleMedium.merged({.fontWeight = 600}),
                              .maxLines = 1,
                              .overflow = TextOverflow::Ellipsis}),
                Text(c.purpose, {.style = t.textTheme.bodySmall, .maxLines = 1, .overflow = TextOverflow::Ellipsis})})),
           statusChip(context, c.status)}));
  std::vector<Node> facts{Icon("people", {.size = 18, .color = t.colorScheme.onSurfaceVariant}),
                          Text(memberCountText(c.acceptedCount()), {.style = t.textTheme.bodySmall})};
  // `syncFailed` only chooses between the two badges. A collaboration that is not only on the
  // device gets neither, whatever that call would say.
  if (c.onlyOnDevice()) facts.push_back(syncBadge(context, c.syncFailed()));
  // The spacer takes up the free width: what is added before it stays at the left, the chevron
  // after it goes to the right edge.
  facts.push_back(Spacer());
  facts.push_back(Icon("chevron_right", {.color = t.colorScheme.onSurfaceVariant}));
  rows.push_back(Row({.spacing = 6}, std::move(facts)));
  // All three are needed. An invitation with just one of the two actions shows no buttons, so the
  // user never gets half a choice.
  if (props.invited && props.accept && props.decline) {
    const Color error = t.colorScheme.error;
    // Both buttons carry the same action key, so they refer to one busy state for the invitation
    // and not to one each.
    rows.push_back(Row({.mainAxis = MainAxisAlignment::End, .spacing = 8},
                       {TextButton({.action = props.decline,
                                    .label = "Decline",
                                    .actionKey = props.actionKey,
                                    .style = {.foreground = error}}),
                        FilledButton({.action = props.accept,
                                      .label = "Accept",
                                      .actionKey = props.actionKey,
                                      .style = {.background = kCollaborationGreen, .foreground = colors::white}})}));
  }
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(rows)),
      .padding = EdgeInsets::all(16),
      .onTap = props.onTap});
}

}  // namespace hub::collaboration
