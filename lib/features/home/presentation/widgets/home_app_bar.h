#pragma once
// The home shell's application bar: the logo and name, the sync state and
// manual sync, the notification bell, the theme switch, help and, on desktop
// widths, the account menu.

#include "engine/ui/ui.h"

namespace hub::home {

inline constexpr const char* kHomeLogoAsset = "assets/images/logos/quorvel-hub-logo.png";

engine::Node homeAppBar(engine::BuildContext& context, bool desktop);

// The bell: its icon, badge ("99+" above 99) and tooltip follow the unread total.
class NotificationBell final : public engine::StatelessComponent {
 public:
  engine::Node build(engine::BuildContext& context) const override;
};

// Light while dark, dark otherwise; the choice is stored.
class ThemeSwitchButton final : public engine::StatelessComponent {
 public:
  engine::Node build(engine::BuildContext& context) const override;
};

// Profile, Settings and Logout (without confirmation) behind a button.
class HomeAccountMenu final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::home
