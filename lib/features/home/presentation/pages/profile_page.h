#pragma once
// ProfilePage: the home shell's last tab. Who is signed in (avatar, name,
// role, verification, biography, contact details) and the way to the
// account's own screens; it reads only the signed-in user.

#include <string>

#include "engine/ui/ui.h"

namespace hub::home {

// The role with its first character upper-cased ("farm_employee" reads "Farm_employee").
std::string profileRoleText(const std::string& role);

class ProfilePage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::home
