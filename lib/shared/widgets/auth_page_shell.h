#pragma once
// The frame every sign-in page shares: a gradient page, a centred column of
// at most 440 logical pixels that may fade in, an optional logo header and a
// card holding the page's form. AuthFormHeader is the title and subtitle at
// the top of a form.

#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::widgets {

inline constexpr double kAuthContentMaxWidth = 440;
// The logo's column where it stands beside the form.
inline constexpr double kAuthBrandColumnWidth = 360;
inline constexpr const char* kAuthLogoAsset = "assets/images/logos/quorvel-hub-logo.png";

// 48 on windows wider than 600 logical pixels, else 24.
double authShellSideMargin(double windowWidth);
// Whether the logo stands beside the form rather than above it.
bool authShellBrandBeside(engine::Size window);

class AuthLogoHeader final : public engine::StatelessComponent {
 public:
  explicit AuthLogoHeader(std::optional<std::string> tagline = std::nullopt) : tagline(std::move(tagline)) {}
  std::optional<std::string> tagline;
  engine::Node build(engine::BuildContext& context) const override;
};

class AuthFormHeader final : public engine::StatelessComponent {
 public:
  AuthFormHeader(std::string title, std::string subtitle) : title(std::move(title)), subtitle(std::move(subtitle)) {}
  std::string title, subtitle;
  engine::Node build(engine::BuildContext& context) const override;
};

class AuthPageShell final : public engine::StatelessComponent {
 public:
  struct Props {
    engine::Node child;
    std::optional<AuthLogoHeader> logoHeader;
    double maxWidth = kAuthContentMaxWidth;
    // Not owned; runs from 0 to 1 (the page's fade-in).
    engine::AnimationController* fadeAnimation = nullptr;
  };
  explicit AuthPageShell(Props props) : props(std::move(props)) {}
  Props props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
