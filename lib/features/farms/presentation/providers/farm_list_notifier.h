#pragma once
// The farm list as it loads: the device's farms first when there are any,
// then the server's list merged with them (farm_list_merge). Only the newest
// load speaks; a failed load keeps the farms shown, and with none shown the
// page says "Failed to load farms". A sync pass that changed the farms
// reloads it.

#include <variant>

#include "features/farms/data/farm_list_entry.h"

#include "platform/state/list_notifier.h"

namespace hub::farms {

using FarmList = platform::ListNotifier<FarmListEntry, std::monostate>;

platform::ListSource<FarmListEntry, std::monostate> farmListSource(platform::Ref ref);

inline const auto farmListProvider = platform::NotifierProvider<FarmList>::autoDispose(
    [] { return std::make_unique<FarmList>(farmListSource); }, "farmListProvider");

}  // namespace hub::farms
