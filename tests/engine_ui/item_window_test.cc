// Renderer hooks for windowed lists and for hearing how a swipe ended.

#include <gtest/gtest.h>

#include "engine/async/promise.h"
#include "engine/testing/tester.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

// A row that counts its own taps: its state shows whether the element survived.
class CountingRow final : public StatefulComponent {
 public:
  explicit CountingRow(int index) : index(index) {}
  int index;
  std::unique_ptr<StateBase> createState() const override;
};
// The count lives in the state, so it survives a sliding window only if the row keeps its element.
class CountingRowState final : public State<CountingRow> {
 public:
  int taps = 0;
  Node build(BuildContext&) override {
    return Tappable([this] { setState([&] { ++taps; }); },
                    Text("row " + std::to_string(widget().index) + " taps " + std::to_string(taps)));
  }
};
std::unique_ptr<StateBase> CountingRow::createState() const { return std::make_unique<CountingRowState>(); }

TEST(ItemWindow, ShowItemsBuildsOnlyTheWindowAndItemsKeepTheirStateAsItSlides) {
  Tester t({400, 480});
  std::vector<int> built;
  // Records each call of the item builder, so the test can tell which rows were built and how
  // many.
  t.mount(ListBuilder({.itemCount = 10000, .itemBuilder = [&](BuildContext&, int i) {
                         built.push_back(i);
                         return make<CountingRow>(i);
                       }}));
  auto& list = t.primitive(byKind(PrimitiveKind::List));

  // Forgets the rows built at mount, so that only those of the requested window are counted.
  built.clear();
  // The end is exclusive: after clamping, the window is 9990 up to but not including 10000, which
  // makes 10 rows.
  list.showItems(9990, 20000);  // clamped to the item count
  t.pump();
  EXPECT_EQ(list.firstBuiltItem(), 9990);
  // builtItems() is the end index of the window, not the number of rows in it.
  EXPECT_EQ(list.builtItems(), 10000);
  EXPECT_EQ(built.size(), 10u);
  EXPECT_EQ(built.front(), 9990);
  EXPECT_FALSE(t.exists(byTextContaining("row 0 ")));
  t.tap(byText("row 9995 taps 0"));
  t.expectText("row 9995 taps 1");

  // Unkeyed items are matched by index: sliding the window keeps row 9995's
  // element (a match by position would hand its state to another row).
  list.showItems(9985, 9997);
  t.pump();
  t.expectText("row 9995 taps 1");
  t.expectText("row 9990 taps 0");
  EXPECT_FALSE(t.exists(byTextContaining("row 9984 ")));

  // A parent rebuild with fewer items keeps the window inside the list.
  t.mount(ListBuilder({.itemCount = 5, .itemBuilder = [](BuildContext&, int i) { return make<CountingRow>(i); }}));
  auto& shorter = t.primitive(byKind(PrimitiveKind::List));
  // Both windows are checked against 5 items: 2 to 5 fits as it is, while 3 to 9 is cut back to
  // end at 5.
  shorter.showItems(2, 5);
  t.pump();
  shorter.showItems(3, 9);
  t.pump();
  EXPECT_EQ(shorter.firstBuiltItem(), 3);
  EXPECT_EQ(shorter.builtItems(), 5);
}

// Rows of uneven heights, so that no estimate of a row's place is exact.
double rowHeight(int i) { return 20 + (i * 37) % 90; }

TEST(ItemWindow, ShowItemPutsARowExactlyAtItsAlignmentBuiltOrNot) {
  struct Case {
    const char* name;
    bool reverse;
    int index;
    double alignment;
    std::chrono::milliseconds duration;
  };
  const Case cases[] = {
      {"a row far below, never built", false, 1500, 0.2, std::chrono::milliseconds(0)},
      {"animated to a row not built", false, 1200, 0.2, std::chrono::milliseconds(350)},
      {"a built row, to the top", false, 3, 0, std::chrono::milliseconds(0)},
      {"the middle", false, 800, 0.5, std::chrono::milliseconds(0)},
      {"reversed", true, 900, 0.2, std::chrono::milliseconds(0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tester t({400, 480});
    ScrollController controller;
    t.mount(ListBuilder(
        {.controller = &controller,
         .itemCount = 2000,
         .itemBuilder = [](BuildContext&,
                           int i) { return SizedBox(std::nullopt, rowHeight(i), Text("row " + std::to_string(i))); },
         .reverse = c.reverse}));
    auto& list = t.primitive(byKind(PrimitiveKind::List));
    // Only a small part of the 2000 rows may be built at first; otherwise the distant rows would
    // not test a jump to one that has never been measured.
    ASSERT_LT(list.builtItems(), 100);
    controller.showItem(c.index, c.alignment, c.duration);
    if (c.duration.count() > 0) {
      // Read before any time passes. The 150 ms pump lands inside the 350 ms animation, and the
      // pump of the full duration after it runs past the end.
      const double from = controller.offset();
      t.pump(std::chrono::milliseconds(150));
      EXPECT_GT(std::abs(controller.offset() - from), 0) << "it moves on the way";
      t.pump(c.duration);
    }
    t.pump();
    const std::string text = "row " + std::to_string(c.index);
    ASSERT_TRUE(t.exists(byText(text)));
    const Rect row = t.rectOf(byText(text)), view = t.rectOf(byKind(PrimitiveKind::List));
    // Alignment divides the space the row leaves free: 0 puts it at the top, 0.5 in the middle.
    // Row 1500 is 20 + 55500 % 90 = 80 high, so in a view 480 high an alignment of 0.2 places it
    // at 0.2 * 400 = 80.
    EXPECT_DOUBLE_EQ(row.y - view.y, c.alignment * (view.height - rowHeight(c.index)));
  }
}

TEST(ItemWindow, SwipedTellsTheRendererWhetherTheItemWasDismissed) {
  struct Case {
    const char* name;
    DismissDirection allowed;
    DismissDirection swipe;
    std::optional<bool> confirm;  // no confirmDismiss when empty
    bool dismissed;
  };
  const Case cases[] = {
      {"allowed", DismissDirection::Horizontal, DismissDirection::EndToStart, std::nullopt, true},
      {"other direction", DismissDirection::StartToEnd, DismissDirection::EndToStart, std::nullopt, false},
      {"confirmed", DismissDirection::EndToStart, DismissDirection::EndToStart, true, true},
      {"refused", DismissDirection::EndToStart, DismissDirection::EndToStart, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tester t;
    int onDismissed = 0;
    DismissibleProps p{.direction = c.allowed, .onDismissed = [&](DismissDirection) { ++onDismissed; }};
    // The callback is set only when the case has an answer, because leaving it out is a case of
    // its own: the swipe then depends on the direction alone.
    if (c.confirm) {
      bool answer = *c.confirm;
      p.confirmDismiss = [answer](DismissDirection) -> Task<bool> { co_return answer; };
    }
    t.mount(Dismissible(std::move(p), Text("item")));
    // Empty until the renderer's callback runs, which keeps "never told" apart from "told it was
    // not dismissed".
    std::optional<bool> settled;
    t.primitive(byKind(PrimitiveKind::Dismissible)).swiped(c.swipe, [&](bool d) { settled = d; });
    t.pumpUntilSettled();
    EXPECT_EQ(settled, std::optional<bool>(c.dismissed));
    EXPECT_EQ(onDismissed, c.dismissed ? 1 : 0);
  }
}

// The swipe leaves the confirmation pending, the item is then replaced, and only afterwards does
// the answer arrive. Even a yes must reach neither the renderer's callback nor onDismissed.
TEST(ItemWindow, AnItemThatLeftWhileItsDismissalWasConfirmedHearsNothing) {
  Tester t;
  Promise<bool> answer;
  int onDismissed = 0;
  t.mount(Dismissible({.confirmDismiss = [answer](DismissDirection) mutable { return answer.task(); },
                       .onDismissed = [&](DismissDirection) { ++onDismissed; }},
                      Text("item")));
  std::optional<bool> settled;
  t.primitive(byKind(PrimitiveKind::Dismissible)).swiped(DismissDirection::EndToStart, [&](bool d) { settled = d; });
  // Mounting another tree removes the Dismissible while its answer is still awaited. This must
  // come before resolve(), or the test would cover an ordinary confirmed swipe.
  t.mount(Text("list without the item"));
  t.pump();
  answer.resolve(true);
  t.pumpUntilSettled();
  EXPECT_FALSE(settled.has_value());
  EXPECT_EQ(onDismissed, 0);
}

}  // namespace
