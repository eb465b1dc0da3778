/*
 * Joins, clears and builds the single-digit inputs of a verification code. Each field is tied by
 * its index to one controller and one focus node held in this object.
 */
#include "features/auth/presentation/widgets/code_digits.h"

namespace hub::auth {

using namespace engine;

// Empty fields add nothing and leave no gap: 1, 2, empty, 4, 5, 6 gives "12456", whose length of 5
// makes complete() false.
std::string CodeDigits::code() const {
  std::string joined;
  for (const auto& d : digits_) joined += d.text();
  return joined;
}

void CodeDigits::clear() {
  for (auto& d : digits_) d.clear();
}

// The field receives pointers to members of this object, which therefore has to outlive it.
Node CodeDigits::field(int index, ValueChanged<std::string> onChanged, TextStyle style) {
  return TextField({.controller = &digit(index),
                    .focusNode = &focus(index),
                    .maxLength = 1,
                    .showCounter = false,
                    .filters = {InputFilter::digitsOnly()},
                    .keyboard = KeyboardType::Number,
                    .onChanged = std::move(onChanged),
                    .style = std::move(style),
                    .align = TextAlign::Center,
                    .semantics = {.label = "Verification code digit " + std::to_string(index + 1) + " of " +
                                           std::to_string(kCount)}});
}

}  // namespace hub::auth
