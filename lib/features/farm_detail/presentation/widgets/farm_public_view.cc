/*
 * Builds a farm's public page in one pass from the record it is given, with no loading or state of
 * its own. A missing record leads to a short page with a way back. Otherwise the logo, the details
 * card and, if an owner is known, two links are gathered into a column. Both outcomes go through
 * the same page helper, so they share the app bar and the padding.
 */
#include "features/farm_detail/presentation/widgets/farm_public_view.h"

#include "core/config/app_config.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "features/farm_detail/presentation/widgets/farm_info_row.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "features/profile/locations/profile_locations.h"
#include "platform/routing/router.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::farm_detail {

using namespace engine;

namespace {

constexpr Color kFarmGreen{0xFF43A047};

// The common frame of both outcomes: a title bar above a padded body.
Node page(std::string title, Node body) {
  return Scaffold(
      {.appBar = AppBar({.titleText = std::move(title)}),
       .body = make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{.child = std::move(body)})});
}

// Without an address the result is an empty node. The gap below the image belongs to this column,
// so a farm without a logo leaves no blank space at the top. The icon stands in when an address
// exists but the image cannot be shown.
Node logo(const FarmDetailRecord& farm) {
  auto address = AppConfig::resolveImageUrl(farm.logoUrl);
  if (!address) return Node();
  return Column(
      {.size = MainAxisSize::Min},
      {Center(Image(ImageSource::url(*address), {.width = 120,
                                                 .height = 120,
                                                 .fit = BoxFit::Cover,
                                                 .radius = BorderRadius::all(12),
                                                 .error = Icon("agriculture", {.size = 80, .color = kFarmGreen})})),
       SizedBox(std::nullopt, 16)});
}

}  // namespace

Node FarmPublicView::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  // Returning here is what makes the dereference of the farm below valid.
  if (!farm)
    return page("Farm", make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
                            .icon = "agriculture",
                            .title = "Farm not found",
                            .message = "This farm may have been removed or you lack access.",
                            .action = FilledButton({.onPressed = [&context] { platform::Router::of(context).pop(); },
                                                    .label = "Go back",
                                                    .icon = "arrow_back"})}));
  const FarmDetailRecord& f = *farm;
  // Name and location keep their rows even when unknown, with a dash as the value; the later rows
  // depend on their data.
  std::vector<Node> about = {Text("About this farm", {.style = t.textTheme.titleLarge}), SizedBox(std::nullopt, 12),
                             make<FarmInfoRow>("Name", f.name.value_or("\u2014")),
                             make<FarmInfoRow>("Location", f.location.value_or("\u2014"))};
  if (auto area = f.totalArea) about.push_back(make<FarmInfoRow>("Size", *area + " (area units)"));
  // Only the year is shown here: a farm established on 2015-04-20 reads "2015".
  if (auto year = f.established("yyyy")) about.push_back(make<FarmInfoRow>("Established", *year));
  // A description of nothing but spaces would leave a heading over an empty text, so it is
  // skipped. Trimming serves this test alone, and the text is shown as received.
  if (auto description = f.description; description && !trim(*description).empty()) {
    about.push_back(SizedBox(std::nullopt, 12));
    about.push_back(Text("Description", {.style = t.textTheme.titleSmall}));
    about.push_back(SizedBox(std::nullopt, 6));
    about.push_back(Text(*description, {.style = t.textTheme.bodyMedium}));
  }
  std::vector<Node> column = {
      logo(f),
      make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
          .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(about)),
          .padding = EdgeInsets::all(16)}),
      SizedBox(std::nullopt, 16)};
  // Both links need the owner's id, so they appear or vanish together. The handlers copy the id,
  // because the local variable is gone by the time of a tap.
  if (auto owner = f.farmerId) {
    column.push_back(
        FilledButton({.onPressed =
                          [&context, id = *owner] {
                            detach(platform::Router::of(context).pushAny(marketplace::paths::storefrontRoute(id)));
                          },
                      .label = "Browse products from this farm",
                      .icon = "storefront"}));
    column.push_back(SizedBox(std::nullopt, 8));
    column.push_back(OutlinedButton({.onPressed =
                                         [&context, id = *owner] {
                                           detach(
                                               platform::Router::of(context).pushAny(profile::userProfileLocation(id)));
                                         },
                                     .label = "View seller profile",
                                     .icon = "person"}));
  }
  // The farm's name becomes the page title, or "Farm" when it has none.
  return page(f.name.value_or("Farm"),
              ScrollView(Padding(
                  EdgeInsets::all(16),
                  Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(column)))));
}

}  // namespace hub::farm_detail
