#pragma once
// AnimationController: a value running between 0 and 1 over a duration,
// stepped by engine::Clock (16 ms ticks), so tests drive it with pump().

#include <optional>

#include "engine/async/clock.h"
#include "engine/ui/curves.h"
#include "engine/ui/listenable.h"

namespace engine {

enum class AnimationStatus { Dismissed, Forward, Reverse, Completed };

class AnimationController : public ChangeNotifier {
 public:
  explicit AnimationController(Millis duration, double initial = 0.0);
  ~AnimationController() override;

  double value() const { return value_; }
  // value() through a curve: what a fade or slide shows.
  double curved(Curve c) const { return c(value_); }
  void setValue(double v);  // stops any run
  AnimationStatus status() const { return status_; }
  bool isAnimating() const { return ticker_.active(); }
  Millis duration() const { return duration_; }
  void setDuration(Millis d) { duration_ = d; }

  void forward(std::optional<double> from = std::nullopt);
  void reverse(std::optional<double> from = std::nullopt);
  // Runs to `target` over `duration` (default: the remaining share of the
  // controller's duration) through `curve`.
  void animateTo(double target, std::optional<Millis> duration = std::nullopt, Curve curve = curves::linear);
  void repeat(bool reverse = false);
  void stop();
  void reset() { setValue(0.0); }

  // Status listeners hear the status changes only.
  ListenerId addStatusListener(std::function<void(AnimationStatus)> fn);
  void removeStatusListener(ListenerId id);

  // How many controllers are running a run that ends (the tester's settle
  // check); repeating ones are not counted.
  static int running();

 private:
  void run(double target, Millis duration, Curve curve, bool repeatRun);
  void tick();
  void setStatus(AnimationStatus s);

  Millis duration_;
  double value_;
  AnimationStatus status_ = AnimationStatus::Dismissed;
  Timer ticker_;
  TimePoint start_{};
  double from_ = 0, to_ = 0;
  Millis runFor_{0};
  Curve curve_ = curves::linear;
  bool repeating_ = false;
  bool repeatReverse_ = false;
  struct StatusEntry {
    ListenerId id;
    std::function<void(AnimationStatus)> fn;
  };
  std::vector<StatusEntry> statusListeners_;
  ListenerId nextStatus_ = 1;
  bool counted_ = false;
};

}  // namespace engine
