#pragma once
// SettingsPage: the account facts and links, engagement and sync links, the
// password change, the theme switch, about, deletion request and sign-out.

#include "engine/ui/component.h"

namespace hub::profile {

class SettingsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::profile
