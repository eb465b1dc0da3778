#pragma once
// Where the Members tab's "Set manual percentages" leads: the manual
// distribution dialog of the collaboration the page shows. The one place
// the button's press is wired.

#include "engine/ui/ui.h"
#include "features/collaboration/presentation/providers/collaboration_detail_notifier.h"

namespace hub::collaboration {

engine::Task<void> openManualDistribution(engine::BuildContext& context, CollaborationDetailNotifier& detail);

}  // namespace hub::collaboration
