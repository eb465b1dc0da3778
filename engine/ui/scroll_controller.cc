#include "engine/ui/scroll_controller.h"

#include <algorithm>

#include "engine/ui/component_tree.h"
#include "engine/ui/element.h"

namespace engine {

ScrollController::~ScrollController() = default;

void ScrollController::jumpTo(double offset) {
  anim_.cancel();
  double target = std::max(0.0, offset);
  if (maxExtent_ > 0 || viewport_ > 0) target = std::min(target, maxExtent_);
  if (element_) element_->tree().requestScroll(element_, target);
  if (target != offset_) {
    offset_ = target;
    notifyListeners();
  }
}

void ScrollController::animateTo(double offset, Millis duration, Curve curve) {
  if (duration.count() <= 0) {
    jumpTo(offset);
    return;
  }
  animFrom_ = offset_;
  animTo_ = offset;
  animFor_ = duration;
  animCurve_ = curve ? curve : curves::linear;
  animStart_ = Clock::current().now();
  anim_ = Clock::current().periodic(Millis(16), [this] { step(); });
}

void ScrollController::step() {
  double t = std::min(1.0, double((Clock::current().now() - animStart_).count()) / double(animFor_.count()));
  double v = animFrom_ + (animTo_ - animFrom_) * animCurve_(t);
  if (t >= 1.0) v = animTo_;
  bool done = t >= 1.0;
  Timer keep = std::move(anim_);  // jumpTo cancels anim_; keep ticking until done
  jumpTo(v);
  if (!done) anim_ = std::move(keep);
}

void ScrollController::reportPosition(double offset, double maxExtent, double viewport) {
  bool changed = offset != offset_;
  offset_ = offset;
  maxExtent_ = std::max(0.0, maxExtent);
  viewport_ = viewport;
  if (changed) notifyListeners();
}

}  // namespace engine
