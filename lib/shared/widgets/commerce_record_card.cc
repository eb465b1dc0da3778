/*
 * Builds a record row in two steps: title, badge and subtitle form a text column, which then
 * stands between a tinted icon and whatever ends the row. That end is the caller's trailing
 * control if there is one, else a chevron when the card can be tapped, else nothing. Taps belong
 * to the enclosing QuorvelCard, which receives both onTap and action.
 */
#include "shared/widgets/commerce_record_card.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::widgets {

using namespace engine;

Node CommerceRecordCard::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  TextStyle title = t.textTheme.titleMedium;
  title.fontWeight = 600;
  // Flexible rather than Expanded: a short title takes only its own width, so the badge follows it
  // directly, while a long one gives way to the badge.
  std::vector<Node> titleRow{
      Flexible(Text(props.title, {.style = title, .maxLines = 2, .overflow = TextOverflow::Ellipsis}))};
  if (props.badge) {
    titleRow.push_back(SizedBox(8, std::nullopt));
    titleRow.push_back(props.badge);
  }
  std::vector<Node> column{Row(std::move(titleRow))};
  if (props.subtitle && !props.subtitle->empty()) {
    column.push_back(SizedBox(std::nullopt, 4));
    column.push_back(
        Text(*props.subtitle, {.style = t.textTheme.bodySmall, .maxLines = 2, .overflow = TextOverflow::Ellipsis}));
  }
  std::vector<Node> row;
  row.push_back(Box({.padding = EdgeInsets::all(10),
                     .color = theme::AppTheme::accentTint(t, props.color),
                     .radius = BorderRadius::all(12)},
                    Icon(props.icon, {.size = 22, .color = props.color})));
  row.push_back(SizedBox(14, std::nullopt));
  row.push_back(
      Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min}, std::move(column))));
  Node content;
  if (props.trailing) {
    // At the end, as wide as it needs up to two fifths of the card: as a
    // flexible child it took half the row and stood in the middle of it.
    content = LayoutBuilder([row = std::move(row), trailing = props.trailing](BuildContext&, BoxConstraints c) {
      // Copied, not moved: the builder may run again at the next layout and needs its captured row
      // intact.
      std::vector<Node> children = row;
      children.push_back(SizedBox(8, std::nullopt));
      // With 400 available the trailing control gets at most 160. An unbounded width has no
      // fraction to take, so the control is then placed as it is.
      children.push_back(c.hasBoundedWidth() ? Box({.maxWidth = c.maxWidth * 0.4, .child = trailing}) : trailing);
      return Row({.crossAxis = CrossAxisAlignment::Start}, std::move(children));
    });
  } else {
    // Reached only without a trailing control, so a tappable card that has one shows no chevron.
    if (props.onTap || props.action) row.push_back(Icon("chevron_right", {.color = t.colorScheme.onSurfaceVariant}));
    content = Row({.crossAxis = CrossAxisAlignment::Start}, std::move(row));
  }
  return make<QuorvelCard>(QuorvelCardProps{
      .child = std::move(content),
      .padding = EdgeInsets::all(16),
      .margin = EdgeInsets::ltrb(0, 0, 0, 10),
      .onTap = props.onTap,
      .action = props.action,
  });
}

}  // namespace hub::widgets
