#pragma once
// The six one-digit fields of a verification code (sign-in by code, email
// verification): their controllers and focus, the code they spell, and the
// field of each digit.

#include <array>
#include <string>

#include "engine/ui/ui.h"

namespace hub::auth {

class CodeDigits {
 public:
  static constexpr int kCount = 6;

  std::string code() const;
  bool complete() const { return code().size() == kCount; }
  void clear();

  engine::TextEditingController& digit(int index) { return digits_[static_cast<size_t>(index)]; }
  engine::FocusNode& focus(int index) { return focus_[static_cast<size_t>(index)]; }

  // The field of digit `index`: one digit, centred, named for screen readers
  // "Verification code digit N of 6".
  engine::Node field(int index, engine::ValueChanged<std::string> onChanged, engine::TextStyle style);

 private:
  std::array<engine::TextEditingController, kCount> digits_;
  std::array<engine::FocusNode, kCount> focus_;
};

}  // namespace hub::auth
