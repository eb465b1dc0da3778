#pragma once
// What the record forms that offer the farm's recording groups share: the
// groups, loaded on opening (only the first load shows progress; a failed
// load keeps the list as it was); the groups page opened from the form,
// after which they load again; the form and its save; and the way back to
// where the form was opened from.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/ui.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/farm_records/data/record_field_values.h"
#include "features/farm_records/data/recording_group.h"
#include "features/farm_records/data/recording_groups_service.h"
#include "features/farm_records/presentation/widgets/record_for_choice.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"

namespace hub::farm_records {

template <class FormPage>
class RecordGroupsFormState : public platform::ConsumerState<FormPage> {
 protected:
  // Back to where the form was opened from, or to the farm when it was opened directly.
  void leave() { widgets::popOrGo(this->context(), farmLocation()); }

  std::string farmLocation() const { return farm_detail::farmLocation(farmId()); }
  std::int64_t farmId() const { return this->widget().farmId; }

  // The groups known so far (none before the first load, the last ones
  // after a failed reload).
  const std::vector<RecordingGroup>& groups() const {
    static const std::vector<RecordingGroup> none;
    return groups_.hasValue() ? *groups_.value() : none;
  }
  // The first load is under way (a reload shows no progress).
  bool groupsLoading() const { return groups_.isLoading(); }

  engine::Task<void> loadGroups() {
    try {
      auto loading = this->ref().read(recordingGroupsServiceProvider)->list(farmId());
      auto groups = co_await loading;
      this->setState([&] {
        groups_ = platform::AsyncValue<std::vector<RecordingGroup>>::data(std::move(groups));
        forgetUnlistedGroups();
      });
    } catch (...) {
      // The list stays as it was.
      const auto failure = std::current_exception();
      this->setState([&] { groups_ = groups_.withError(failure); });
    }
  }

  // After a load: a chosen group that is no longer listed (deleted on the
  // groups page) is forgotten, so that it is never sent.
  virtual void forgetUnlistedGroups() {}
  bool listed(std::int64_t id) const {
    return std::any_of(groups().begin(), groups().end(), [&](const RecordingGroup& g) { return g.id == id; });
  }
  void forgetIfUnlisted(std::optional<std::int64_t>& chosen) const {
    if (chosen && !listed(*chosen)) chosen.reset();
  }

  engine::Task<void> openGroups() {
    auto pushing = platform::Router::of(this->context()).pushAny(recordingGroupsLocation(farmId()));
    co_await pushing;
    auto reloading = loadGroups();
    co_await reloading;
  }

  // Awaits `sending` (the request, started; the save button's action spins
  // meanwhile): a failure is shown and the input stays; once sent, `savedMessage` is
  // shown and the form leaves.
  template <class Answer>
  engine::Task<void> saveRecord(engine::Task<Answer> sending, std::string savedMessage) {
    std::optional<std::string> failure;
    try {
      co_await sending;
    } catch (...) {
      failure = recordErrorMessage(std::current_exception());
    }
    if (failure) {
      engine::showFloatingMessage(this->context(), {.text = *failure});
      co_return;
    }
    engine::showFloatingMessage(this->context(), {.text = std::move(savedMessage)});
    leave();
  }

  engine::FormController form_;
  platform::AsyncValue<std::vector<RecordingGroup>> groups_ =
      platform::AsyncValue<std::vector<RecordingGroup>>::loading();
};

}  // namespace hub::farm_records
