#pragma once
// LocalCollaborationHatchRecord: a hatch record of a collaboration kept on
// the device when the back end could not take it.

#include <cstdint>
#include <optional>
#include <string>

#include "features/collaboration/data/local_collab_record.h"

namespace hub::offline {

struct LocalCollaborationHatchRecord : LocalCollabRecord {
  std::int64_t chicksHatched = 0;
  std::optional<std::string> notes;
  std::optional<platform::DateTime> recordDate;
};

}  // namespace hub::offline
