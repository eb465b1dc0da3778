#pragma once
// "Record Payout": the member (accepted in any letter case), the amount
// (a number above 0, checked where it is typed) and notes of two lines.
// "Save" runs `save` and closes once it is done.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "features/collaboration/data/collaboration_money_entries.h"
#include "features/collaboration/presentation/providers/collaboration_detail_notifier.h"

namespace hub::collaboration {

struct PayoutDialogProps {
  std::string currency = "MWK";
  std::vector<MemberChoice> members;
  std::int64_t member = 0;  // where the picker starts
  std::function<engine::Task<RecordOutcome>(PayoutEntry)> save;
};
engine::Task<std::optional<std::string>> showPayoutDialog(engine::BuildContext& context, PayoutDialogProps props);

}  // namespace hub::collaboration
