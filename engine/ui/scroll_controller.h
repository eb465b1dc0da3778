#pragma once
// ScrollController: the scroll offset of one scroll view. The renderer
// reports offsets and extents; jumpTo/animateTo ask the renderer to move.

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

  // Renderer side: the scroll view moved or changed size.
  void reportPosition(double offset, double maxExtent, double viewport);

 private:
  friend class PrimitiveElement;
  void step();
  double offset_;
  double maxExtent_ = 0;
  double viewport_ = 0;
  PrimitiveElement* element_ = nullptr;
  Timer anim_;
  TimePoint animStart_{};
  double animFrom_ = 0, animTo_ = 0;
  Millis animFor_{0};
  Curve animCurve_ = curves::linear;
};

}  // namespace engine
