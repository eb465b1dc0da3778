/*
 * Lets the user pick which kind of farm record to add and opens the entry page for it. A header
 * stands above a grid with one card for each implemented record type; a card works out its
 * location from the farm and the type, and a tap pushes that location on the router. The chooser
 * stays beneath whatever it pushes, so closing that page returns to it. It keeps no state of its
 * own and is rebuilt from the farm id, the theme and the available width.
 */
#include "features/farm_records/presentation/pages/record_type_selection_page.h"

#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/farm_records/data/models/record_type.h"
#include "platform/routing/router.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::farm_records {
namespace {

using namespace engine;

// A fixed colour for the descriptions: unlike the card's other colours it does not follow the
// theme's colour scheme.
constexpr Color kStone = 0xFF78716C;
constexpr double kGap = 16;

// Nothing here waits for the pushed page, so the task is detached and its result dropped.
void push(BuildContext& context, const std::string& location) {
  auto pushing = platform::Router::of(context).pushAny(location);
  detach(std::move(pushing));
}

class RecordTypeCard final : public StatelessComponent {
 public:
  RecordTypeCard(FarmRecordType type, std::int64_t farmId) : type(type), farmId(farmId) {}
  FarmRecordType type;
  std::int64_t farmId;
  Node build(BuildContext& context) const override {
    const auto& t = theme::themeOf(context);
    const auto& s = t.colorScheme;
    const auto& info = recordTypeInfo(type);
    // The styles are copied before they are changed, so the weights and colours set here stay out
    // of the shared theme.
    TextStyle name = t.textTheme.titleMedium;
    name.fontWeight = 700;
    TextStyle description = t.textTheme.bodySmall;
    description.color = kStone;
    TextStyle add = t.textTheme.labelMedium;
    add.fontWeight = 700;
    add.color = s.primary;
    // Worked out during build and captured by value, so the tap needs nothing from this card
    // object. The context is captured by reference and has to outlive the callback.
    const std::string location = recordEntryLocation(farmId, type);
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column(
            {.mainAxis = MainAxisAlignment::Center, .crossAxis = CrossAxisAlignment::Center, .spacing = 10},
            {Box({.padding = EdgeInsets::all(14), .color = s.primary, .radius = BorderRadius::all(16)},
                 Icon(info.icon, {.size = 32, .color = s.onPrimary})),
             Text(info.displayName,
                  {.style = name, .align = TextAlign::Center, .maxLines = 2, .overflow = TextOverflow::Ellipsis}),
             Text(
                 info.description,
                 {.style = description, .align = TextAlign::Center, .maxLines = 2, .overflow = TextOverflow::Ellipsis}),
             Box({.padding = EdgeInsets::symmetric(12, 4),
                  .color = s.primary.withOpacity(0.12),
                  .radius = BorderRadius::all(12)},
                 Row({.size = MainAxisSize::Min, .spacing = 4},
                     {Icon("arrow_forward", {.size = 14, .color = s.primary}), Text("Add", {.style = add})}))}),
        .padding = EdgeInsets::all(16),
        .onTap = [location, &context] { push(context, location); },
        .borderRadius = BorderRadius::all(16),
        .elevated = true});
  }
};

}  // namespace

Node RecordTypeSelectionPage::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  const auto& s = t.colorScheme;
  // A local copy lets the callbacks below capture the farm id without holding on to this.
  const std::int64_t farm = farmId;
  TextStyle heading = t.textTheme.titleLarge;
  heading.fontWeight = 700;
  // Measured on the window, unlike the column count, which follows the room the grid itself gets.
  // The bound is strict: a width of 599 is narrow, 600 is not.
  const bool narrow = WindowMetrics::sizeOf(context).width < 600;

  Node header = Box(
      {.padding = EdgeInsets::all(20), .color = s.primaryContainer, .radius = BorderRadius::all(20)},
      Row({.spacing = 16}, {Box({.padding = EdgeInsets::all(12), .color = s.primary, .radius = BorderRadius::all(14)},
                                Icon("add_circle", {.size = 28, .color = s.onPrimary})),
                            Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 4},
                                            {Text("Select Record Type", {.style = heading}),
                                             Text("Choose the type of farm record you want to add",
                                                  {.style = t.textTheme.bodyMedium})}))}));

  // The column count depends on the width left for the grid, which is known only at layout: a
  // window 600 wide leaves it at most 568 after the scroll area's 16 on either side. Both values
  // are captured by copy because the builder can run after build has returned.
  Node grid = LayoutBuilder([farm, narrow](BuildContext&, BoxConstraints constraints) {
    std::vector<Node> cards;
    // This list decides which types are offered and in what order; a type absent from it cannot be
    // chosen here.
    for (auto type : implementedRecordTypes()) cards.push_back(make<RecordTypeCard>(type, farm));
    return Grid({.crossAxisCount = recordTypeGridColumns(constraints.maxWidth),
                 .childAspectRatio = narrow ? 1.3 : 1.1,
                 .mainAxisSpacing = kGap,
                 .crossAxisSpacing = kGap},
                std::move(cards));
  });

  // The page padding (none, but its width limit) goes inside the scroll
  // area: a scroll view laid out inside it would shrink to its content.
  Node content = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 20},
                        {header, Text("Available Record Types", {.style = heading}), grid});
  // The gradient box surrounds the scroll view, so the background stays in place while the content
  // moves over it.
  Node body = Box(
      {.gradient = Gradient{.colors = {s.primaryContainer.withOpacity(0.35), s.surface},
                            .begin = Alignment::topCenter(),
                            .end = Alignment::bottomCenter()}},
      ScrollView({.padding = EdgeInsets::all(16)}, make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{
                                                       .child = content, .padding = EdgeInsets::all(0)})));

  // Close pops the chooser itself, whereas the recording groups page is pushed on top and leaves
  // the chooser open underneath.
  return Scaffold(
      {.appBar = AppBar(
           {.titleText = "Add Farm Record",
            .leading = IconButton({.onPressed = [&context] { platform::Router::of(context).pop(); },
                                   .icon = "close",
                                   .tooltip = "Close"}),
            .actions = {TextButton(
                {.onPressed = [farm, &context] { push(context, farm_detail::farmLocation(farm, "recording-groups")); },
                 .label = "Recording groups",
                 .icon = "folder"})},
            .elevation = 0}),
       .body = body});
}

}  // namespace hub::farm_records
