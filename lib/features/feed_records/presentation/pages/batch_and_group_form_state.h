#pragma once
// What the feed usage and treatment forms share beyond the recording groups
// (record_groups_form_state.h): the farm's active bird batches (an entry may
// name one), loaded on opening with the groups; the page with its close and
// groups buttons; and the save that posts one record and keeps the input
// when it fails. Each form keeps its own "Record for" choice: a feed lot may
// fix it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client_provider.h"
#include "engine/ui/ui.h"
#include "features/farm_records/presentation/pages/record_groups_form_state.h"
#include "features/farm_records/presentation/widgets/record_form_parts.h"
#include "features/feed_records/data/active_bird_batches.h"
#include "platform/json/json_values.h"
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
  std::optional<engine::Node> batchField(const std::function<std::string(const nlohmann::json&)>& label,
                                         std::string hint = {}) {
    using namespace engine;
    if (batchesLoading_)
      return make<widgets::LoadingWidget>(
          widgets::LoadingWidgetProps{.message = "Loading batches...", .compact = true});
    if (batches_.empty()) return std::nullopt;
    std::vector<std::pair<std::int64_t, std::string>> items = {{0, "None"}};
    for (const nlohmann::json& b : batches_) items.push_back({*platform::intAt(b, "id"), label(b)});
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
        farm_records::recordGroupsAction(!this->groups_.empty(), [this] { engine::detach(this->openGroups()); }));
    return farm_records::recordFormScaffold(
        std::move(title), [this] { this->leave(); }, std::move(actions), this->form_, std::move(fields));
  }

  // Posts `body` to the farm's `collection` (saveRecord).
  engine::Task<void> postRecord(const std::string& collection, const nlohmann::json& body, std::string savedMessage) {
    auto sending = this->ref()
                       .read(apiClientProvider)
                       ->post("/farmers/farms/" + std::to_string(this->farmId()) + "/" + collection, body);
    return this->saveRecord(std::move(sending), std::move(savedMessage));
  }

  std::vector<nlohmann::json> batches_;
  bool batchesLoading_ = false;
  std::optional<std::int64_t> batchId_;

 private:
  engine::Task<void> loadBatches() {
    this->setState([this] { batchesLoading_ = true; });
    try {
      auto loading = loadActiveBirdBatches(this->ref().read(apiClientProvider), this->farmId());
      batches_ = co_await loading;
    } catch (...) {
      // Without batches the entry is simply not tied to one.
    }
    this->setState([this] { batchesLoading_ = false; });
  }
};

}  // namespace hub::feed_records
