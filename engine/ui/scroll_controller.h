#pragma once
// ScrollController: the scroll offset of one scroll view. The renderer
// reports offsets and extents; jumpTo/animateTo/showItem ask the renderer to move.

#include <optional>

#include "engine/async/clock.h"
#include "engine/ui/curves.h"
#include "engine/ui/listenable.h"

namespace engine {

class PrimitiveElement;

class ScrollController : public ChangeNotifier {
 public:
  explicit ScrollController(double initialOffset = 0) : offset_(initialOffset) {}
  ~ScrollController() override;

  double offset() const { return offset_; }
  double maxExtent() const { return maxExtent_; }
  double viewportExtent() const { return viewport_; }
  bool hasClients() const { return element_ != nullptr; }
  bool atEnd() const { return offset_ >= maxExtent_; }

  void jumpTo(double offset);
  void animateTo(double offset, Millis duration, Curve curve = curves::easeOut);
  // A List builder's item `index` brought into view with its start
  // `alignment` of the free room down the viewport (0: at the top, 0.2: a
  // fifth down, 1: its end at the bottom), exactly, whatever the extents of
  // the items before it and whether they were built: the renderer builds
  // and measures what it needs. Animated, the target follows what the
  // renderer learns on the way, and the last step is the exact place.
  void showItem(int index, double alignment = 0, Millis duration = Millis(0), Curve curve = curves::easeInOut);

  // Renderer side: the scroll view moved or changed size.
  void reportPosition(double offset, double maxExtent, double viewport);

 private:
  friend class PrimitiveElement;
  void start(Millis duration, Curve curve);
  void step();
  void moveTo(double offset);
  double offset_;
  double maxExtent_ = 0;
  double viewport_ = 0;
  PrimitiveElement* element_ = nullptr;
  Timer anim_;
  TimePoint animStart_{};
  double animFrom_ = 0, animTo_ = 0;
  Millis animFor_{0};
  Curve animCurve_ = curves::linear;
  struct ItemTarget {
    int index;
    double alignment;
  };
  std::optional<ItemTarget> animItem_;  // the animation ends on this item
};

}  // namespace engine
