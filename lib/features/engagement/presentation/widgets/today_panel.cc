#include "features/engagement/presentation/widgets/today_panel.h"

#include "features/engagement/presentation/providers/today_providers.h"
#include "features/engagement/presentation/widgets/today_cards.h"

namespace hub::engagement {
namespace {

using namespace engine;

template <typename Record, typename Card>
Node panel(const platform::AsyncValue<Record>& value) {
  // A failure hides the card until the next try; a reload keeps it on screen.
  if (value.hasError()) return SizedBox(0, 0);
  if (value.hasValue()) return make<Card>(*value.value());
  return make<TodaySkeleton>();
}

}  // namespace

Node TodayPanel::build(BuildContext&, platform::WidgetRef& ref) const {
  if (role == "farmer") return panel<FarmerToday, FarmerTodayCard>(ref.watch(farmerTodayProvider));
  if (role == "customer") return panel<CustomerToday, CustomerTodayCard>(ref.watch(customerTodayProvider));
  return SizedBox(0, 0);
}

}  // namespace hub::engagement
