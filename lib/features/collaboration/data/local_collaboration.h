#pragma once
// LocalCollaboration: a shared venture of several farmers saved on the
// device, one field per column of `collaborations`.

#include <cstdint>
#include <optional>
#include <string>

#include "core/offline/local_sync_fields.h"

namespace hub::offline {

struct LocalCollaboration : LocalSyncFields {
  std::string name;
  std::string purpose;
  std::string status = "active";
  std::string distributionMode = "proportional";
  std::string currency = "MWK";
};

}  // namespace hub::offline
