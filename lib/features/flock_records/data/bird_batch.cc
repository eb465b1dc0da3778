/*
 * Converts a bird batch between JSON and its struct, and derives what the batches table shows from
 * it: survival rate, status label and the filter's query value.
 */
#include "features/flock_records/data/bird_batch.h"

#include "features/flock_records/data/record_json.h"
#include "platform/json/json_fields.h"

namespace hub::flock_records {

BirdBatch BirdBatch::fromJson(const nlohmann::json& json) {
  platform::requireObject(json, "bird batch");
  // Throws out a non-object before any member is read. The initializers below must keep the
  // struct's declaration order, or the code won't compile.
  return BirdBatch{.id = platform::optionalInt(json, "id"),
                   .farmId = platform::optionalInt(json, "farm_id"),
                   .batchNumber = platform::optionalText(json, "batch_number"),
                   .source = platform::optionalText(json, "source"),
                   .startDate = platform::optionalDate(json, "start_date"),
                   .initialQuantity = wholeOr(json, "initial_quantity", 0),
                   .currentQuantity = wholeOr(json, "current_quantity", 0),
                   .status = platform::optionalText(json, "status"),
                   .birdType = platform::optionalText(json, "bird_type"),
                   .notes = platform::optionalText(json, "notes"),
                   .sourceBatchId = platform::optionalInt(json, "source_batch_id"),
                   .groupId = platform::optionalInt(json, "group_id")};
}

// Members with no value are either written as null or left out, and a new member needs that choice
// made: an unset farm is sent as null, an unset group is absent.
nlohmann::json BirdBatch::toJson() const {
  nlohmann::json j = nlohmann::json::object();
  if (id) j["id"] = *id;
  j["farm_id"] = orNullInt(farmId);
  j["batch_number"] = platform::orNull(batchNumber);
  j["source"] = platform::orNull(source);
  j["start_date"] = dayOrNull(startDate);
  j["initial_quantity"] = initialQuantity;
  j["current_quantity"] = currentQuantity;
  j["status"] = platform::orNull(status);
  j["bird_type"] = platform::orNull(birdType);
  j["notes"] = platform::orNull(notes);
  if (sourceBatchId) j["source_batch_id"] = *sourceBatchId;
  if (groupId) j["group_id"] = *groupId;
  return j;
}

// The counts are cast first because whole-number division would cut 450 / 500 to 0; this gives 90,
// which just reaches kGoodSurvivalRate. The result isn't capped, so a current count above the
// initial one gives more than 100.
double BirdBatch::survivalRate() const {
  if (initialQuantity <= 0) return 0;
  return static_cast<double>(currentQuantity) / static_cast<double>(initialQuantity) * 100;
}

std::string BirdBatch::statusLabel() const { return status.value_or("active"); }

std::optional<std::string> statusQueryValue(BirdBatchStatusFilter filter) {
  switch (filter) {
    case BirdBatchStatusFilter::active: return "active";
    case BirdBatchStatusFilter::completed: return "completed";
    // Falls through to none, meaning no status value to filter by.
    case BirdBatchStatusFilter::all: break;
  }
  return std::nullopt;
}

}  // namespace hub::flock_records
