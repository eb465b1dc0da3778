// Headless layout: constraints handed to LayoutBuilder, flex splits, lazy lists.

#include <gtest/gtest.h>

#include "engine/testing/tester.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

// A grid whose column count depends on the width it is given.
Node responsiveGrid() {
  // The breakpoints include their own width: 599 gives one column, 600 gives two and 1200 gives
  // three. The chosen count is also printed as text, so a test can read it with expectText instead
  // of measuring cells.
  return LayoutBuilder([](BuildContext&, BoxConstraints c) {
    int columns = c.maxWidth >= 1200 ? 3 : (c.maxWidth >= 600 ? 2 : 1);
    std::vector<Node> cells;
    for (int i = 0; i < 6; ++i) cells.push_back(Text("cell " + std::to_string(i)));
    return Column({Text("columns " + std::to_string(columns)), Grid({.crossAxisCount = columns}, cells)});
  });
}

TEST(Layout, LayoutBuilderSeesTheWidthItWasGiven) {
  struct Case {
    double width;
    int columns;
  };
  // Each breakpoint is tried on both sides, one pixel below and exactly on it. Every case gets its
  // own Tester, so nothing is carried over from the previous width.
  for (auto c : {Case{599, 1}, Case{600, 2}, Case{1199, 2}, Case{1200, 3}}) {
    SCOPED_TRACE(c.width);
    Tester t({c.width, 800});
    t.mount(responsiveGrid());
    t.expectText("columns " + std::to_string(c.columns));
  }
  // Inside a padded box the builder sees the inner width, not the window's.
  Tester t({1240, 800});
  // The padding takes 30 from each side: 1240 - 60 = 1180, which is below 1200 and gives two
  // columns. The window's own width would have given three.
  t.mount(Padding(EdgeInsets::all(30), responsiveGrid()));
  t.expectText("columns 2");
  // Now 1300 - 60 = 1240 reaches the top breakpoint. The tree is not mounted again, so the resize
  // itself has to run the builder with the new constraints.
  t.setWindowSize({1300, 800});
  t.expectText("columns 3");
}

TEST(Layout, ExpandedChildrenSplitTheFreeSpaceByFlex) {
  Tester t({900, 600});
  t.mount(Row({SizedBox(100, 20), Expanded(Text("one"), 1), Expanded(Text("two"), 2)}));
  // The fixed box takes 100 of the 900, and the remaining 800 is shared by flex 1 + 2: one third
  // and two thirds.
  EXPECT_DOUBLE_EQ(t.rectOf(byKind(PrimitiveKind::Flexible).at(0)).width, 800.0 / 3);
  EXPECT_DOUBLE_EQ(t.rectOf(byKind(PrimitiveKind::Flexible).at(1)).width, 1600.0 / 3);
  EXPECT_DOUBLE_EQ(t.rectOf(byText("two")).x, 100 + 800.0 / 3);
}

TEST(Layout, GridColumnsFromMaxExtent) {
  struct Case {
    double width;
    int columns;
  };
  // Zero spacing leaves the extent alone to decide. The count rounds up so that no cell exceeds
  // 200: a width of 200 fits one column, 201 needs two, and a width of 0 still yields one rather
  // than none.
  GridProps p{.maxCrossAxisExtent = 200, .crossAxisSpacing = 0};
  for (auto c : {Case{0, 1}, Case{199, 1}, Case{200, 1}, Case{201, 2}, Case{1000, 5}}) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(gridColumnCount(p, c.width), c.columns);
  }
  // A fixed crossAxisCount holds whatever the width, even where four columns share 10 pixels.
  EXPECT_EQ(gridColumnCount({.crossAxisCount = 4}, 10), 4);
}

TEST(Layout, LazyListBuildsWhatFillsTheViewportAndMoreOnScroll) {
  Tester t({400, 480});
  int built = 0;
  t.mount(ListBuilder({.itemCount = 1000, .itemBuilder = [&](BuildContext&, int i) {
                         ++built;
                         return SizedBox(std::nullopt, 48, Text("row " + std::to_string(i)));
                       }}));
  auto& list = t.primitive(byKind(PrimitiveKind::List));
  // Ten rows of 48 fill the 480 high view. The bound leaves room for rows built ahead but fails if
  // the list builds all 1000.
  EXPECT_LT(list.builtItems(), 100);
  t.expectText("row 0");
  EXPECT_FALSE(t.exists(byText("row 500")));
  // Row 500 starts 500 * 48 = 24000 pixels down, far outside what the first layout built.
  t.scrollUntilVisible(byText("row 500"), byKind(PrimitiveKind::List), 2000);
  Rect r = t.rectOf(byText("row 500"));
  EXPECT_GE(r.y, 0);
  EXPECT_LT(r.y, 480);
  EXPECT_LT(list.builtItems(), 1000);
}

// Chat screens: the newest message (item 0) sits on the bottom edge.
TEST(Layout, AReversedListStartsAtItsEndEdgeAndScrollsTowardsItsLaterItems) {
  for (Axis axis : {Axis::Vertical, Axis::Horizontal}) {
    const bool vertical = axis == Axis::Vertical;
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    auto list = [&](int count) {
      return ListBuilder({.axis = axis,
                          .itemCount = count,
                          .itemBuilder =
                              [vertical](BuildContext&, int i) {
                                Node label = Text("msg " + std::to_string(i));
                                return vertical ? SizedBox(std::nullopt, 48, label) : SizedBox(80, std::nullopt, label);
                              },
                          .reverse = true});
    };
    // Item size and view length along the scroll axis, matching the 400 by 480 Tester: 480 when
    // vertical, 400 when horizontal.
    const double extent = vertical ? 48 : 80, view = vertical ? 480 : 400;
    auto start = [&](Tester& t, const std::string& text) {
      Rect r = t.rectOf(byText(text));
      return vertical ? r.y : r.x;
    };

    Tester t({400, 480});
    t.mount(list(100));
    // Vertically, item 0 starts at 480 - 48 = 432 and item 1 above it at 384; horizontally they
    // start at 320 and 240.
    EXPECT_DOUBLE_EQ(start(t, "msg 0"), view - extent);
    EXPECT_DOUBLE_EQ(start(t, "msg 1"), view - 2 * extent);
    // A positive offset shows later items: the content moves towards the end edge.
    t.scroll(byKind(PrimitiveKind::List), 2 * extent);
    // Vertically, the scroll by 96 moves item 0 from 432 to 528, past the bottom edge, and brings
    // item 2 to 432.
    EXPECT_DOUBLE_EQ(start(t, "msg 0"), view + extent);
    EXPECT_DOUBLE_EQ(start(t, "msg 2"), view - extent);
    // Dragging towards the end edge moves on to later items too.
    t.drag(byText("msg 3"), vertical ? Offset{0, extent} : Offset{extent, 0});
    // Item 3 was one extent before the end edge, so dragging it by one extent puts it exactly
    // there.
    EXPECT_DOUBLE_EQ(start(t, "msg 3"), view - extent);
    t.scrollUntilVisible(byText("msg 99"), byKind(PrimitiveKind::List), 500);
    EXPECT_GE(start(t, "msg 99"), 0);

    // Shorter than the view: it sits on the end edge.
    Tester few({400, 480});
    few.mount(list(3));
    EXPECT_DOUBLE_EQ(start(few, "msg 0"), view - extent);
    EXPECT_DOUBLE_EQ(start(few, "msg 2"), view - 3 * extent);
  }
}

TEST(Layout, WindowMetricsFollowTheHost) {
  Tester t({599, 700});
  t.mount(Builder([](BuildContext& c) {
    // The size is read inside the builder, so the label can change only if a resize builds it
    // again. 599, 600 and 1200 fall just below or on the limits.
    double w = WindowMetrics::sizeOf(c).width;
    return Text(w < 600 ? "mobile" : (w < 1200 ? "tablet" : "desktop"));
  }));
  t.expectText("mobile");
  t.setWindowSize({600, 700});
  t.expectText("tablet");
  t.setWindowSize({1200, 700});
  t.expectText("desktop");
}

}  // namespace
