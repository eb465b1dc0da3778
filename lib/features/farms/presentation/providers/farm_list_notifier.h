#pragma once
// The farm list as it loads: the device's farms first when there are any,
// then the server's list merged with them. Only the newest load speaks: an
// older answer arriving late is dropped. A failed load keeps the farms shown;
// with none shown it is the error "Failed to load farms".

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"
#include "platform/state/async_value.h"
#include "platform/state/notifier_provider.h"

namespace hub::farms {

class FarmListNotifier : public platform::Notifier<platform::AsyncValue<std::vector<nlohmann::json>>> {
 public:
  platform::AsyncValue<std::vector<nlohmann::json>> build() override;
  engine::Task<void> load();

 private:
  int generation_ = 0;
};

inline const auto farmListProvider = platform::NotifierProvider<FarmListNotifier>::autoDispose(
    [] { return std::make_unique<FarmListNotifier>(); }, "farmListProvider");

}  // namespace hub::farms
