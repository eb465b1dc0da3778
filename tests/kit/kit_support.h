#pragma once
// Mounting kit components under one of the shipped themes, and reading the
// primitives they draw.

#include <vector>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/testing/tester.h"
#include "engine/ui/element.h"

namespace kit_test {

inline void mountThemed(engine::Tester& tester, bool dark, engine::Node node) {
  const auto& themes = hub::theme::AppTheme::defaultTheme();
  tester.mount(hub::theme::themed(dark ? themes.darkTheme : themes.lightTheme, std::move(node)));
}

// The primitives of `kind` below the matches of `of`, in tree order.
inline std::vector<engine::PrimitiveElement*> primitivesBelow(engine::Tester& tester, const engine::Finder& of,
                                                              engine::PrimitiveKind kind) {
  std::vector<engine::PrimitiveElement*> out;
  for (auto* e : tester.findAll(engine::descendant(of, engine::byKind(kind))))
    if (auto* p = e->renderElement()) out.push_back(p);
  return out;
}

}  // namespace kit_test
