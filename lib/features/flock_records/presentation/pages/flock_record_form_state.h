#pragma once
// What the bird batch, breeding and incubator forms share: the "Record for"
// choice with the farm's groups, the app bar with its close and groups
// buttons, and the save that sends one record per press and keeps the
// input when it fails. A form says what it sends (send) and what it shows
// once it is saved (savedMessage).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/ui.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/farm_records/data/record_field_values.h"
#include "features/farm_records/data/recording_groups_service.h"
#include "features/farm_records/presentation/widgets/record_for_choice.h"
#include "features/farm_records/presentation/widgets/record_form_parts.h"
#include "features/flock_records/presentation/pages/record_group_selection.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/submit_guard.h"

namespace hub::flock_records {

template <class FormPage>
class FlockRecordFormState : public platform::ConsumerState<FormPage> {
 protected:
  // Starts the first load of the farm's groups (from initState).
  void loadGroupsOnOpening() { engine::detach(loadGroups()); }

  engine::Node groupChoice() {
    return farm_records::recordForChoice(
        {.groups = &groups_.groups(),
         .loading = groups_.loading(),
         .byGroup = groups_.byGroup,
         .selectedGroupId = groups_.groupId,
         .groupError = groups_.error,
         .onByGroupChanged = [this](bool on) { this->setState([&] { groups_.setByGroup(on); }); },
         .onGroupSelected = [this](std::optional<std::int64_t> id) { this->setState([&] { groups_.select(id); }); },
         .onSetUpGroups = [this] { engine::detach(openGroups()); }});
  }

  engine::Node saveButton() {
    return farm_records::recordSaveButton("Save Record", submit_, [this] { return save(); });
  }

  engine::Node scaffold(std::string title, std::vector<engine::Node> fields) {
    return farm_records::recordFormScaffold(
        std::move(title), [this] { widgets::popOrGo(this->context(), farmLocation()); },
        {farm_records::recordGroupsAction(!groups_.groups().empty(), [this] { engine::detach(openGroups()); })}, form_,
        std::move(fields));
  }

  // Turns the input into the record and starts sending it; throws when the
  // input cannot become one.
  virtual engine::Task<void> send() = 0;
  virtual std::string savedMessage() const = 0;

  std::int64_t farmId() const { return this->widget().farmId; }

  engine::FormController form_;
  widgets::SubmitGuard submit_{*this};  // one save at a time
  RecordGroupSelection groups_;

 private:
  std::string farmLocation() const { return farm_detail::farmLocation(farmId()); }

  engine::Task<void> loadGroups() {
    try {
      auto loading = this->ref().read(farm_records::recordingGroupsServiceProvider)->list(farmId());
      auto loaded = co_await loading;
      this->setState([&] { groups_.finishLoad(std::move(loaded)); });
    } catch (...) {
      const auto failure = std::current_exception();
      this->setState([&] { groups_.failLoad(failure); });
    }
  }

  engine::Task<void> openGroups() {
    auto pushing = platform::Router::of(this->context()).pushAny(farm_records::recordingGroupsLocation(farmId()));
    co_await pushing;
    auto reloading = loadGroups();
    co_await reloading;
  }

  engine::Task<void> save() {
    const bool fieldsValid = form_.validate();
    bool groupValid = false;
    this->setState([&] { groupValid = groups_.validate(); });
    if (!fieldsValid || !groupValid) co_return;
    std::optional<std::string> failure;
    try {
      auto sending = send();
      co_await sending;
    } catch (...) {
      failure = farm_records::recordErrorMessage(std::current_exception());
    }
    if (failure) {
      engine::showFloatingMessage(this->context(), {.text = *failure});
      co_return;
    }
    engine::showFloatingMessage(this->context(), {.text = savedMessage()});
    widgets::popOrGo(this->context(), farmLocation());
  }
};

}  // namespace hub::flock_records
