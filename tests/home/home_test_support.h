#pragma once
// Reading the home shell's navigation in page tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/tester.h"
#include "engine/ui/element.h"
#include "engine/ui/ui.h"

namespace hub::home_test {

// The rail or the bottom bar on screen (null when neither).
inline engine::PrimitiveElement* navigation(engine::Tester& tester) {
  for (auto kind : {engine::PrimitiveKind::NavigationRail, engine::PrimitiveKind::NavigationBar}) {
    auto found = tester.findAll(engine::byKind(kind));
    if (!found.empty()) return dynamic_cast<engine::PrimitiveElement*>(found.front());
  }
  return nullptr;
}

inline const engine::NavigationProps& navProps(engine::Tester& tester) {
  auto* nav = navigation(tester);
  if (!nav) throw std::runtime_error("no navigation on screen:\n" + tester.dump());
  return nav->props<engine::NavigationProps>();
}

inline std::vector<std::string> tabLabels(engine::Tester& tester) {
  std::vector<std::string> out;
  for (const auto& d : navProps(tester).destinations) out.push_back(d.label);
  return out;
}

inline const engine::NavDestination& destination(engine::Tester& tester, const std::string& label) {
  for (const auto& d : navProps(tester).destinations)
    if (d.label == label) return d;
  throw std::runtime_error("no tab " + label);
}

inline void selectTab(engine::Tester& tester, const std::string& label) {
  auto* nav = navigation(tester);
  ASSERT_TRUE(nav);
  tester.select(engine::byKind(nav->primitiveKind()), label);
  tester.pump();
}

}  // namespace hub::home_test

namespace hub::home_test {

// Pumps until `done`, failing the test with what is on screen when it never is.
template <typename App, typename Done>
void pumpUntilOrFail(App& app, Done done, const char* what) {
  try {
    app.tester.pumpUntil(done);
  } catch (const std::exception&) {
    ADD_FAILURE() << what << " never happened; at " << app.router().location() << "\n" << app.tester.dump();
  }
  app.tester.pump();
}

}  // namespace hub::home_test
