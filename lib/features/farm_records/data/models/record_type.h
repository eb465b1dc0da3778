#pragma once
// FarmRecordType: the kinds of farm record a farmer can add, with what the
// chooser shows for each and the route segment of its entry form
// ("/farms/<farm>/<segment>/new").

#include <cstdint>
#include <string>
#include <vector>

namespace hub::farm_records {

enum class FarmRecordType {
  dailyFarmLog,
  eggProduction,
  feedUsage,
  incubator,
  birdBatch,
  medication,
  breeding,
  sales,
  other,
};

struct FarmRecordTypeInfo {
  const char* displayName;
  const char* routeSegment;
  const char* icon;  // a filled icon of the Material set
  const char* description;
};

const FarmRecordTypeInfo& recordTypeInfo(FarmRecordType type);

// Every kind, in the order the chooser shows them (a new list each call).
std::vector<FarmRecordType> implementedRecordTypes();

std::string recordEntryLocation(std::int64_t farmId, FarmRecordType type);

// Columns of the chooser's grid for the width it is given.
int recordTypeGridColumns(double availableWidth);

}  // namespace hub::farm_records
