#pragma once
// The collaboration list as it loads. Online: the collaborations made on
// this device that the server does not have yet, first (with their sync
// badge), then the server's list. When the server cannot be reached, or the
// device is offline: every collaboration the device holds, marked as the
// device's copy. An error answer keeps what is shown and says so. A sync
// pass that changed `collaborations` reloads it; only the newest load speaks.

#include <variant>

#include "features/collaboration/data/collaboration.h"
#include "platform/state/list_notifier.h"

namespace hub::collaboration {

struct CollaborationListRow {
  Collaboration collaboration;
  bool offlineCopy = false;  // listed from the device because the server could not be used
};

using CollaborationList = platform::ListNotifier<CollaborationListRow, std::monostate>;

platform::ListSource<CollaborationListRow, std::monostate> collaborationListSource(platform::Ref ref);

// The device's unsent rows first, then the server's; an offline answer is the whole list.
std::vector<CollaborationListRow> mergeCollaborationLists(const std::vector<CollaborationListRow>& unsent,
                                                          std::vector<CollaborationListRow> server);

inline const auto collaborationListProvider = platform::NotifierProvider<CollaborationList>::autoDispose(
    [] { return std::make_unique<CollaborationList>(collaborationListSource); }, "collaborationListProvider");

}  // namespace hub::collaboration
