#pragma once
// SetupPage ("/setup"): creates the first account of a fresh back end, a
// super administrator, and signs it in. It asks the back end again before
// it offers the form, so an installation that has users never shows it.

#include "engine/ui/ui.h"

namespace hub::auth {

class SetupPage final : public engine::StatefulComponent {
 public:
  SetupPage() = default;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::auth
