/*
 * Moves a value between 0 and 1 by clock ticks. The start methods set the status and hand a target
 * and length to run(), which arms a ticker; tick() then derives the value from elapsed time and
 * notifies listeners until the target is reached. A process-wide count of finite runs is kept in
 * step through each controller's counted_ flag.
 */
#include "engine/ui/animation_controller.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
int g_running = 0;
constexpr Millis kTick{16};
}  // namespace

int AnimationController::running() { return g_running; }

AnimationController::AnimationController(Millis duration, double initial)
    : duration_(duration), value_(std::clamp(initial, 0.0, 1.0)) {
  if (value_ >= 1.0) status_ = AnimationStatus::Completed;
}

// Gives back this controller's share of g_running and cancels the ticker, whose callback holds
// this.
AnimationController::~AnimationController() { stop(); }

void AnimationController::setValue(double v) {
  stop();
  double c = std::clamp(v, 0.0, 1.0);
  if (c != value_) {
    value_ = c;
    notifyListeners();
  }
  setStatus(c >= 1.0 ? AnimationStatus::Completed : (c <= 0.0 ? AnimationStatus::Dismissed : status_));
}

void AnimationController::forward(std::optional<double> from) {
  if (from) value_ = std::clamp(*from, 0.0, 1.0);
  repeating_ = false;
  setStatus(AnimationStatus::Forward);
  // Only the remaining share of the duration is used: from 0.25 with 400 ms, the run takes 300 ms.
  run(1.0, Millis(std::lround(double(duration_.count()) * (1.0 - value_))), curves::linear, false);
}

void AnimationController::reverse(std::optional<double> from) {
  if (from) value_ = std::clamp(*from, 0.0, 1.0);
  repeating_ = false;
  setStatus(AnimationStatus::Reverse);
  run(0.0, Millis(std::lround(double(duration_.count()) * value_)), curves::linear, false);
}

void AnimationController::animateTo(double target, std::optional<Millis> duration, Curve curve) {
  double t = std::clamp(target, 0.0, 1.0);
  repeating_ = false;
  Millis d = duration ? *duration : Millis(std::lround(double(duration_.count()) * std::abs(t - value_)));
  setStatus(t >= value_ ? AnimationStatus::Forward : AnimationStatus::Reverse);
  run(t, d, curve ? curve : curves::linear, false);
}

void AnimationController::repeat(bool reverse) {
  repeating_ = true;
  repeatReverse_ = reverse;
  value_ = 0;
  setStatus(AnimationStatus::Forward);
  run(1.0, duration_, curves::linear, true);
}

void AnimationController::stop() {
  if (counted_) {
    counted_ = false;
    --g_running;
  }
  ticker_.cancel();
  repeating_ = false;
}

// Restarting midway begins at the current value and keeps an existing count, so a controller
// counts at most once.
void AnimationController::run(double target, Millis duration, Curve curve, bool repeatRun) {
  ticker_.cancel();
  from_ = value_;
  to_ = target;
  runFor_ = duration;
  curve_ = curve;
  start_ = Clock::current().now();
  // Returning here also keeps runFor_ above zero for the division in tick().
  if (duration.count() <= 0 || from_ == to_) {
    value_ = to_;
    notifyListeners();
    if (counted_) {
      counted_ = false;
      --g_running;
    }
    setStatus(to_ >= 1.0 ? AnimationStatus::Completed : AnimationStatus::Dismissed);
    return;
  }
  // A repeating run never ends by itself, so it does not count as running:
  // waits for a quiet screen would otherwise never end while it is shown.
  if (repeatRun) {
    if (counted_) {
      counted_ = false;
      --g_running;
    }
    ticker_ = Clock::current().ambient(kTick, [this] { tick(); });
    return;
  }
  if (!counted_) {
    counted_ = true;
    ++g_running;
  }
  ticker_ = Clock::current().periodic(kTick, [this] { tick(); });
}

void AnimationController::tick() {
  auto elapsed = Clock::current().now() - start_;
  // Late ticks do not stretch the run: with 100 ms, a tick at 112 ms gives 1.12, capped to 1.
  double t = std::min(1.0, double(elapsed.count()) / double(runFor_.count()));
  value_ = from_ + (to_ - from_) * curve_(t);
  // Lands on the target exactly, whatever the curve returns at 1.
  if (t >= 1.0) value_ = to_;
  bool done = t >= 1.0;
  if (done && repeating_) {
    // Starts the next lap from where this one ended.
    double next = repeatReverse_ ? (to_ >= 1.0 ? 0.0 : 1.0) : 1.0;
    // Without reverse, listeners see 0 at the lap's end, not 1; with it, the targets alternate 0,
    // 1, 0.
    if (!repeatReverse_) value_ = 0.0;
    from_ = value_;
    to_ = next;
    start_ = Clock::current().now();
    notifyListeners();
    return;
  }
  if (done) {
    ticker_.cancel();
    if (counted_) {
      counted_ = false;
      --g_running;
    }
  }
  notifyListeners();
  if (done) setStatus(to_ >= 1.0 ? AnimationStatus::Completed : AnimationStatus::Dismissed);
}

void AnimationController::setStatus(AnimationStatus s) {
  if (s == status_) return;
  status_ = s;
  // Calls go through a copy, so a listener may add or remove entries without upsetting the loop;
  // one removed meanwhile is still called this round.
  std::vector<std::function<void(AnimationStatus)>> fns;
  for (auto& e : statusListeners_) fns.push_back(e.fn);
  for (auto& fn : fns) fn(s);
}

ChangeNotifier::ListenerId AnimationController::addStatusListener(std::function<void(AnimationStatus)> fn) {
  statusListeners_.push_back({nextStatus_, std::move(fn)});
  return nextStatus_++;
}

void AnimationController::removeStatusListener(ListenerId id) {
  std::erase_if(statusListeners_, [id](const StatusEntry& e) { return e.id == id; });
}

}  // namespace engine
