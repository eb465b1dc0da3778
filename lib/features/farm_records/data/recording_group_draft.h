#pragma once
// RecordingGroupDraft: what the add/edit dialog of the groups page sends,
// read from its three inputs. The dialog checks the inputs itself, so a
// refused baseline keeps the dialog open with what was typed.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::farm_records {

inline constexpr const char* kGroupNameRequired = "Name is required";
inline constexpr const char* kGroupBaselineInvalid = "Baseline units must be a whole number ≥ 0";

struct RecordingGroupDraft {
  std::string name;                      // trimmed, never empty
  std::optional<std::string> groupType;  // trimmed; none when empty
  std::optional<std::int64_t> baseline;  // none when empty

  // The body of an update: name, group_type and baseline_quantity, the
  // empty ones as null so that clearing a field clears it on the server.
  nlohmann::json updateBody() const;
  // The body of a creation: the update body plus sort_order.
  nlohmann::json addBody(std::int64_t sortOrder) const;
};

struct RecordingGroupDraftErrors {
  std::optional<std::string> name;
  std::optional<std::string> baseline;
  bool any() const { return name || baseline; }
};

RecordingGroupDraftErrors recordingGroupDraftErrors(const std::string& name, const std::string& baseline);
// Throws std::invalid_argument when recordingGroupDraftErrors finds a fault.
RecordingGroupDraft readRecordingGroupDraft(const std::string& name, const std::string& groupType,
                                            const std::string& baseline);

}  // namespace hub::farm_records
