#pragma once
// LocalCollaborationLossRecord: a loss record of a collaboration kept on the
// device when the back end could not take it.

#include <optional>
#include <string>

#include "core/utils/decimal_amount.h"
#include "features/collaboration/data/local_collab_record.h"

namespace hub::offline {

struct LocalCollaborationLossRecord : LocalCollabRecord {
  std::string itemType;
  std::optional<double> quantity;
  std::optional<DecimalAmount> valueAmount;
  std::optional<std::string> notes;
  std::optional<platform::DateTime> recordDate;
};

}  // namespace hub::offline
