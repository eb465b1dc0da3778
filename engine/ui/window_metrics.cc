/*
 * Hands window metrics down the tree: dependents are notified when size or scale differs, and
 * defaults apply without an ancestor.
 */
#include "engine/ui/window_metrics.h"

namespace engine {

bool WindowMetrics::updateShouldNotify(const InheritedComponent& old) const {
  return !(static_cast<const WindowMetrics&>(old).data == data);
}

WindowMetricsData WindowMetrics::of(BuildContext& context) {
  const WindowMetrics* m = context.dependOn<WindowMetrics>();
  return m ? m->data : WindowMetricsData{};
}

}  // namespace engine
