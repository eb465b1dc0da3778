#pragma once
// "Add Contribution" (who contributed, type, quantity and unit on one line,
// value, notes) and "Edit Contribution" (the same without the contributor,
// filled from the record as received). Each field is checked where it is
// typed; "Add" or "Save" runs `save` and closes once it is done.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "features/collaboration/data/collaboration_money_entries.h"
#include "features/collaboration/data/collaboration_money_records.h"
#include "features/collaboration/presentation/providers/collaboration_detail_notifier.h"

namespace hub::collaboration {

struct ContributionDialogProps {
  std::string currency = "MWK";
  std::vector<MemberChoice> contributors;    // the add dialog's picker
  std::int64_t contributor = 0;              // where it starts
  std::optional<ContributionRecord> record;  // an edit of this record
  std::function<engine::Task<RecordOutcome>(ContributionEntry)> save;
};

// The message once saved; none when cancelled.
engine::Task<std::optional<std::string>> showContributionDialog(engine::BuildContext& context,
                                                                ContributionDialogProps props);

}  // namespace hub::collaboration
