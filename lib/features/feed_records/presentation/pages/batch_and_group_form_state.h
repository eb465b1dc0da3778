#pragma once
// What the feed usage and treatment forms share beyond the recording groups
// (record_groups_form_state.h): the farm's active bird batches (an entry may
// name one), loaded on opening with the groups; the page with its close and
// groups buttons; and the save that sends one record and keeps the input
// when it fails. Each form keeps its own "Record for" choice: a feed lot may
// fix it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/ui.h"
#include "features/farm_records/presentation/pages/record_groups_form_state.h"
#include "features/farm_records/presentation/widgets/record_form_parts.h"
#include "features/feed_records/data/active_bird_batch.h"
#include "features/feed_records/data/feed_records_service.h"
#include "platform/state/async_value.h"
#include "shared/widgets/loading_widget.h"

namespace hub::feed_records {

template <class FormPage>
class BatchAndGroupFormState : public farm_records::RecordGroupsFormState<FormPage> {
 protected:
  // Starts both loads, the batches first (from initState).
  void loadBatchesAndGroups() {
    engine::detach(loadBatches());
    engine::detach(this->loadGroups());
  }

  // "Loading batches..." while they load; then, when the farm has active
  // batches, the "Bird Batch (Optional)" drop-down ("None" first, each batch
  // named by `label`, `hint` under it when given); otherwise nothing.
  std::optional<engine::Node> batchField(const std::function<std::string(const ActiveBirdBatch&)>& label,
                                         std::string hint = {}) {
    using namespace engine;
    if (batches_.isLoading())
      return make<widgets::LoadingWidget>(
          widgets::LoadingWidgetProps{.message = "Loading batches...", .compact = true});
    if (!batches_.hasValue() || batches_.value()->empty()) return std::nullopt;
    std::vector<std::pair<std::int64_t, std::string>> items = {{0, "None"}};
    for (const ActiveBirdBatch& b : *batches_.value()) items.push_back({b.id, label(b)});
    Node choice = DropdownOf<std::int64_t>(
        {.items = std::move(items),
         .value = batchId_.value_or(0),
         .onChanged =
             [this](std::int64_t id) {
               this->setState([&] { batchId_ = id ? std::optional<std::int64_t>(id) : std::nullopt; });
             },
         .label = "Bird Batch (Optional)"});
    if (hint.empty()) return choice;
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 4},
                  {std::move(choice), Text(std::move(hint))});
  }

  // The page: `title`, close, `actions` and then the groups button.
  engine::Node scaffold(std::string title, std::vector<engine::Node> fields, std::vector<engine::Node> actions = {}) {
    actions.push_back(
        farm_records::recordGroupsAction(!this->groups().empty(), [this] { engine::detach(this->openGroups()); }));
    return farm_records::recordFormScaffold(
        std::move(title), [this] { this->leave(); }, std::move(actions), this->form_, std::move(fields));
  }

  std::shared_ptr<FeedRecordsService> service() { return this->ref().read(feedRecordsServiceProvider); }

  // The farm's active batches: loading from the start, since the load starts with the form.
  platform::AsyncValue<std::vector<ActiveBirdBatch>> batches_ =
      platform::AsyncValue<std::vector<ActiveBirdBatch>>::loading();
  std::optional<std::int64_t> batchId_;

 private:
  engine::Task<void> loadBatches() {
    auto loaded = platform::AsyncValue<std::vector<ActiveBirdBatch>>::loading();
    try {
      auto loading = service()->activeBirdBatches(this->farmId());
      loaded = platform::AsyncValue<std::vector<ActiveBirdBatch>>::data(co_await loading);
    } catch (...) {
      // Without batches the entry is simply not tied to one.
      loaded = platform::AsyncValue<std::vector<ActiveBirdBatch>>::error(std::current_exception());
    }
    this->setState([&] { batches_ = std::move(loaded); });
  }
};

}  // namespace hub::feed_records
