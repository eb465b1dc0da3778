/*
 * Draws a rate as bold text coloured by a threshold that the caller supplies.
 */
#include "features/flock_records/presentation/widgets/record_rate_text.h"

#include "core/theme/app_theme_scope.h"
#include "features/flock_records/data/flock_record_fields.h"

namespace hub::flock_records {

engine::Color recordRateColor(double rate, double goodFrom) {
  // Rounding plays no part: with a threshold of 80, a rate of 79.96 reads "80.0%" yet gets the low
  // colour.
  return isGoodRate(rate, goodFrom) ? kGoodRateColor : kLowRateColor;
}

engine::Node recordRateText(engine::BuildContext& context, double rate, double goodFrom, std::string prefix) {
  engine::TextStyle style = theme::themeOf(context).textTheme.bodyMedium;
  style.fontWeight = 700;
  style.color = recordRateColor(rate, goodFrom);
  return engine::Text(prefix + percentText(rate), {.style = style});
}

}  // namespace hub::flock_records
