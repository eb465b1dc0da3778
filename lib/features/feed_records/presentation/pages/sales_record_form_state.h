#pragma once
// What the sales and other record forms share: the form and its save, which
// stores the record through the engagement service once per press, shows
// how it went and, once stored, goes back. A form says what it stores
// (record) and what it shows once stored (savedMessage).

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/ui.h"
#include "features/engagement/data/engagement_service.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/feed_records/data/store_sales_record.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"

namespace hub::feed_records {

template <class FormPage>
class SalesRecordFormState : public platform::ConsumerState<FormPage> {
 protected:
  virtual nlohmann::json record() = 0;
  virtual std::string savedMessage() const = 0;

  engine::Task<void> save() {
    if (!form_.validate()) co_return;
    const auto stored = record();
    auto storing = storeSalesRecord(this->ref().read(engagement::engagementServiceProvider), stored);
    const auto failure = co_await storing;
    if (failure) {
      engine::showFloatingMessage(this->context(), {.text = *failure});
      co_return;
    }
    engine::showFloatingMessage(this->context(), {.text = savedMessage()});
    // Back to where the form was opened from, or to the farm when it was opened directly.
    widgets::popOrGo(this->context(), farm_detail::farmLocation(this->widget().farmId));
  }

  engine::FormController form_;
};

}  // namespace hub::feed_records
