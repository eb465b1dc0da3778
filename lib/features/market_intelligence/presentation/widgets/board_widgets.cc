/*
 * Builds the node trees of the two boards from plain entries and a pager, keeping no state of its
 * own. The demand card and the detail sheet take colour and icon from the same demandLevelLook and
 * badge text from demandBadgeText, so an entry looks alike in both. Optional values are tested
 * before their node is added, which is why rows are collected in vectors first and handed to the
 * layout last.
 */
#include "features/market_intelligence/presentation/widgets/board_widgets.h"

#include "core/theme/app_theme_scope.h"
#include "platform/intl/date_format.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::market_intelligence {

using namespace engine;

// A direction that is not possible gets an empty Callback in place of the caller's, so both
// buttons stay in the row and the label does not shift.
Node boardPagerBar(const BoardPager& pager, Callback onBack, Callback onNext) {
  if (!pager.shown) return {};
  return Padding(EdgeInsets::symmetric(16, 8),
                 Row({.mainAxis = MainAxisAlignment::Center, .spacing = 8},
                     {IconButton({.onPressed = pager.canGoBack ? std::move(onBack) : Callback(),
                                  .icon = "chevron_left",
                                  .tooltip = "Previous page"}),
                      Text(pager.label),
                      IconButton({.onPressed = pager.canGoOn ? std::move(onNext) : Callback(),
                                  .icon = "chevron_right",
                                  .tooltip = "Next page"})}));
}

namespace {

// The tile is the level's colour thinned by `alpha` behind the same colour at full strength; the
// icon is half the side, so a 42 tile holds a 21 icon.
Node levelTile(const DemandLevelLook& look, double size, double alpha) {
  return Box({.width = size,
              .height = size,
              .alignment = Alignment::center(),
              .color = look.colour.withAlpha(static_cast<int>(alpha)),
              .radius = BorderRadius::all(10)},
             Icon(look.icon, {.size = size / 2, .color = look.colour}));
}

// `muted` colours the icon only; the text follows `style`, which lets the quantity stand out
// beside a quiet icon.
Node iconText(const std::string& icon, const std::string& text, const TextStyle& style, Color muted) {
  return Row({.size = MainAxisSize::Min, .spacing = 4},
             {Icon(icon, {.size = 14, .color = muted}), Text(text, {.style = style})});
}

}  // namespace

// The card's second line depends on what the entry holds: quantity and date with a dot between,
// either one alone, or no line at all.
Node demandCard(BuildContext& context, const BoardEntry& entry, Callback onTap) {
  const auto& t = theme::themeOf(context);
  const std::string& level = entry.demandLevel;
  const DemandLevelLook look = demandLevelLook(level);
  TextStyle badge = t.textTheme.labelSmall;
  badge.fontWeight = 700;
  badge.color = look.colour;
  TextStyle strong = t.textTheme.bodySmall;
  strong.fontWeight = 600;
  TextStyle muted = t.textTheme.bodySmall;
  muted.color = t.colorScheme.onSurfaceVariant;
  std::vector<Node> second;
  const auto& quantity = entry.quantityText;
  const auto& date = entry.effectiveDate;
  if (quantity) second.push_back(iconText("inventory_2", *quantity, strong, t.colorScheme.onSurfaceVariant));
  // The dot is a separator, so it needs both neighbours; with one value missing it would dangle at
  // an end of the row.
  if (quantity && date) second.push_back(Text("•", {.style = muted}));
  if (date)
    second.push_back(
        iconText("calendar_today", platform::formatDate(*date, "MMM d, yyyy"), muted, t.colorScheme.onSurfaceVariant));
  std::vector<Node> middle{
      Row({.spacing = 8}, {Box({.padding = EdgeInsets::symmetric(8, 2),
                                .color = look.colour.withAlpha(20),
                                .radius = BorderRadius::all(999)},
                               Text(demandBadgeText(level), {.style = badge})),
                           Expanded(Text(entry.region, {.maxLines = 1, .overflow = TextOverflow::Ellipsis}))})};
  // An empty row would still be a child of the column and take its 6 of spacing, so it is left
  // out.
  if (!second.empty()) middle.push_back(Row({.spacing = 6}, std::move(second)));
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Row({.spacing = 12},
                   {levelTile(look, 42, 20),
                    Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 6},
                                    std::move(middle))),
                    Icon("chevron_right", {.size = 20, .color = t.colorScheme.onSurfaceVariant})}),
      .padding = EdgeInsets::all(12),
      .onTap = std::move(onTap)});
}

// The builder keeps its own copy of the entry, because it runs after this function has returned
// and the caller's reference may be gone by then. The theme is likewise read from the sheet's
// context at build time.
Node demandDetailSheet(BuildContext& context, const BoardEntry& entry) {
  return DraggableSheet(
      {.initial = 0.5, .min = 0.3, .max = 0.8, .builder = [entry](BuildContext& sheet, ScrollController& scroll) {
         const auto& t = theme::themeOf(sheet);
         const std::string& level = entry.demandLevel;
         const DemandLevelLook look = demandLevelLook(level);
         TextStyle badge = t.textTheme.titleMedium;
         badge.fontWeight = 700;
         badge.color = look.colour;
         TextStyle label = t.textTheme.bodyMedium;
         label.color = t.colorScheme.onSurfaceVariant;
         TextStyle heading = t.textTheme.titleSmall;
         heading.fontWeight = 700;
         // The first two children are unconditional: the small grab bar, then the level tile with
         // badge and region.
         std::vector<Node> children{
             Center(Box(
                 {.width = 40, .height = 4, .color = t.colorScheme.outlineVariant, .radius = BorderRadius::all(2)})),
             Row({.spacing = 12},
                 {levelTile(look, 48, 25),
                  Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 2},
                                  {Text(demandBadgeText(level), {.style = badge}), Text(entry.region)}))})};
         // Appends one labelled line, or nothing when the value is missing, so the order of the
         // calls below is the order on the sheet. Names sit in a fixed 140 column to keep the
         // values aligned. It captures by reference and must not outlive this builder.
         const auto row = [&](const std::string& name, const std::optional<std::string>& value) {
           if (!value) return;
           children.push_back(Row({.crossAxis = CrossAxisAlignment::Start},
                                  {SizedBox(140, std::nullopt, Text(name, {.style = label})), Expanded(Text(*value))}));
         };
         row("Category", entry.categoryName);
         row("Quantity Demanded", entry.quantityText);
         // Dates are turned into text only once known to be present; the resulting string then
         // fits the optional that `row` takes.
         if (const auto date = entry.effectiveDate) row("Effective Date", platform::formatDate(*date, "MMMM d, yyyy"));
         row("Posted By", entry.buyerName);
         if (const auto created = entry.createdAt) row("Created", platform::formatDate(*created, "MMM d, yyyy h:mm a"));
         if (const auto description = entry.description) {
           children.push_back(Text("Description", {.style = heading}));
           children.push_back(Text(*description));
         }
         children.push_back(OutlinedButton(
             {.onPressed = [&sheet] { Navigator::of(sheet).pop(); }, .label = "Close", .fullWidth = true}));
         // The list must use the controller the sheet passes in, since that ties its scrolling to
         // the sheet. The item builder holds a copy of `children`, as it can be called after this
         // local vector is gone.
         return Box({.color = t.colorScheme.surface, .radius = BorderRadius::top(16)},
                    ListBuilder({.controller = &scroll,
                                 .padding = EdgeInsets::all(20),
                                 .itemCount = static_cast<int>(children.size()),
                                 .itemBuilder = [children](BuildContext&, int i) {
                                   return Padding(EdgeInsets::ltrb(0, 0, 0, 14), children[static_cast<size_t>(i)]);
                                 }}));
       }});
}

// Icon and green are fixed and say nothing about whether the price rose or fell. The card is given
// no tap callback, unlike the demand card.
Node priceEntryCard(BuildContext& context, const BoardEntry& entry) {
  const auto& t = theme::themeOf(context);
  constexpr Color kGreen{0xFF43A047};
  TextStyle title = t.textTheme.titleSmall;
  title.fontWeight = 700;
  title.color = t.colorScheme.primary;
  TextStyle muted = t.textTheme.bodySmall;
  muted.color = t.colorScheme.onSurfaceVariant;
  std::vector<Node> row{
      Box({.width = 40,
           .height = 40,
           .alignment = Alignment::center(),
           .color = kGreen.withAlpha(20),
           .radius = BorderRadius::all(10)},
          Icon("trending_up", {.size = 22, .color = kGreen})),
      Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 4},
                      {Text(entry.priceTitle, {.style = title}), Text(entry.priceSubtitle, {.style = muted})}))};
  // The source pill is appended last; the expanded text column before it takes the spare width and
  // pushes the pill to the card's end.
  if (const auto source = entry.source)
    row.push_back(Box({.padding = EdgeInsets::symmetric(8, 2),
                       .color = t.colorScheme.surfaceContainerHighest,
                       .radius = BorderRadius::all(999)},
                      Text(*source, {.style = t.textTheme.labelSmall})));
  return make<widgets::QuorvelCard>(
      widgets::QuorvelCardProps{.child = Row({.spacing = 12}, std::move(row)), .padding = EdgeInsets::all(12)});
}

}  // namespace hub::market_intelligence
