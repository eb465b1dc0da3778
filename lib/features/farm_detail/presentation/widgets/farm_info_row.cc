/*
 * Sets a bold label in a box 120 wide and gives the value the remaining width, so that the values
 * of stacked rows start at the same edge.
 */
#include "features/farm_detail/presentation/widgets/farm_info_row.h"

#include "core/theme/app_theme_scope.h"

namespace hub::farm_detail {

using namespace engine;

Node FarmInfoRow::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  return Padding(
      EdgeInsets::symmetric(0, 8),
      Row({.crossAxis = CrossAxisAlignment::Start},
          {SizedBox(120, std::nullopt, Text(label, {.style = t.textTheme.bodyMedium.merged({.fontWeight = 700})})),
           Expanded(Text(value, {.style = t.textTheme.bodyMedium}))}));
}

}  // namespace hub::farm_detail
