#pragma once
// "Manual distribution (%)": one line per member whose status is "accepted"
// exactly, the member's name beside a narrow percent field, empty at every
// opening. Each field is blank (0) or a number from 0 to 100, and together
// they make exactly 100; "Save" sends every row, in member order, and
// closes once it is done.
//
// The Members tab's "Set manual percentages" opens it:
//   auto asking = showManualDistributionDialog(context(), detail(), shown.collaboration);
//   if (const auto message = co_await asking) say(*message);

#include <optional>
#include <string>

#include "engine/ui/ui.h"
#include "features/collaboration/data/collaboration.h"
#include "features/collaboration/presentation/providers/collaboration_detail_notifier.h"

namespace hub::collaboration {

// The message once saved ("Manual distribution saved"); none when cancelled,
// and none without opening when no member qualifies.
engine::Task<std::optional<std::string>> showManualDistributionDialog(engine::BuildContext& context,
                                                                      CollaborationDetailNotifier& detail,
                                                                      const Collaboration& collaboration);

}  // namespace hub::collaboration
