/*
 * Keeps the mode, the chosen group and the error message in step while the user switches between
 * farm and group and while group lists arrive. Each change of the choice clears the old message,
 * and only validate() sets one.
 */
#include "features/flock_records/presentation/pages/record_group_selection.h"

#include <algorithm>

#include "features/farm_records/presentation/widgets/record_for_choice.h"

namespace hub::flock_records {

using farm_records::recordGroupError;

void RecordGroupSelection::setByGroup(bool on) {
  byGroup = on;
  error.reset();
  if (!on) groupId.reset();
}

void RecordGroupSelection::select(std::optional<std::int64_t> id) {
  groupId = id;
  error.reset();
}

const RecordGroupSelection::Groups& RecordGroupSelection::groups() const {
  // Static, because the function returns a reference that must outlive the call.
  static const Groups none;
  return loaded.hasValue() ? *loaded.value() : none;
}

void RecordGroupSelection::finishLoad(Groups fresh) {
  loaded = platform::AsyncValue<Groups>::data(std::move(fresh));
  const Groups& now = groups();
  // With group 7 chosen and a fresh list of 3 and 5, the choice is cleared but the mode stays by
  // group, so validate() asks for a new one.
  if (groupId && std::none_of(now.begin(), now.end(), [&](const auto& g) { return g.id == groupId; })) groupId.reset();
  // Without groups the chips can only show "Whole farm"; so is the record.
  if (now.empty()) setByGroup(false);
}

void RecordGroupSelection::failLoad(std::exception_ptr failure) { loaded = loaded.withError(std::move(failure)); }

bool RecordGroupSelection::validate() {
  error = recordGroupError(byGroup, groupId);
  return !error;
}

}  // namespace hub::flock_records
