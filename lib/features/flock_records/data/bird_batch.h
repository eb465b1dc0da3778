#pragma once
// BirdBatch: one batch (flock) of birds of a farm, as the bird batch form
// sends it to "/farmers/farms/<farm>/bird-batches" and the batches table
// reads it back.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::flock_records {

struct BirdBatch {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> farmId;
  std::optional<std::string> batchNumber;
  std::optional<std::string> source;
  // Local midnight of the batch's first day.
  std::optional<platform::DateTime> startDate;
  std::int64_t initialQuantity = 0;
  std::int64_t currentQuantity = 0;
  std::optional<std::string> status;
  // "chick", "grower", "layer" or "broiler".
  std::optional<std::string> birdType;
  std::optional<std::string> notes;
  // The incubator batch the birds hatched from.
  std::optional<std::int64_t> sourceBatchId;
  std::optional<std::int64_t> groupId;

  // Lenient: every member may be missing or unreadable (a table row must
  // still show), only `json` itself must be an object.
  static BirdBatch fromJson(const nlohmann::json& json);
  // The body of a new batch: optional texts as null, "source_batch_id",
  // "group_id" and "id" only when set.
  nlohmann::json toJson() const;

  // Share of the initial birds still present, in percent; 0 for a batch that
  // started with none.
  double survivalRate() const;
  // What the status chip reads: the status, "active" when there is none.
  std::string statusLabel() const;

  bool operator==(const BirdBatch&) const = default;
};

// The status filter of the batches table.
enum class BirdBatchStatusFilter { all, active, completed };
// The `status` query value; none for all.
std::optional<std::string> statusQueryValue(BirdBatchStatusFilter filter);

// Survival from this rate up is good.
inline constexpr double kGoodSurvivalRate = 90.0;

}  // namespace hub::flock_records
