/*
 * Builds one inbox row as nested nodes: an icon box, the text lines and, when unread, a dot go
 * into a row, the row into a card, and the card into wrappers for the secondary tap, the menu keys
 * and the swipe. Each wrapper takes over the node made before it, so the swipe is outermost and
 * carries the whole card. Nothing is kept between builds: the look follows from the record, the
 * time passed in and the theme, and input goes out through the callbacks in the props.
 */
#include "features/notifications/presentation/widgets/notification_tile.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "core/theme/color_lerp.h"
#include "core/theme/quorvel_tokens.h"
#include "features/notifications/data/notification_categories.h"
#include "features/notifications/data/notification_time.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::notifications {

using namespace engine;

namespace {

constexpr Color kDeleteRed = 0xFFD32F2F;

// Dereferences r.createdAt without a test, so the caller must have checked that it holds a value.
// The badge follows the time only when typeLabel gives one for the type.
Node timeLine(BuildContext& context, const NotificationRecord& r, const platform::DateTime& now, Color color) {
  const auto& th = theme::themeOf(context);
  TextStyle muted = th.textTheme.bodySmall;
  muted.color = th.colorScheme.onSurfaceVariant;
  std::vector<Node> parts{Icon("schedule", {.size = 13, .color = th.colorScheme.onSurfaceVariant}),
                          Text(formatTime(*r.createdAt, now), {.style = muted})};
  if (const auto badge = typeLabel(r.type)) {
    TextStyle label = th.textTheme.labelSmall;
    label.color = color;
    label.fontWeight = 600;
    parts.push_back(SizedBox(4, std::nullopt));
    parts.push_back(Box({.padding = EdgeInsets::symmetric(6, 2),
                         .color = theme::AppTheme::accentTint(context, color, 0.12, 0.24),
                         .radius = BorderRadius::all(6)},
                        Text(*badge, {.style = label})));
  }
  return Row({.crossAxis = CrossAxisAlignment::Center, .spacing = 4}, std::move(parts));
}

}  // namespace

Node NotificationTile::build(BuildContext& context) const {
  const auto& r = props.record;
  const auto& th = theme::themeOf(context);
  const bool dark = th.isDark();
  const auto style = theme::QuorvelTokens::notificationStyle(r.type.value_or(""));
  const Color accent = th.colorScheme.primary;
  const bool unread = !r.isRead;

  TextStyle title = th.textTheme.titleSmall;
  title.fontWeight = unread ? 700 : 500;
  std::vector<Node> heading{
      Flexible(Text(r.title, {.style = title, .maxLines = 1, .overflow = TextOverflow::Ellipsis}))};
  if (r.hasLink()) heading.push_back(Icon("arrow_forward", {.size = 14, .color = th.colorScheme.onSurfaceVariant}));

  std::vector<Node> lines{Row({.crossAxis = CrossAxisAlignment::Center, .spacing = 4}, std::move(heading))};
  if (r.message) {
    TextStyle body = th.textTheme.bodyMedium;
    body.color = th.colorScheme.onSurfaceVariant;
    lines.push_back(Text(*r.message, {.style = body, .maxLines = 2, .overflow = TextOverflow::Ellipsis}));
  }
  // A record without a time shows no type badge either, as timeLine makes both.
  if (r.createdAt) lines.push_back(timeLine(context, r, props.now, style.color));

  // Passed below for both tint arguments, because light or dark is already settled here: an unread
  // row in the dark theme gets 0.18, a read one in the light theme 0.08.
  const double tint = unread ? (dark ? 0.18 : 0.14) : (dark ? 0.12 : 0.08);
  // A read row keeps its icon's hue but drops it to alpha 160 of 255, about 63 percent.
  std::vector<Node> row{
      Box({.width = 42,
           .height = 42,
           .color = theme::AppTheme::accentTint(context, style.color, tint, tint),
           .radius = BorderRadius::all(12)},
          Center(Icon(style.icon, {.size = 21, .color = unread ? style.color : style.color.withAlpha(160)}))),
      Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 4}, std::move(lines)))};
  // The text column before it is Expanded, so the dot lands at the row's end; a read row leaves
  // that width to the text.
  if (unread) row.push_back(Box({.width = 8, .height = 8, .color = accent, .shape = BoxShape::Circle}));

  Node card = make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Row({.crossAxis = CrossAxisAlignment::Center, .spacing = 12}, std::move(row)),
      .padding = EdgeInsets::all(14),
      .margin = EdgeInsets::symmetric(0, 4),
      .onTap = props.onTap,
      // The accent at alpha 8 laid over the card, opaque: a see-through card
      // would let its shadow show across it.
      .color = unread ? std::optional<Color>(theme::lerpColor(th.cardColor, accent.withAlpha(255), 8.0 / 255.0))
                      : std::nullopt,
      .elevation = unread ? 1.0 : 0.0});

  // The two closures below hold this copy and not a pointer to the component, so they do not
  // depend on it still being there when the input comes.
  const Callback menu = props.onMenu;
  card = Gesture({.onSecondaryTap =
                      [menu](Offset) {
                        if (menu) menu();
                      }},
                 std::move(card));
  card = Focus({.canRequestFocus = false,
                .onKey =
                    [menu](const KeyEvent& key) {
                      // False reports the key as not handled, which is also the answer when there
                      // is no menu to open.
                      if (!menu || !(key.key == "Menu" || (key.shift && key.key == "F10"))) return false;
                      menu();
                      return true;
                    }},
               std::move(card));
  // The task's answer decides the swipe, so the row stays until the delete has ended. Unlike the
  // menu callback this one is called untested: the props must carry it.
  auto onDelete = props.onDelete;
  return Dismissible({.direction = DismissDirection::EndToStart,
                      .secondaryBackground = Box({.padding = EdgeInsets::symmetric(24, 0),
                                                  .alignment = Alignment::centerRight(),
                                                  .color = kDeleteRed,
                                                  .radius = BorderRadius::all(16)},
                                                 Icon("delete", {.color = 0xFFFFFFFF})),
                      // Not a coroutine itself: the row's closure may go before the answer.
                      .confirmDismiss = [onDelete](DismissDirection) { return onDelete(); },
                      .onDismissed = [](DismissDirection) {}},
                     std::move(card));
}

}  // namespace hub::notifications
