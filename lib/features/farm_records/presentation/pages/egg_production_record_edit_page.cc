/*
 * Loads one egg record through its provider and shows an error view, the form or a loading view,
 * depending on the provider's state. A retry invalidates the provider, and the watch in build then
 * brings the page its new state.
 */
#include "features/farm_records/presentation/pages/egg_production_record_edit_page.h"

#include "engine/async/uncaught.h"
#include "features/farm_records/presentation/pages/egg_production_record_form.h"
#include "features/farm_records/presentation/providers/egg_production_record_provider.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::farm_records {

using namespace engine;

namespace {

class EggProductionRecordEditPageState final : public platform::ConsumerState<EggProductionRecordEditPage> {
  // Both the watch and the retry take their key from here; with differing keys a retry would
  // reload some other record.
  auto record() const { return eggProductionRecordProvider(EggRecordKey{widget().farmId, widget().recordId}); }

 public:
  Node build(BuildContext&, platform::WidgetRef& ref) override {
    const auto& value = ref.watch(record());
    const widgets::AsyncViewOptions options{
        .onRetry = [this] { this->ref().invalidate(record()); },
        .errorText = [](std::exception_ptr error) { return describeException(error); },
        .errorIcon = "error_outline"};
    // Tested before the value, so a state that holds both shows the error.
    if (value.hasError())
      return Scaffold({.appBar = AppBar({}), .body = widgets::asyncErrorView(value.error(), options)});
    // Returned without a Scaffold because the form builds its own.
    if (value.hasValue()) return make<EggProductionRecordForm>(widget().farmId, *value.value());
    return Scaffold({.body = make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{
                         .child = widgets::asyncLoadingView(options), .padding = EdgeInsets{}})});
  }
};

}  // namespace

std::unique_ptr<StateBase> EggProductionRecordEditPage::createState() const {
  return std::make_unique<EggProductionRecordEditPageState>();
}

}  // namespace hub::farm_records
