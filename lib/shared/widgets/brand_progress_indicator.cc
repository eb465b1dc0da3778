/*
 * Builds a circular spinner from one size, used for both the fixed box and the indicator, coloured
 * from the current theme.
 */
#include "shared/widgets/brand_progress_indicator.h"

#include "core/theme/app_theme_scope.h"

namespace hub::widgets {

using namespace engine;

Node BrandProgressIndicator::build(BuildContext& context) const {
  Color c = theme::themeOf(context).colorScheme.onPrimary;
  return SizedBox(size, size, Progress({.kind = ProgressKind::Circular, .size = size, .strokeWidth = 2, .color = c}));
}

}  // namespace hub::widgets
