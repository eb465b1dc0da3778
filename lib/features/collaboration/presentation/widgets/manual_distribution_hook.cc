#include "features/collaboration/presentation/widgets/manual_distribution_hook.h"

namespace hub::collaboration {

// The manual distribution dialog is its own piece of work; until it is
// wired here the press does nothing.
engine::Task<void> openManualDistribution(engine::BuildContext&, CollaborationDetailNotifier&) { co_return; }

}  // namespace hub::collaboration
