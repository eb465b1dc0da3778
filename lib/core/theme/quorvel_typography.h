#pragma once
// The application's one type scale.

#include <string>

#include "core/theme/brightness.h"
#include "core/theme/text_theme.h"

namespace hub::theme {

struct QuorvelTypography {
  static constexpr const char* kBrandFamily = "Plus Jakarta Sans";

  // The brand family when the system has it; otherwise the closest installed
  // sans. Looked up once per process.
  static const std::string& fontFamily();
  // The family fontFamily() picks among `installed` checks: the brand face,
  // then geometric and humanist sans faces, then the generic "sans-serif".
  static std::string pickFamily(bool (*installed)(const std::string&));

  static TextTheme build(Brightness brightness);
  static TextTheme build(Brightness brightness, const std::string& family);
};

}  // namespace hub::theme
