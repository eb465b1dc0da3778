#include "features/farm_records/presentation/pages/egg_production_record_edit_page.h"

#include "core/network/api_client_provider.h"
#include "engine/async/uncaught.h"
#include "features/farm_records/presentation/pages/egg_production_record_form.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/error_display_widget.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::farm_records {

using namespace engine;
using nlohmann::json;

namespace {

class EggProductionRecordEditPageState final : public platform::ConsumerState<EggProductionRecordEditPage> {
  bool loading_ = true;
  std::optional<std::string> error_;
  std::optional<json> record_;

  void initState() override { detach(load()); }

  Task<void> load() {
    setState([this] {
      loading_ = true;
      error_.reset();
    });
    std::optional<json> record;
    std::optional<std::string> failure;
    try {
      auto asking = ref()
                        .read(apiClientProvider)
                        ->get("/farmers/farms/" + std::to_string(widget().farmId) + "/daily-logs/" +
                              std::to_string(widget().recordId));
      ApiResponse answer = co_await asking;
      if (answer.data.is_object())
        record = std::move(answer.data);
      else
        failure = "Invalid response";
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = describeException(std::current_exception());
    }
    setState([&] {
      record_ = std::move(record);
      error_ = failure;
      loading_ = false;
    });
  }

 public:
  Node build(BuildContext&, platform::WidgetRef&) override {
    if (loading_)
      return Scaffold(
          {.body = make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{
               .child = make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{}), .padding = EdgeInsets{}})});
    if (error_ || !record_)
      return Scaffold({.appBar = AppBar({}),
                       .body = make<widgets::ErrorDisplayWidget>(
                           widgets::ErrorDisplayWidgetProps{.message = error_.value_or("Invalid response"),
                                                            .onRetry = [this] { detach(load()); },
                                                            .icon = "error_outline"})});
    return make<EggProductionRecordForm>(widget().farmId, record_);
  }
};

}  // namespace

std::unique_ptr<StateBase> EggProductionRecordEditPage::createState() const {
  return std::make_unique<EggProductionRecordEditPageState>();
}

}  // namespace hub::farm_records
