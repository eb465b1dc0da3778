/*
 * Lays out the catalogue's search, filter and sort controls as a column of rows. Each build
 * derives what is shown from the props, and user input goes back through the callbacks, so a new
 * choice appears once the owner rebuilds the toolbar with changed props. Callbacks are copied into
 * locals first, which lets the handlers hold their own copies instead of pointing back at this
 * component.
 */
#include "features/marketplace/presentation/widgets/marketplace_browse_toolbar.h"

#include "core/theme/app_theme_scope.h"

namespace hub::marketplace {

using namespace engine;

namespace {

constexpr Color kVerifiedGreen{0xFF2E7D32};

}  // namespace

Node MarketplaceBrowseToolbar::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  const auto& s = t.colorScheme;
  const auto& p = props;
  // A null controller counts as empty text. The clear button is therefore built only when there is
  // a controller to clear, and its handler can use the captured pointer without another check,
  // provided the owner keeps the controller alive.
  const bool typed = p.search && !p.search->text().empty();
  auto submitted = p.onSearchSubmitted;
  TextEditingController* search = p.search;
  Node suffix = typed ? IconButton({.onPressed =
                                        [search, submitted] {
                                          // The field is emptied before the submit callback runs,
                                          // so a callback that reads the controller finds no text.
                                          search->clear();
                                          if (submitted) submitted();
                                        },
                                    .icon = "clear",
                                    .tooltip = "Clear search"})
                      : IconButton({.onPressed = submitted, .icon = "search", .tooltip = "Search"});
  auto changed = p.onSearchChanged;
  std::vector<Node> searchRow = {
      Expanded(TextField({.controller = p.search,
                          .hint = "Search products, farmers…",
                          .prefixIcon = "search",
                          .suffix = suffix,
                          .action = KeyboardAction::Search,
                          .onChanged =
                              [changed](const std::string&) {
                                if (changed) changed();
                              },
                          .onSubmitted =
                              [submitted](const std::string&) {
                                if (submitted) submitted();
                              }})),
      Badge({.label = std::to_string(p.activeFilterCount), .visible = p.activeFilterCount > 0},
            IconButton({.onPressed = p.onFilters,
                        .icon = "tune",
                        .tooltip = "Filters",
                        .style = {.background = s.secondaryContainer, .foreground = s.onSecondaryContainer}}))};
  // An empty trailing node is left out, so it takes no place or spacing in the row.
  if (p.trailing) searchRow.push_back(p.trailing);

  std::vector<Node> rows = {Row({.spacing = 8}, std::move(searchRow))};

  if (!p.categories.empty()) {
    auto choose = p.onCategoryChanged;
    std::vector<Node> chips = {
        Chip({.variant = ChipVariant::Choice, .label = "All", .selected = !p.categoryId, .onSelected = [choose](bool) {
                if (choose) choose(std::nullopt);
              }})};
    for (const auto& category : p.categories) {
      const auto id = category.id;
      std::string label = category.name.value_or("Category");
      // The id is tested before the comparison because two empty optionals are equal. Without that
      // test, a category lacking an id would look selected together with "All" whenever no filter
      // is set.
      chips.push_back(Chip({.variant = ChipVariant::Choice,
                            .label = std::move(label),
                            .selected = id && p.categoryId == id,
                            .onSelected = [choose, id](bool) {
                              // A category without an id ignores the tap; reporting its empty id
                              // would mean "All" to the owner.
                              if (choose && id) choose(id);
                            }}));
    }
    rows.push_back(
        ScrollView({.axes = ScrollAxes::Horizontal, .showScrollbar = false}, Row({.spacing = 8}, std::move(chips))));
  }

  std::vector<Node> last;
  if (p.showVerifiedChip) {
    auto toggle = p.onVerifiedChanged;
    const bool on = p.verifiedOnly;
    last.push_back(Chip({.variant = ChipVariant::Filter,
                         .label = "Verified sellers",
                         .icon = "verified",
                         .selected = on,
                         .onSelected =
                             [toggle, on](bool) {
                               // The chip's own argument is ignored. The new value is the opposite
                               // of the one this build displayed, so a chip built with
                               // verifiedOnly false reports true.
                               if (toggle) toggle(!on);
                             },
                         .selectedColor = kVerifiedGreen,
                         .labelColor = on ? std::optional<Color>(Color{0xFFFFFFFF}) : std::nullopt}));
  }
  std::vector<MenuEntry> sorts;
  // Entries are added in the order of marketplaceSorts(), since the menu reports a bare index that
  // is looked up in the same list. Filtering or reordering them here would make a label select a
  // different sort.
  for (const auto& option : marketplaceSorts())
    sorts.push_back({.label = std::string(option.label), .icon = option.sort == p.sort ? "check" : ""});
  auto sortChanged = p.onSortChanged;
  TextStyle label = t.textTheme.labelLarge;
  label.color = s.onSurface;
  last.push_back(MenuButton({.items = std::move(sorts),
                             .onSelected =
                                 [sortChanged](int i) {
                                   // An index outside the list is dropped before the lookup; with
                                   // four sorts, 0 to 3 are accepted, while -1 and 4 do nothing.
                                   if (sortChanged && i >= 0 && i < int(marketplaceSorts().size()))
                                     sortChanged(marketplaceSorts()[std::size_t(i)].sort);
                                 },
                             .child = Box({.padding = EdgeInsets::symmetric(12, 6),
                                           .border = BorderSide{s.outlineVariant, 1},
                                           .radius = BorderRadius::all(8)},
                                          Row({.size = MainAxisSize::Min, .spacing = 6},
                                              {Icon("sort", {.size = 18, .color = s.onSurfaceVariant}),
                                               Text(std::string(sortOption(p.sort).label), {.style = label})})),
                             .semantics = {.label = std::string(sortOption(p.sort).label)}}));
  rows.push_back(Row({.spacing = 8}, std::move(last)));
  return Padding(
      EdgeInsets::ltrb(12, 8, 12, 4),
      Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8}, std::move(rows)));
}

}  // namespace hub::marketplace
