#pragma once
// LocalCollaborationLossRecord: a loss record of a collaboration kept on the
// device when the back end could not take it.

#include <optional>
#include <string>

#include "core/offline/local_collab_record.h"

namespace hub::offline {

struct LocalCollaborationLossRecord : LocalCollabRecord {
  std::string itemType;
  std::optional<double> quantity;
  std::optional<double> valueAmount;
  std::optional<std::string> notes;
  std::optional<platform::DateTime> recordDate;
};

}  // namespace hub::offline
