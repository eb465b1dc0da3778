#pragma once
// HomePage ("/home"): the signed-in user's shell. The tabs the role gets are
// all created with the shell and kept while it lives, so each loads once when
// the shell opens and a tab switch reloads nothing. Below 600 logical pixels
// a bottom bar switches them, from 600 a rail (with labels from 1200).

#include "engine/ui/ui.h"

namespace hub::home {

class HomePage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::home
