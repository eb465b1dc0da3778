#pragma once
// What the sales and other record forms share: the form and its save, which
// stores the record through the engagement service once per press, shows
// how it went and, once stored, goes back. A form says what it stores
// (store: one call of store_sales_record.h) and what it shows once stored
// (savedMessage).

#include <optional>
#include <string>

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
  using Service = std::shared_ptr<engagement::EngagementService>;
  // Stores the form's record: none, or what went wrong.
  virtual engine::Task<std::optional<std::string>> store(Service service) = 0;
  virtual std::string savedMessage() const = 0;

  engine::Task<void> save() {
    if (!form_.validate()) co_return;
    auto storing = store(this->ref().read(engagement::engagementServiceProvider));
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
