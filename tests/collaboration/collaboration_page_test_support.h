#pragma once
// What the detail page's record and governance tests share: the page opened
// from the list, its tabs, its dialogs and the messages it shows.

#include "engine/testing/finder.h"
#include "features/collaboration/presentation/providers/collaboration_detail_notifier.h"
#include "tests/collaboration/collaboration_test_support.h"

namespace hub::collaboration::testing {

struct CollaborationPageTest : CollaborationTest {
  void open(std::int64_t id, const std::string& tab = "Members") {
    app.go("/collaborations");
    app.settle();
    engine::detach(app.router().pushAny("/collaborations/" + std::to_string(id)));
    loaded();
    if (tab != "Members") {
      app.tester.tap(engine::byText(tab).first());
      loaded();
    }
  }
  void loaded() {
    app.waitUntil([&] { return !shows("Loading collaboration…"); });
  }
  static engine::Finder inDialog(engine::Finder f) {
    return engine::descendant(engine::byKind(engine::PrimitiveKind::Dialog), std::move(f));
  }
  bool dialogShows(const std::string& text) { return app.tester.exists(inDialog(engine::byText(text))); }
  bool dialogOpen() { return app.tester.exists(engine::byKind(engine::PrimitiveKind::Dialog)); }
  // Presses the dialog's button `label` and lets its request end.
  void confirm(const std::string& label) {
    app.tester.tap(inDialog(engine::byText(label)).last());
    app.settle();
    loaded();
  }
  void type(const std::string& field, const std::string& text) {
    app.tester.enterText(engine::byFieldLabel(field), text);
  }
  std::optional<std::string> fieldMessage(const std::string& field) {
    return app.tester.errorTextOf(engine::byFieldLabel(field));
  }
  CollaborationDetailNotifier& detail(std::int64_t id) {
    return app.container().notifier(collaborationDetailProvider(id));
  }
};

}  // namespace hub::collaboration::testing
