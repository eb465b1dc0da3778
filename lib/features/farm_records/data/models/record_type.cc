/*
 * Holds one table of texts, icons and route segments for the record kinds and answers lookups from
 * it by using the enum value as the index. The chooser's list, its grid width and the entry form's
 * path are also worked out here.
 */
#include "features/farm_records/data/models/record_type.h"

#include <array>

namespace hub::farm_records {

namespace {

// Rows must follow the order of FarmRecordType. A new kind needs its row at the same position and
// a larger array size.
constexpr std::array<FarmRecordTypeInfo, 9> kInfo = {{
    {"Daily Farm Log", "daily-logs", "assignment", "Record daily farm operations"},
    {"Egg Production Record", "egg-production", "egg",
     "Track egg collection and sales; optional by group (e.g. per cage)"},
    {"Feed Usage Record", "feed-records", "restaurant", "Log feed consumption and costs"},
    {"Incubator / Hatchery Record", "incubator-batches", "egg_alt", "Track incubation batches"},
    {"Chick / Grower Batch Record", "bird-batches", "pets", "Manage bird batches"},
    {"Medication / Treatment Record", "health-treatments", "medical_services", "Record health treatments"},
    {"Breeding / Fertility Record", "breeding-records", "favorite", "Track breeding and fertility"},
    {"Sales Record", "sales", "shopping_cart", "Record product sales"},
    {"Other Record", "other", "note", "Miscellaneous records"},
}};

}  // namespace

// at() throws std::out_of_range for a value beyond the table.
const FarmRecordTypeInfo& recordTypeInfo(FarmRecordType type) { return kInfo.at(static_cast<size_t>(type)); }

std::vector<FarmRecordType> implementedRecordTypes() {
  std::vector<FarmRecordType> all;
  for (size_t i = 0; i < kInfo.size(); ++i) all.push_back(static_cast<FarmRecordType>(i));
  return all;
}

std::string recordEntryLocation(std::int64_t farmId, FarmRecordType type) {
  return "/farms/" + std::to_string(farmId) + "/" + recordTypeInfo(type).routeSegment + "/new";
}

// The upper limits are exclusive and 600 is inclusive: 1200 gives 3 columns, 800 gives 2, 600
// gives 2 and 599 gives 1.
int recordTypeGridColumns(double availableWidth) {
  if (availableWidth > 1200) return 4;
  if (availableWidth > 800) return 3;
  if (availableWidth >= 600) return 2;
  return 1;
}

}  // namespace hub::farm_records
