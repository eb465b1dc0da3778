/*
 * Moves a scroll offset at once or over time and tells listeners when it changes. Jumps and
 * animation ticks go through moveTo, which bounds the target, asks the tree to scroll and records
 * the offset, while reportPosition takes in what the renderer did. Moves to an item are left to
 * the renderer, which knows the real extents.
 */
#include "engine/ui/scroll_controller.h"

#include <algorithm>

#include "engine/ui/component_tree.h"
#include "engine/ui/element.h"

namespace engine {

ScrollController::~ScrollController() = default;

void ScrollController::jumpTo(double offset) {
  anim_.cancel();
  animItem_.reset();
  moveTo(offset);
}

void ScrollController::moveTo(double offset) {
  double target = std::max(0.0, offset);
  // Until a report gives an extent or viewport only the lower bound applies, so 300 stays 300;
  // with maxExtent_ at 200 it becomes 200.
  if (maxExtent_ > 0 || viewport_ > 0) target = std::min(target, maxExtent_);
  if (element_) element_->tree().requestScroll(element_, target);
  if (target != offset_) {
    offset_ = target;
    notifyListeners();
  }
}

void ScrollController::animateTo(double offset, Millis duration, Curve curve) {
  animItem_.reset();
  if (duration.count() <= 0) {
    jumpTo(offset);
    return;
  }
  animTo_ = offset;
  start(duration, curve);
}

void ScrollController::showItem(int index, double alignment, Millis duration, Curve curve) {
  anim_.cancel();
  animItem_.reset();
  if (!element_ || index < 0) return;
  if (duration.count() <= 0) {
    element_->tree().requestShowItem(element_, index, alignment);
    return;
  }
  animItem_ = ItemTarget{index, alignment};
  // With no estimate yet the animation aims at the current offset, and step() retargets it once
  // the renderer can tell.
  animTo_ = element_->tree().renderer().itemOffset(*element_, index, alignment).value_or(offset_);
  start(duration, curve);
}

void ScrollController::start(Millis duration, Curve curve) {
  animFrom_ = offset_;
  animFor_ = duration;
  animCurve_ = curve ? curve : curves::linear;
  animStart_ = Clock::current().now();
  anim_ = Clock::current().periodic(Millis(16), [this] { step(); });
}

void ScrollController::step() {
  // 40 ms into 160 ms gives 0.25. Both callers of start() handle durations of zero or less
  // themselves, so the divisor is positive.
  double t = std::min(1.0, double((Clock::current().now() - animStart_).count()) / double(animFor_.count()));
  // Towards an item, the target moves as the renderer measures the items on the way.
  if (animItem_ && element_)
    animTo_ =
        element_->tree().renderer().itemOffset(*element_, animItem_->index, animItem_->alignment).value_or(animTo_);
  if (t >= 1.0) {
    anim_.cancel();
    std::optional<ItemTarget> item = std::exchange(animItem_, std::nullopt);
    if (item && element_) {
      // An item offset may rest on estimates, so the last step asks for the item itself instead of
      // animTo_.
      element_->tree().requestShowItem(element_, item->index, item->alignment);
    } else {
      moveTo(animTo_);
    }
    return;
  }
  moveTo(animFrom_ + (animTo_ - animFrom_) * animCurve_(t));
}

void ScrollController::reportPosition(double offset, double maxExtent, double viewport) {
  bool changed = offset != offset_;
  offset_ = offset;
  maxExtent_ = std::max(0.0, maxExtent);
  viewport_ = viewport;
  if (changed) notifyListeners();
}

}  // namespace engine
