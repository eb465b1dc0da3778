/*
 * Picks the theme for the current mode and fades to a new one when that choice changes. A change
 * records the look on screen as the start of the fade, and the controller then drives rebuilds,
 * each of which installs a blend until its value reaches 1.
 */
#include "core/theme/animated_app_theme.h"

#include "core/theme/app_theme_scope.h"
#include "core/theme/theme_lerp.h"
#include "engine/ui/animation_controller.h"

namespace hub::theme {

const std::shared_ptr<const ThemeDescription>& themeForMode(const AppTheme& themes, ThemeMode mode,
                                                            bool systemPrefersDark) {
  bool dark = mode == ThemeMode::dark || (mode == ThemeMode::system && systemPrefersDark);
  return dark ? themes.darkTheme : themes.lightTheme;
}

namespace {

class AnimatedAppThemeState final : public engine::State<AnimatedAppTheme> {
 public:
  void initState() override {
    // Starting at 1.0 means already finished, so the first build shows the target without a fade.
    controller_ = std::make_unique<engine::AnimationController>(engine::Millis(kThemeChangeMillis), 1.0);
    listener_ = controller_->addListener([this] { setState(); });
    to_ = target();
    shown_ = to_;
  }

  void didUpdate(const AnimatedAppTheme& old) override {
    auto next = target();
    // Compares pointers, not contents: a rebuild with the same theme object must not restart the
    // fade.
    if (next == to_) return;
    // A change in mid-fade starts from what is on screen now.
    from_ = std::make_shared<const ThemeDescription>(current());
    // Set only after from_ is taken, because current() blends towards to_.
    to_ = next;
    controller_->forward(0.0);
  }

  engine::Node build(engine::BuildContext&) override {
    if (controller_->value() >= 1.0 || !from_) {
      // With the fade over, the start is dropped and the target itself is shared instead of
      // copied.
      from_.reset();
      shown_ = to_;
    } else {
      shown_ = std::make_shared<const ThemeDescription>(current());
    }
    return themed(shown_, widget().child);
  }

  void dispose() override {
    // The listener captures this, so it is removed before the controller goes.
    controller_->removeListener(listener_);
    controller_.reset();
  }

 private:
  std::shared_ptr<const ThemeDescription> target() const {
    return themeForMode(widget().themes, widget().mode, widget().systemPrefersDark);
  }
  ThemeDescription current() const {
    if (!from_) return *to_;
    return lerpTheme(*from_, *to_, controller_->value());
  }

  std::unique_ptr<engine::AnimationController> controller_;
  engine::ChangeNotifier::ListenerId listener_{};
  std::shared_ptr<const ThemeDescription> from_, to_, shown_;
};

}  // namespace

std::unique_ptr<engine::StateBase> AnimatedAppTheme::createState() const {
  return std::make_unique<AnimatedAppThemeState>();
}

}  // namespace hub::theme
