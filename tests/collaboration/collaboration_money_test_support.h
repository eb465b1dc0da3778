#pragma once
// What the money tests share: the detail page opened from the list on a
// collaboration with accepted members, its tabs, its dialogs.

#include "engine/testing/finder.h"
#include "engine/ui/element.h"
#include "features/collaboration/presentation/providers/collaboration_detail_notifier.h"
#include "tests/collaboration/collaboration_test_support.h"

namespace hub::collaboration::testing {

inline constexpr const char* kEnterNumberText = "Enter the amount as a number, for example 1500.50";

struct CollaborationMoneyTest : CollaborationTest {
  // Collaboration 7, owned by the viewer, with Ama (2) and Bo (3) accepted.
  nlohmann::json& pool(std::int64_t owner = kViewer) {
    return backend->add(7, "Egg pool", owner,
                        {{{"user_id", 2}, {"status", "accepted"}, {"full_name", "Ama"}},
                         {{"user_id", 3}, {"status", "accepted"}, {"full_name", "Bo"}}});
  }
  void open(std::int64_t id = 7) {
    app.go("/collaborations");
    app.settle();
    engine::detach(app.router().pushAny("/collaborations/" + std::to_string(id)));
    shown();
  }
  // The tabs are back (after a reload).
  void shown() {
    app.waitUntil([&] { return shows("Members") && !shows("Loading collaboration…"); });
  }
  void loaded() {
    app.waitUntil([&] { return !shows("Loading collaboration…"); });
  }
  // The tab's label is the first text of its name (a card or header may repeat it).
  void tab(const std::string& label) {
    app.tester.tap(engine::byText(label).first());
    app.settle();
  }
  static engine::Finder inDialog(const engine::Finder& f) {
    return engine::descendant(engine::byKind(engine::PrimitiveKind::Dialog), f);
  }
  void press(const std::string& label) { app.tester.tap(inDialog(engine::byText(label))); }
  void type(const std::string& field, const std::string& text) {
    app.tester.enterText(engine::byFieldLabel(field), text);
  }
  // The rows' menus, each named "Actions for " and its row's title.
  static engine::Finder rowMenus() {
    return engine::Finder("row menus", [](engine::Element& e) {
      auto* p = dynamic_cast<engine::PrimitiveElement*>(&e);
      return p && p->primitiveKind() == engine::PrimitiveKind::MenuButton &&
             p->props<engine::MenuButtonProps>().tooltip.rfind("Actions for ", 0) == 0;
    });
  }
  // Picks `item` ("Edit", "Delete") of the row menu at `row`.
  void choose(int row, const std::string& item) {
    app.tester.tap(rowMenus().at(row));
    app.settle();
    app.tester.tap(engine::byText(item));
    app.settle();
  }
  bool dialogOpen() { return app.tester.exists(engine::byKind(engine::PrimitiveKind::Dialog)); }
  std::optional<std::string> problemOf(const std::string& field) {
    return app.tester.errorTextOf(engine::byFieldLabel(field));
  }
  nlohmann::json lastBody(const std::string& method, const std::string& path) {
    return app.sent(method, path).back().json();
  }
  CollaborationDetailNotifier& detail(std::int64_t id = 7) {
    return app.container().notifier(collaborationDetailProvider(id));
  }
};

}  // namespace hub::collaboration::testing
