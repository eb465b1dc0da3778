#pragma once
// One farm as its screen loads it: the device's copy first when there is
// one, then the server's, which replaces it. A failed load keeps a farm that
// is shown, except when the server no longer has it (404), which also makes
// the device forget it; with no farm shown the state is a FarmLoadFailure.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/async/task.h"
#include "features/farm_detail/data/farm_detail_record.h"
#include "platform/state/async_value.h"
#include "platform/state/latest_load.h"
#include "platform/state/notifier_provider.h"

namespace hub::farm_detail {

// Why the farm could not be shown; `notFound` when the server has no such farm.
struct FarmLoadFailure : std::runtime_error {
  FarmLoadFailure(const std::string& text, bool notFound) : std::runtime_error(text), notFound(notFound) {}
  bool notFound;
};

// The farm; none when the server's answer was no object.
using FarmDetailState = platform::AsyncValue<std::optional<FarmDetailRecord>>;

class FarmDetailNotifier : public platform::Notifier<FarmDetailState> {
 public:
  explicit FarmDetailNotifier(std::int64_t farmId) : farmId_(farmId) {}
  FarmDetailState build() override { return FarmDetailState::loading(); }
  // Reads the device's copy and then the server's; only the newest load speaks.
  engine::Task<void> load();
  // Drops what is shown (the screen starts over).
  void clear();

 private:
  std::int64_t farmId_;
  platform::LatestLoad newest_;
};

inline const auto farmDetailProvider = platform::NotifierProvider<FarmDetailNotifier>::family<std::int64_t>(
    [](const std::int64_t& farmId) { return std::make_unique<FarmDetailNotifier>(farmId); }, true);

}  // namespace hub::farm_detail
