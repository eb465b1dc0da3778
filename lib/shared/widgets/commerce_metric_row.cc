/*
 * Builds a label and a value on one line; the label expands, which pushes the value to the far
 * end.
 */
#include "shared/widgets/commerce_metric_row.h"

#include "core/theme/app_theme_scope.h"

namespace hub::widgets {

using namespace engine;

Node CommerceMetricRow::build(BuildContext& context) const {
  const auto& tt = theme::themeOf(context).textTheme;
  // Emphasis changes the value alone; the label stays in bodyMedium.
  TextStyle value = props.emphasize ? tt.titleMedium : tt.bodyMedium;
  value.fontWeight = props.emphasize ? 700 : 500;
  return Padding(EdgeInsets::symmetric(0, 4),
                 Row({Expanded(Text(props.label, {.style = tt.bodyMedium})), Text(props.value, {.style = value})}));
}

}  // namespace hub::widgets
