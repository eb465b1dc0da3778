#pragma once
// WindowMetrics: the size of the window the tree is shown in, set by the host
// (ComponentTree::setWindowSize). Width tests of responsive layouts read it.

#include "engine/ui/component.h"
#include "engine/ui/geometry.h"

namespace engine {

struct WindowMetricsData {
  Size size;
  double scale = 1.0;
  friend bool operator==(const WindowMetricsData&, const WindowMetricsData&) = default;
};

class WindowMetrics final : public InheritedComponent {
 public:
  WindowMetrics(WindowMetricsData data, Node child) : InheritedComponent(std::move(child)), data(data) {}
  WindowMetricsData data;

  bool updateShouldNotify(const InheritedComponent& old) const override;
  static WindowMetricsData of(BuildContext& context);
  static Size sizeOf(BuildContext& context) { return of(context).size; }
};

}  // namespace engine
