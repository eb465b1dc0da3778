#pragma once

#include "core/theme/app_theme.h"
#include "platform/state/provider.h"

namespace hub::theme {

// The two shipped themes; created on first read and never rebuilt.
inline const auto themeProvider =
    platform::Provider<AppTheme>([](platform::Ref) { return AppTheme::defaultTheme(); }, "themeProvider").appWide();

}  // namespace hub::theme
