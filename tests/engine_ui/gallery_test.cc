// The component gallery mounts headless and its controls work end to end.

#include <gtest/gtest.h>

#include <set>

#include "engine/gallery/component_gallery.h"
#include "engine/testing/tester.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

TEST(Gallery, MountsHeadlessWithEveryPrimitiveKind) {
  Tester t;
  t.mount(make<ComponentGallery>());
  std::set<PrimitiveKind> seen;
  // Offstage elements are included so that primitives in parts of the gallery not currently shown
  // count as well.
  auto all = t.findAll(
      Finder("any primitive", [](Element& e) { return e.kind() == ComponentKind::Primitive; }).includingOffstage());
  // The cast relies on the finder above, which lets through only elements of kind Primitive.
  for (Element* e : all) seen.insert(static_cast<PrimitiveElement*>(e)->primitiveKind());
  // Made by the engine itself, only while a route, menu or message is open.
  std::set<PrimitiveKind> engineMade = {PrimitiveKind::ModalRoute, PrimitiveKind::FloatingMessage,
                                        PrimitiveKind::MenuList, PrimitiveKind::MenuItem,
                                        PrimitiveKind::DraggableSheet};
  // Walks the enum by number, so MenuItem has to remain its last value and the values must run
  // without gaps from 0.
  for (int k = 0; k <= int(PrimitiveKind::MenuItem); ++k) {
    auto kind = PrimitiveKind(k);
    if (engineMade.count(kind)) continue;
    EXPECT_TRUE(seen.count(kind)) << primitiveKindName(kind);
  }
}

TEST(Gallery, OverlaysOpenAndReportResults) {
  Tester t({1280, 4000});
  t.mount(make<ComponentGallery>());
  t.tap(byText("Open dialog"));
  // Searching inside the modal route keeps the tap on the dialog's own button, whatever else the
  // gallery labels "Confirm".
  t.tap(descendant(byKind(PrimitiveKind::ModalRoute), byText("Confirm")));
  t.expectText("Last result: confirmed");

  t.tap(byText("Open sheet"));
  EXPECT_TRUE(t.exists(byKind(PrimitiveKind::DraggableSheet)));
  t.tap(byText("Sheet item"));
  t.expectText("Last result: sheet 7");

  t.tap(byText("Pick a time"));
  t.pickTime(descendant(byKind(PrimitiveKind::ModalRoute), byKind(PrimitiveKind::TimePicker)), {14, 5});
  t.tap(byText("OK"));
  // The minutes are not padded: 14 and 5 read "14:5".
  t.expectText("Last result: time 14:5");

  t.tap(byText("Show message"));
  t.expectText("Saved");
  t.tap(byTooltip("More"));
  t.tap(byText("About"));
  // Choosing an entry closes the menu, so the entry's own text disappears with it.
  t.expectNoText("About");

  t.tap(byTooltip("Show password"));
  EXPECT_TRUE(t.exists(byIcon("visibility")));
  t.tap(byText("Inbox"));
  EXPECT_TRUE(t.isSelected(byText("Inbox")));
  t.tap(byText("Second tab"));
  t.expectText("Second tab body");
}

}  // namespace
