#pragma once
// The tables each ended sync pass changed, for the lists that show their
// rows (platform/state/list_notifier.h): a list's source takes this stream.

#include <set>
#include <string>

#include "platform/state/provider_container.h"
#include "platform/streams/stream.h"

namespace hub::offline {

// The announcements of the sync service `ref` watches; none without one.
platform::Stream<std::set<std::string>> syncTableChanges(platform::Ref ref);

}  // namespace hub::offline
