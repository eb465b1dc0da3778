/*
 * Holds the one reader of farm records that the tools share, starting with a stand-by that answers
 * every query with nothing. Callers can therefore use localFarmRecords without a null check,
 * whether or not a reader has been installed.
 */
#include "core/ai/records/local_farm_records.h"

namespace hub::ai {

namespace {

class NoFarmRecords : public LocalFarmRecords {
 public:
  engine::Task<std::vector<offline::LocalDailyFarmLog>> dailyLogs(std::int64_t, std::optional<platform::DateTime>,
                                                                  std::optional<platform::DateTime>) const override {
    co_return std::vector<offline::LocalDailyFarmLog>{};
  }
  engine::Task<std::int64_t> countDistinctLogDays(std::int64_t) const override { co_return 0; }
  engine::Task<std::optional<platform::DateTime>> lastCacheTime(std::int64_t) const override { co_return std::nullopt; }
  engine::Task<std::optional<std::string>> farmName(std::int64_t) const override { co_return std::nullopt; }
};

// Returns the pointer by reference, so one function serves both reading and replacing it. Its
// statics are set up on the first call, whichever caller comes first.
const LocalFarmRecords*& installed() {
  static const NoFarmRecords none;
  static const LocalFarmRecords* records = &none;
  return records;
}

}  // namespace

void installLocalFarmRecords(const LocalFarmRecords& records) { installed() = &records; }

const LocalFarmRecords& localFarmRecords() { return *installed(); }

}  // namespace hub::ai
