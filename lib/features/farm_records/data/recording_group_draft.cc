/*
 * Checks the typed name and baseline of a recording group, turns them into a draft and writes the
 * draft as a request body. recordingGroupDraftErrors holds the rules, and readRecordingGroupDraft
 * runs it first, so a dialog using the same check refuses the same input.
 */
#include "features/farm_records/data/recording_group_draft.h"

#include <stdexcept>

#include "core/utils/text.h"
#include "platform/json/number_text.h"

namespace hub::farm_records {

using nlohmann::json;

RecordingGroupDraftErrors recordingGroupDraftErrors(const std::string& name, const std::string& baseline) {
  RecordingGroupDraftErrors errors;
  if (trim(name).empty()) errors.name = kGroupNameRequired;
  const std::string units = trim(baseline);
  if (!units.empty()) {
    const auto n = platform::parseInteger(units);
    if (!n || *n < 0) errors.baseline = kGroupBaselineInvalid;
  }
  return errors;
}

RecordingGroupDraft readRecordingGroupDraft(const std::string& name, const std::string& groupType,
                                            const std::string& baseline) {
  const auto errors = recordingGroupDraftErrors(name, baseline);
  // The name's fault is reported first when both inputs are wrong.
  if (errors.any()) throw std::invalid_argument(errors.name ? *errors.name : *errors.baseline);
  RecordingGroupDraft draft;
  draft.name = trim(name);
  if (std::string type = trim(groupType); !type.empty()) draft.groupType = std::move(type);
  // The check above has already parsed this text, so an empty baseline here means the input was
  // blank, not malformed.
  if (std::string units = trim(baseline); !units.empty()) draft.baseline = platform::parseInteger(units);
  return draft;
}

json RecordingGroupDraft::updateBody() const {
  return json{{"name", name},
              {"group_type", groupType ? json(*groupType) : json(nullptr)},
              {"baseline_quantity", baseline ? json(*baseline) : json(nullptr)}};
}

json RecordingGroupDraft::addBody(std::int64_t sortOrder) const {
  json body = updateBody();
  body["sort_order"] = sortOrder;
  return body;
}

}  // namespace hub::farm_records
