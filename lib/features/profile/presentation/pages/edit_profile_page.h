#pragma once
// EditProfilePage: the signed-in user's name, e-mail, phone, bio and photo.

#include <optional>
#include <string>

#include "engine/ui/component.h"

namespace hub::profile {

class EditProfilePage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

// The e-mail rule of the form: empty passes; otherwise a word-ish local part,
// "@", dotted domain parts and a last part of two to four characters.
bool isValidProfileEmail(const std::string& email);

}  // namespace hub::profile
