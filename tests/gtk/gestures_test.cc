// Pointer and keyboard behaviour of the GTK renderer, driven by GDK events:
// swipe to dismiss, drag and drop, draggable sheets, collapsing headers,
// focus inside modal routes and long lazy lists.

#include <gtest/gtest.h>

#include <atk/atk.h>

#include <map>
#include <set>

#include "engine/async/main_loop.h"
#include "engine/gtk/gtk_renderer.h"
#include "engine/ui/scroll_controller.h"
#include "engine/ui/ui.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/gtk/pointer_input.h"

namespace gtk_tests {
namespace {

using namespace engine;
using namespace std::chrono_literals;

// A warning or critical from the toolkit fails the test that caused it.
class Gestures : public ::testing::Test {
 protected:
  // Drops what was collected before this test, so that TearDown charges it with its own lines
  // only.
  void SetUp() override { takeToolkitWarnings(); }
  // Runs once the test body has returned and its Window has been destroyed, so warnings raised
  // while the widgets are taken down count as well.
  void TearDown() override {
    for (const auto& line : takeToolkitWarnings()) ADD_FAILURE() << line;
  }
};

// Gives the widget of the first render child in the slot, or null when the slot is empty, so
// callers assert on the result before they measure it.
GtkWidget* widgetOfSlot(PrimitiveElement* e, Slot slot) {
  for (const auto& c : e->renderChildren()) {
    if (c.slot == slot) return GtkRenderer::widgetOf(*c.element);
  }
  return nullptr;
}

// ---- swipe to dismiss --------------------------------------------------------------------

constexpr Color kSwipeWhite = 0xFFFFFFFF, kSwipeRed = 0xFFC62828, kSwipeBlue = 0xFF1565C0;

class Coops final : public StatefulComponent {
 public:
  explicit Coops(bool refuse) : refuse(refuse) {}
  bool refuse;  // confirmDismiss says no
  // Defined only after CoopsState, because make_unique needs the complete state type, and that
  // type in turn derives from State<Coops>. The other stateful components below are split the same
  // way.
  std::unique_ptr<StateBase> createState() const override;
};
// Two white rows, each 60 px tall, over a red and a blue background. Coop A covers y from 0 to 60
// and Coop B from 60 to 120, which is why the tests look at pixels at y = 30 and y = 90, and can
// tell from the colour which background a drag uncovers.
class CoopsState final : public State<Coops> {
 public:
  std::vector<std::string> rows{"Coop A", "Coop B"};
  std::vector<DismissDirection> dismissed;
  int asked = 0;
  Node build(BuildContext&) override {
    std::vector<Node> items;
    for (const auto& row : rows) {
      // The row's text is captured by value. The loop's reference would dangle by the time the
      // callback runs, and std::erase would be comparing against an element it is itself moving;
      // with the copy, both stay valid.
      DismissibleProps p{.background = Box({.color = kSwipeRed}),
                         .secondaryBackground = Box({.color = kSwipeBlue}),
                         .onDismissed = [this, row](DismissDirection d) {
                           setState([&] {
                             dismissed.push_back(d);
                             std::erase(rows, row);
                           });
                         }};
      if (widget().refuse) {
        // Set only for the refusing variant, so the other one is dismissed without a question. The
        // count is raised outside setState because nothing that is drawn depends on it; the test
        // just polls it.
        p.confirmDismiss = [this](DismissDirection) -> Task<bool> {
          ++asked;
          co_return false;
        };
      }
      // The key ties each row to its text. When Coop A is removed, Coop B moves to the first
      // place, and without keys it could be matched by position with the row that has just slid
      // away.
      items.push_back(
          Dismissible(std::move(p), SizedBox(std::nullopt, 60, Box({.color = kSwipeWhite, .child = Text(row)})))
              .withKey(row));
    }
    return Column({.crossAxis = CrossAxisAlignment::Stretch}, items);
  }
};
std::unique_ptr<StateBase> Coops::createState() const { return std::make_unique<CoopsState>(); }

// Covers both outcomes in turn on one window, so the first drag must leave the row back in place
// for the second. The threshold lies at 160 px: a drag of 100 returns, a drag of 250 dismisses.
TEST_F(Gestures, ADismissibleFollowsThePointerOverItsBackgroundAndGoesPastTheThreshold) {
  Window w(400, 300);
  w.mount(make<Coops>(false));
  auto& s = stateIn<CoopsState>(w);
  Pointer p(w.window());
  const int y = 30;  // the middle of the first row

  // Sideways to the start, short of the threshold (40% of 400): the
  // secondary background shows where the row moved away, then it slides back.
  p.press(findLabel(w.window(), "Coop A"));
  // The row now covers x from -100 to 300. At 350 the blue background is uncovered, while 250
  // still lies on the white row.
  p.moveBy(-100, 0);
  EXPECT_TRUE(pixelNear(w, 350, y, 0x1565C0)) << "the secondary background is not shown mid-drag";
  EXPECT_TRUE(pixelNear(w, 250, y, 0xFFFFFF));
  p.release();
  // The way back is animated, so the pixel is polled until the row covers it again; a check right
  // after the release would come in the middle of the slide.
  iterateUntil([&] { return pixelNear(w, 350, y, 0xFFFFFF); }, 3s);
  EXPECT_TRUE(s.dismissed.empty());

  // To the end, past the threshold: the background shows, the row goes.
  p.press(findLabel(w.window(), "Coop A"));
  // The row now starts at x = 250, so x = 100 shows the red background meant for this direction.
  p.moveBy(250, 0);
  EXPECT_TRUE(pixelNear(w, 100, y, 0xC62828)) << "the background is not shown mid-drag";
  p.release();
  iterateUntil([&] { return !s.dismissed.empty(); }, 3s);
  // Compares the whole vector, so a second report of the same swipe would fail here as well as a
  // wrong direction.
  EXPECT_EQ(s.dismissed, std::vector<DismissDirection>{DismissDirection::StartToEnd});
  w.settle();
  EXPECT_EQ(findLabel(w.window(), "Coop A"), nullptr);
  EXPECT_NE(findLabel(w.window(), "Coop B"), nullptr);
}

TEST_F(Gestures, ADismissibleWhoseConfirmationSaysNoSlidesBack) {
  Window w(400, 300);
  w.mount(make<Coops>(true));
  auto& s = stateIn<CoopsState>(w);
  Pointer p(w.window());
  // Coop B is the second row, so its middle is at y = 90. The drag of 300 px is well past the
  // threshold of 160: the row can come back only because the confirmation refuses.
  p.press(findLabel(w.window(), "Coop B"));
  p.moveBy(-300, 0);
  p.release();
  iterateUntil([&] { return s.asked == 1; }, 3s);
  // Dragged 300 px to the left, the row ends at x = 100, so this pixel is just off it and turns
  // white only when the row has slid back.
  iterateUntil([&] { return pixelNear(w, 100, 90, 0xFFFFFF); }, 3s);
  EXPECT_TRUE(s.dismissed.empty());
  EXPECT_NE(findLabel(w.window(), "Coop B"), nullptr);
}

class OneRow final : public StatefulComponent {
 public:
  explicit OneRow(DismissDirection direction) : direction(direction) {}
  DismissDirection direction;
  std::unique_ptr<StateBase> createState() const override;
};
class OneRowState final : public State<OneRow> {
 public:
  std::vector<DismissDirection> dismissed;
  // The callback only records the direction and leaves the row in the tree. That is enough here,
  // as each case uses a window of its own and ends after one swipe.
  Node build(BuildContext&) override {
    return Center(Dismissible({.direction = widget().direction,
                               .background = Box({.color = kSwipeRed}),
                               .onDismissed = [this](DismissDirection d) { dismissed.push_back(d); }},
                              SizedBox(200, 60, Box({.color = kSwipeWhite, .child = Text("Flock 7")}))));
  }
};
std::unique_ptr<StateBase> OneRow::createState() const { return std::make_unique<OneRowState>(); }

// Each case makes one drag and compares the complete list of dismissals, so an empty list stands
// for a swipe that must be ignored. The row is 200 by 60: with a threshold of 40% that is 80 px
// across and 24 px up or down, so the drags of 150 and 40 would both be long enough if the
// direction allowed them.
TEST_F(Gestures, ADismissibleMovesOnlyTheWaysItsDirectionAllows) {
  struct Case {
    DismissDirection allowed;
    double dx, dy;
    std::vector<DismissDirection> dismissed;
  };
  const Case cases[] = {
      {DismissDirection::StartToEnd, -150, 0, {}},
      {DismissDirection::StartToEnd, 150, 0, {DismissDirection::StartToEnd}},
      {DismissDirection::Up, 0, -40, {DismissDirection::Up}},
      {DismissDirection::Up, 0, 40, {}},
      {DismissDirection::Horizontal, 0, -40, {}},  // across its axis: not a swipe
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.allowed) << " by " << c.dx << "," << c.dy);
    Window w(400, 300);
    w.mount(make<OneRow>(c.allowed));
    auto& s = stateIn<OneRowState>(w);
    Pointer p(w.window());
    p.press(findLabel(w.window(), "Flock 7"));
    p.moveBy(c.dx, c.dy);
    p.release();
    // Past the slides (200 ms), whichever way it went.
    auto until = std::chrono::steady_clock::now() + 500ms;
    // A refused swipe produces no event to wait for, so the test waits for a set time instead. The
    // clock ends the wait after 500 ms, and the 3 s limit only backs it up.
    iterateUntil([&] { return std::chrono::steady_clock::now() > until; }, 3s);
    w.settle();
    EXPECT_EQ(s.dismissed, c.dismissed);
    if (c.dismissed.empty()) {
      // Centred in a window of 400 by 300, the row covers x from 100 to 300 and y from 120 to 180.
      // The two points lie near opposite corners of its right half, so a row left displaced along
      // either axis would uncover one of them.
      EXPECT_TRUE(pixelNear(w, 250, 125, 0xFFFFFF) && pixelNear(w, 290, 175, 0xFFFFFF)) << "it did not come back";
    }
  }
}

// ---- drag and drop -------------------------------------------------------------------------

class Board final : public StatefulComponent {
 public:
  explicit Board(bool longPress) : longPress(longPress) {}
  bool longPress;
  std::unique_ptr<StateBase> createState() const override;
};
// A crate 120 px wide and, after a gap of 80, a drop target from x = 200 to 360. The target's text
// tells its state: "Release here" while something hovers over it, otherwise the number of drops so
// far. The tests read both through findLabel.
class BoardState final : public State<Board> {
 public:
  std::vector<std::string> received;
  Node build(BuildContext&) override {
    return Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 80},
               {
                   Draggable({.data = std::string("egg-42"),
                              .feedback = Box({.color = 0xFF2E7D32, .child = Text("Carrying")}),
                              .childWhenDragging = SizedBox(120, 60, Text("Empty slot")),
                              .longPress = widget().longPress},
                             SizedBox(120, 60, Text("Crate"))),
                   DragTarget({.onAccept =
                                   [this](const std::any& a) {
                                     // The cast must name the exact type stored. The crate's data
                                     // is therefore built as a std::string; a bare literal would
                                     // be kept as a const char* and make any_cast throw.
                                     setState([&] { received.push_back(std::any_cast<std::string>(a)); });
                                   },
                               .builder =
                                   [this](BuildContext&, bool hovering) {
                                     return SizedBox(
                                         160, 80,
                                         Center(Text(hovering ? "Release here"
                                                              : "Drops: " + std::to_string(received.size()))));
                                   }}),
               });
  }
};
std::unique_ptr<StateBase> Board::createState() const { return std::make_unique<BoardState>(); }

TEST_F(Gestures, ADraggableShowsItsFeedbackUnderThePointerAndTheTargetReceivesTheData) {
  Window w(600, 300);
  w.mount(make<Board>(false));
  auto& s = stateIn<BoardState>(w);
  Pointer p(w.window());
  GtkWidget* crate = findLabel(w.window(), "Crate");
  int crateX = 0, crateY = 0;
  // Measured before the press, since the crate's label is replaced by "Empty slot" during the drag
  // and could no longer be asked for its place.
  gtk_widget_translate_coordinates(crate, w.window(), 0, 0, &crateX, &crateY);

  p.press(crate);
  p.moveBy(30, 10);
  w.settle();
  GtkWidget* feedback = findLabel(w.window(), "Carrying");
  ASSERT_NE(feedback, nullptr) << "no feedback while dragging";
  EXPECT_NE(gtk_widget_get_ancestor(feedback, GTK_TYPE_FIXED), nullptr) << "the feedback is not in the pointer layer";
  EXPECT_NE(findLabel(w.window(), "Empty slot"), nullptr);
  EXPECT_EQ(findLabel(w.window(), "Crate"), nullptr);
  // It moved with the pointer, keeping the grabbed spot under it.
  int fx = 0, fy = 0;
  gtk_widget_translate_coordinates(feedback, w.window(), 0, 0, &fx, &fy);
  // The distance between the two labels is the pointer's own travel of 30 and 10 px. Feedback that
  // jumped to put its corner under the pointer would be off by the offset of the grab. Two pixels
  // are allowed for rounding.
  EXPECT_NEAR(fx - crateX, 30, 2);
  EXPECT_NEAR(fy - crateY, 10, 2);

  // The target has to be looked up before the pointer is over it, because hovering changes its
  // text from "Drops: 0" to "Release here".
  p.moveTo(findLabel(w.window(), "Drops: 0"));
  w.settle();
  EXPECT_NE(findLabel(w.window(), "Release here"), nullptr) << "the target does not hover";
  p.release();
  w.settle();
  // The data must arrive exactly once. The lines after it check that the drag has been cleared
  // away: the feedback is gone, the crate is back and the target has been rebuilt with its new
  // count.
  EXPECT_EQ(s.received, std::vector<std::string>{"egg-42"});
  EXPECT_EQ(findLabel(w.window(), "Carrying"), nullptr);
  EXPECT_NE(findLabel(w.window(), "Crate"), nullptr);
  EXPECT_NE(findLabel(w.window(), "Drops: 1"), nullptr);

  // Dropped outside any target: nothing is received.
  p.press(findLabel(w.window(), "Crate"));
  // Straight down from the crate, the pointer stays left of the target, which starts at x = 200,
  // and ends below its height of 80.
  p.moveBy(0, 150);
  p.release();
  w.settle();
  // Still the one entry from the first drop.
  EXPECT_EQ(s.received.size(), 1u);
  EXPECT_NE(findLabel(w.window(), "Crate"), nullptr);
}

// A column of draggable cards that a new card pushes down, each card with a
// shadow that reaches past it.
class Shelf final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
// Starts with a single card and lets the test insert another in front of it. A card is 60 px tall
// with 12 px of padding all round, so each takes 84 px of the column, and the padding is the room
// in which its shadow shows. The keys let the old card keep its widgets when it becomes the second
// child.
class ShelfState final : public State<Shelf> {
 public:
  std::vector<std::string> names{"Crate B"};
  Node build(BuildContext&) override {
    std::vector<Node> cards;
    for (const auto& name : names)
      cards.push_back(Padding(EdgeInsets::all(12), Draggable({.data = name, .feedback = Text("Carrying")},
                                                             Box({.height = 60,
                                                                  .color = kSwipeBlue,
                                                                  .shadows = {Shadow{0xFF000000, {0, 0}, 8, 2}},
                                                                  .child = Text(name)})))
                          .withKey(name));
    return Box({.color = kSwipeWhite}, Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(cards)));
  }
};
std::unique_ptr<StateBase> Shelf::createState() const { return std::make_unique<ShelfState>(); }

TEST_F(Gestures, ADraggablePushedDownMovesAsAWholeWithItsShadowAndStillDrags) {
  Window w(300, 300);
  w.mount(make<Shelf>());
  auto& s = stateIn<ShelfState>(w);
  GtkWidget* label = findLabel(w.window(), "Crate B");
  ASSERT_NE(label, nullptr);
  int x0 = 0, y0 = 0;
  gtk_widget_translate_coordinates(label, w.window(), 0, 0, &x0, &y0);
  // In GTK 3 an allocation is relative to the GdkWindow the widget draws in, while
  // gtk_widget_translate_coordinates gives the place in the top-level. Taking both before and
  // after the change tells a window that moved as a whole from contents that were laid out again
  // inside it.
  GtkAllocation before;
  gtk_widget_get_allocation(label, &before);

  s.setState([&] { s.names.insert(s.names.begin(), "Crate A"); });
  w.settle();
  // Compares the widget pointers: everything measured on the label earlier is meaningful only if
  // the same widget is still there.
  ASSERT_EQ(findLabel(w.window(), "Crate B"), label) << "the card was made anew";
  int x1 = 0, y1 = 0;
  gtk_widget_translate_coordinates(label, w.window(), 0, 0, &x1, &y1);
  EXPECT_EQ(x1, x0);
  // The new card above takes 12 + 60 + 12 = 84 px.
  EXPECT_EQ(y1 - y0, 84) << "the card is not under the new one";
  // Its window moved; what is inside kept its place there.
  GtkAllocation after;
  gtk_widget_get_allocation(label, &after);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);

  // The shadow shows on every side of the moved card: 12 px round it is
  // the white ground, 3 px round it is darker.
  const std::string path = scratchPath("draggable_shelf.png");
  ASSERT_TRUE(w.screenshot(path));
  GError* error = nullptr;
  GdkPixbuf* shot = gdk_pixbuf_new_from_file(path.c_str(), &error);
  ASSERT_NE(shot, nullptr) << (error ? error->message : "");
  // Reads the first byte of a pixel, which is red in a pixbuf. White has 0xFF there and the card's
  // blue 0x15, so any dark shadow over the white ground lowers the value. Rows are addressed
  // through the rowstride, as they may be padded.
  auto red = [&](int x, int y) {
    return int(gdk_pixbuf_get_pixels(shot)[y * gdk_pixbuf_get_rowstride(shot) + x * gdk_pixbuf_get_n_channels(shot)]);
  };
  // Down to the second card there are 12 px of padding, 60 of card and twice 12 of padding: top is
  // 96 and mid is 126. Across, the card runs from x = 12 to 288. The points at x = 9 and 290 and
  // at y = 93 and 158 are thus 2 to 4 px outside it, one on each side.
  const int top = 12 + 60 + 24, mid = top + 30;  // the second card's box, in the window
  EXPECT_LT(red(9, mid), 250) << "no shadow left of the card";
  EXPECT_LT(red(300 - 10, mid), 250) << "no shadow right of the card";
  EXPECT_LT(red(150, top - 3), 250) << "no shadow over the card";
  EXPECT_LT(red(150, top + 60 + 2), 250) << "no shadow under the card";
  // The red part of 0x1565C0, compared exactly because the point is in the middle of the plain
  // card, away from its text.
  EXPECT_EQ(red(150, mid), 0x15) << "the card is not painted";
  // Eleven pixels from the card the shadow has faded, which shows that the dark readings above
  // come from it and not from a ground that is dark everywhere.
  EXPECT_GT(red(1, mid), 250);
  g_object_unref(shot);

  // The pointer still finds it at its new place.
  Pointer p(w.window());
  p.press(label);
  p.moveBy(30, 10);
  w.settle();
  EXPECT_NE(findLabel(w.window(), "Carrying"), nullptr) << "the moved card does not drag";
  p.release();
  w.settle();
}

// ---- a scroll view inside a list --------------------------------------------------------

// Tall tiles side by side in a horizontal scroll view, the only item of a
// list: the scroll view is taller than the window, as a board's columns are.
class Strip final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class StripState final : public State<Strip> {
 public:
  // The controller lives in the state because the built tree holds only a pointer to it. The state
  // stays across rebuilds, so the scroll offset survives them as well.
  ScrollController across;
  std::vector<Color> colors{kSwipeRed, kSwipeBlue, kSwipeWhite, kSwipeRed, kSwipeBlue};
  std::vector<int> tapped;
  Node build(BuildContext&) override {
    std::vector<Node> tiles;
    // Five tiles of 200 px make 1000 px of content in a window of 500, so offsets up to 500 can be
    // reached. Each handler captures its own index by value, which lets the test see which tile a
    // click has really reached.
    for (int i = 0; i < int(colors.size()); ++i)
      tiles.push_back(Gesture({.onTap = [this, i] { tapped.push_back(i); }},
                              Box({.width = 200,
                                   .height = 900,
                                   .color = colors[std::size_t(i)],
                                   .child = Center(Text("Tile " + std::to_string(i)))})));
    return ListView({ScrollView({.axes = ScrollAxes::Horizontal, .controller = &across},
                                Row({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min}, tiles))});
  }
};
std::unique_ptr<StateBase> Strip::createState() const { return std::make_unique<StripState>(); }

TEST_F(Gestures, AScrollViewInsideAListShowsAndTakesClicksWhereItIsScrolledAndRepaintsWhatChanges) {
  Window w(500, 400);
  w.mount(make<Strip>());
  auto& s = stateIn<StripState>(w);
  // Unscrolled, tile 0 (red) covers x from 0 to 200 and tile 1 (blue) from 200 to 400. These
  // readings are the base for the ones after the jump.
  EXPECT_TRUE(pixelNear(w, 100, 100, 0xC62828));
  EXPECT_TRUE(pixelNear(w, 300, 100, 0x1565C0));

  // Scrolled across by two tiles: the third is at the left edge, and a
  // click there reaches it.
  s.across.jumpTo(400);
  w.settle();
  // Moved by 400, the white tile 2 is where tile 0 was, and the red tile 3 follows it. Both
  // neighbours are checked, so content that was merely cleared to white does not pass.
  EXPECT_TRUE(pixelNear(w, 100, 100, 0xFFFFFF)) << "the content did not move";
  EXPECT_TRUE(pixelNear(w, 300, 100, 0xC62828));
  GtkWidget* third = findLabel(w.window(), "Tile 2");
  ASSERT_NE(third, nullptr);
  Pointer p(w.window());
  p.press(third);
  p.release();
  w.settle();
  // If the click were placed without regard to the scroll offset, the tile reported would be 0,
  // two tiles off.
  EXPECT_EQ(s.tapped, std::vector<int>{2});

  // A change inside the scrolled content shows at once.
  s.setState([&] { s.colors[2] = kSwipeBlue; });
  w.settle();
  EXPECT_TRUE(pixelNear(w, 100, 100, 0x1565C0)) << "the changed tile was not repainted";

  // The wheel over the content still scrolls it.
  const double before = s.across.offset();
  // Turned to the left, since at offset 400 there is room that way. The list around scrolls only
  // vertically, so the step has to reach the inner scroll view, and its controller has to show it.
  wheel(w.window(), findLabel(w.window(), "Tile 3"), GDK_SCROLL_LEFT);
  w.settle();
  EXPECT_LT(s.across.offset(), before);
}

TEST_F(Gestures, ALongPressDraggableStartsOnARightPressOrAHeldPressButNotOnAQuickMove) {
  enum class Start { RightPress, Hold, QuickMove };
  // Each way of starting gets a new window, so the count of received drops begins at zero and no
  // drag is left over from the round before.
  for (Start how : {Start::RightPress, Start::Hold, Start::QuickMove}) {
    SCOPED_TRACE(int(how));
    Window w(600, 300);
    w.mount(make<Board>(true));
    auto& s = stateIn<BoardState>(w);
    // The element is asked directly whether it is dragging. With a hold the pointer never moves,
    // so there would be no change of position to judge by.
    PrimitiveElement* draggable = primitivesOf(w, PrimitiveKind::Draggable).at(0);
    Pointer p(w.window());
    p.press(findLabel(w.window(), "Crate"), how == Start::RightPress ? 3 : 1);
    if (how == Start::Hold) {
      // Only time passes here: the button stays down and the pointer stays still until the drag
      // starts of its own accord.
      iterateUntil([&] { return draggable->dragging(); }, 3s);
    } else if (how == Start::QuickMove) {
      // Moves at once after the press, before the press can count as held. The later move to the
      // target and the release are then the same as in the other rounds, but must deliver nothing.
      p.moveBy(40, 0);
    }
    w.settle();
    EXPECT_EQ(draggable->dragging(), how != Start::QuickMove);
    p.moveTo(findLabel(w.window(), "Drops: 0"));
    p.release();
    w.settle();
    EXPECT_EQ(s.received.size(), how == Start::QuickMove ? 0u : 1u);
  }
}

// ---- draggable sheet -------------------------------------------------------------------------

class Opener final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class OpenerState final : public State<Opener> {
 public:
  // Set at each build, so it may be used once the page is mounted. The tests open sheets and
  // dialogs from this context and find the navigator through it.
  BuildContext* ctx = nullptr;
  Node build(BuildContext& c) override {
    ctx = &c;
    // The text field gives the page something that can hold keyboard focus; the dialog test checks
    // that the focus comes back to it.
    return Column({TextField({.label = "Search"}), Text("page")});
  }
};
std::unique_ptr<StateBase> Opener::createState() const { return std::make_unique<OpenerState>(); }

// Walks one sheet through its whole range in a 720 px window: up by wheel, by grip and by content,
// then scrolling at the maximum, then down to the minimum and away. Each step starts from the
// extent the last one left, so their order matters.
TEST_F(Gestures, ADraggableSheetGrowsToItsMaxAndThenItsContentScrolls) {
  Window w(800, 720);
  w.mount(make<Opener>());
  auto sheet = showModalBottomSheet<int>(*stateIn<OpenerState>(w).ctx, [](BuildContext&) {
    return DraggableSheet({.initial = 0.4, .min = 0.2, .max = 0.9, .builder = [](BuildContext&, ScrollController& sc) {
                             // Forty rows of 56 px make 2240 px, more than the 648 px the sheet
                             // has at its maximum, so the content can still scroll there. The list
                             // must use the controller passed in: that is how the sheet and its
                             // content share one scroll movement.
                             std::vector<Node> items;
                             for (int i = 0; i < 40; ++i)
                               items.push_back(
                                   Tappable([] {}, SizedBox(std::nullopt, 56, Text("Item " + std::to_string(i)))));
                             return ListView(items, {}, &sc);
                           }});
  });
  w.settle();
  PrimitiveElement* el = primitivesOf(w, PrimitiveKind::DraggableSheet).at(0);
  GtkWidget* widget = GtkRenderer::widgetOf(*el);
  EXPECT_NEAR(gtk_widget_get_allocated_height(widget), 0.4 * 720, 2);
  // Found from an item upwards, so that it is sure to be the sheet's own scroller and not some
  // other one in the window.
  GtkWidget* scroller = gtk_widget_get_ancestor(findLabel(w.window(), "Item 0"), GTK_TYPE_SCROLLED_WINDOW);
  GtkAdjustment* content = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller));

  // Below max, the wheel grows the sheet and the content stays at its top.
  wheel(w.window(), findLabel(w.window(), "Item 1"), GDK_SCROLL_DOWN);
  w.settle();
  EXPECT_GT(el->sheetExtent(), 0.4);
  EXPECT_EQ(gtk_adjustment_get_value(content), 0);

  // Dragged by the grip above it.
  Pointer p(w.window());
  GtkWidget* bar = findWidget(w.window(), [](GtkWidget* x) {
    return gtk_style_context_has_class(gtk_widget_get_style_context(x), "qh-drag-handle");
  });
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(gtk_widget_get_mapped(bar)) << "the grip is not shown";
  // Read afresh, since the size of a wheel step is not fixed by this test. The drag of 72 px is a
  // tenth of the window's 720, hence the 0.1 expected below.
  double before = el->sheetExtent();
  p.press(gtk_widget_get_parent(bar));
  p.moveBy(0, -72, 4);
  p.release();
  w.settle();
  EXPECT_NEAR(el->sheetExtent(), before + 0.1, 0.01);

  // Dragged up by its content, it stops at max.
  p.press(findLabel(w.window(), "Item 2"));
  // By now the sheet stands above 0.5. Another 500 px would add almost 0.7, so the extent has to
  // be cut off at the maximum.
  p.moveBy(0, -500, 8);
  p.release();
  w.settle();
  EXPECT_DOUBLE_EQ(el->sheetExtent(), 0.9);
  EXPECT_NEAR(gtk_widget_get_allocated_height(widget), 0.9 * 720, 2);

  // At max the wheel scrolls the content.
  wheel(w.window(), findLabel(w.window(), "Item 3"), GDK_SCROLL_DOWN);
  w.settle();
  EXPECT_DOUBLE_EQ(el->sheetExtent(), 0.9);
  EXPECT_GT(gtk_adjustment_get_value(content), 0);

  // Scrolled back past the content's top, it shrinks.
  for (int i = 0; i < 4; ++i) wheel(w.window(), findLabel(w.window(), "Item 3"), GDK_SCROLL_UP);
  w.settle();
  // One step down is undone by the first steps up; the rest find the content at its top and go to
  // the sheet.
  EXPECT_EQ(gtk_adjustment_get_value(content), 0);
  EXPECT_LT(el->sheetExtent(), 0.9);

  // Dragged down far, it stops at min.
  p.press(findLabel(w.window(), "Item 4"));
  // 700 px is nearly the whole window, far more than needed to get from the maximum to the
  // minimum. The sheet must stop at 0.2 and stay open.
  p.moveBy(0, 700, 8);
  p.release();
  w.settle();
  EXPECT_DOUBLE_EQ(el->sheetExtent(), 0.2);
  EXPECT_FALSE(sheet.isReady()) << "a drag on the sheet was taken for a tap on the barrier";

  // A click above the sheet is on the barrier (this one comes sooner after
  // the sheet opened than a double click's second click would).
  w.host().tree().setDoubleClickTime(std::chrono::milliseconds(0));
  // At its minimum the sheet is 0.2 * 720 = 144 px tall and starts at y = 576, so a press at y =
  // 20 of the route is on the barrier.
  p.press(GtkRenderer::widgetOf(*primitivesOf(w, PrimitiveKind::ModalRoute).at(0)), 400, 20);
  p.release();
  w.settle();
  ASSERT_TRUE(sheet.isReady());
  // Closed by the barrier, the route has no value to give, which an empty optional tells apart
  // from any int that was popped.
  EXPECT_EQ(sheet.result(), std::nullopt);
}

// The ends are 0.2 and 0.9, so the middle is 0.55. The two drags start at 0.4 and stop a little to
// either side of it, which tells settling on the nearer end from settling in the direction of the
// drag: both go up, yet the first ends at the minimum.
TEST_F(Gestures, ASnappingSheetSettlesOnTheNearerEnd) {
  struct Case {
    double drag;  // pixels up
    double settled;
  };
  for (Case c : {Case{72, 0.2}, Case{144, 0.9}}) {  // to 0.5 (nearer min), to 0.6 (nearer max)
    SCOPED_TRACE(c.drag);
    Window w(800, 720);
    w.mount(make<Opener>());
    auto sheet = showModalBottomSheet<int>(*stateIn<OpenerState>(w).ctx, [](BuildContext&) {
      return DraggableSheet(
          {.initial = 0.4, .min = 0.2, .max = 0.9, .snap = true, .builder = [](BuildContext&, ScrollController&) {
             return Center(Text("Feed plan"));
           }});
    });
    w.settle();
    Pointer p(w.window());
    p.press(findLabel(w.window(), "Feed plan"));
    p.moveBy(0, -c.drag, 4);
    p.release();
    w.settle();
    EXPECT_DOUBLE_EQ(primitivesOf(w, PrimitiveKind::DraggableSheet).at(0)->sheetExtent(), c.settled);
    // Closes the sheet through the navigator while the page is still mounted, so that no route is
    // open when the window is destroyed at the end of the round.
    Navigator::of(*stateIn<OpenerState>(w).ctx).pop();
    w.settle();
  }
}

// ---- pull to refresh -------------------------------------------------------------------------

class Feed final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
// Thirty rows of 48 px make 1440 px in a window of 400, so the list can leave its top. The refresh
// task finishes without waiting for anything, and so the count is all there is to observe.
class FeedState final : public State<Feed> {
 public:
  int refreshes = 0;
  Node build(BuildContext&) override {
    std::vector<Node> rows;
    for (int i = 0; i < 30; ++i) rows.push_back(SizedBox(std::nullopt, 48, Text("Post " + std::to_string(i))));
    return Refresh({.onRefresh = [this]() -> Task<void> {
                     ++refreshes;
                     co_return;
                   }},
                   ListView(rows));
  }
};
std::unique_ptr<StateBase> Feed::createState() const { return std::make_unique<FeedState>(); }

// The order of the wheel steps is the point: the second one starts away from the top and only
// arrives there, so it must scroll and not refresh. The third starts at the top with nothing left
// to scroll, and that one refreshes.
TEST_F(Gestures, TheWheelTurnedUpAtTheTopRefreshesAndNowhereElse) {
  Window w(400, 400);
  w.mount(make<Feed>());
  auto& s = stateIn<FeedState>(w);
  wheel(w.window(), findLabel(w.window(), "Post 2"), GDK_SCROLL_DOWN);
  wheel(w.window(), findLabel(w.window(), "Post 4"), GDK_SCROLL_UP);  // back up to the top: no refresh yet
  w.settle();
  EXPECT_EQ(s.refreshes, 0);
  wheel(w.window(), findLabel(w.window(), "Post 2"), GDK_SCROLL_UP);
  w.settle();
  EXPECT_EQ(s.refreshes, 1);
}

// ---- tappable spans ----------------------------------------------------------------------------

class Terms final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
// One tap region around two labels, with a link inside the first. The two counters show who got a
// click: the span, the region around, or wrongly both.
class TermsState final : public State<Terms> {
 public:
  int links = 0, taps = 0;
  Node build(BuildContext&) override {
    return Center(Gesture({.onTap = [this] { ++taps; }},
                          Column({.size = MainAxisSize::Min},
                                 {RichText({{.text = "Read the "}, {.text = "terms", .onTap = [this] { ++links; }}}),
                                  Text("plain words")})));
  }
};
std::unique_ptr<StateBase> Terms::createState() const { return std::make_unique<TermsState>(); }

// The point of `label` at byte `index` of its text, in the label's coordinates.
std::pair<double, double> pointOfIndex(GtkWidget* label, int index) {
  // Pango gives the character's box in its own units, relative to the layout, so it is divided by
  // PANGO_SCALE. The layout's offsets are relative to the window the label draws in, as its
  // allocation is, so subtracting the allocation's origin leaves label coordinates. Half the width
  // is added to hit the middle of the character; Pango makes the width negative in right-to-left
  // text, where this still holds.
  PangoRectangle at;
  pango_layout_index_to_pos(gtk_label_get_layout(GTK_LABEL(label)), index, &at);
  int ox = 0, oy = 0;
  gtk_label_get_layout_offsets(GTK_LABEL(label), &ox, &oy);
  GtkAllocation a;
  gtk_widget_get_allocation(label, &a);
  return {ox - a.x + (at.x + at.width / 2.0) / PANGO_SCALE, oy - a.y + (at.y + at.height / 2.0) / PANGO_SCALE};
}

TEST_F(Gestures, AClickOnALinkSpanRunsTheLinkAndAClickOnOtherWordsReachesTheRegionAround) {
  Window w(400, 300);
  w.mount(make<Terms>());
  auto& s = stateIn<TermsState>(w);
  GtkWidget* rich = findLabel(w.window(), "Read the terms");
  ASSERT_NE(rich, nullptr);
  Pointer pointer(w.window());
  // "Read the t" is 10 bytes long, so the index is that of the "e" in "terms": inside the link and
  // not on its edge.
  const auto [lx, ly] = pointOfIndex(rich, int(std::string("Read the t").size()));
  pointer.press(rich, lx, ly);
  pointer.release();
  w.settle();
  EXPECT_EQ(s.links, 1);
  EXPECT_EQ(s.taps, 0) << "the link takes its click";

  // The second letter of "Read" belongs to the same label but not to the link, so this click has
  // to pass through the rich text.
  const auto [rx, ry] = pointOfIndex(rich, 1);
  pointer.press(rich, rx, ry);
  pointer.release();
  pointer.press(findLabel(w.window(), "plain words"));
  pointer.release();
  w.settle();
  EXPECT_EQ(s.links, 1);
  // One tap came from the plain part of the rich label and one from the label below it.
  EXPECT_EQ(s.taps, 2);
}

// ---- collapsing header -----------------------------------------------------------------------

class Flock final : public StatelessComponent {
 public:
  explicit Flock(bool pinned) : pinned(pinned) {}
  bool pinned;
  // A hundred rows of 48 px are far taller than the window, so the body can scroll well past the
  // 144 px or 200 px the header has to give up.
  Node build(BuildContext&) const override {
    return CollapsingHeader({.expandedHeight = 200,
                             .collapsedHeight = 56,
                             .pinned = pinned,
                             .title = Text("Flock"),
                             .background = Box({.color = 0xFF795548}),
                             .body = ListBuilder({.itemCount = 100, .itemBuilder = [](BuildContext&, int i) {
                                                    return SizedBox(std::nullopt, 48,
                                                                    Text("Bird " + std::to_string(i)));
                                                  }})});
  }
};

// Measures the header through its background, whose height is that of the header at the moment. It
// goes through three stages: fully open, partly closed after one wheel step, closed after many,
// and then open again.
TEST_F(Gestures, ACollapsingHeaderShrinksAsTheBodyScrollsAndGrowsBack) {
  struct Case {
    bool pinned;
    int collapsed;
  };
  // A pinned header keeps its collapsed height of 56; one that is not pinned goes away altogether.
  for (Case c : {Case{true, 56}, Case{false, 0}}) {
    SCOPED_TRACE(c.pinned);
    Window w(400, 600);
    w.mount(make<Flock>(c.pinned));
    PrimitiveElement* header = primitivesOf(w, PrimitiveKind::CollapsingHeader).at(0);
    GtkWidget* background = widgetOfSlot(header, Slot::Background);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(gtk_widget_get_allocated_height(background), 200);

    wheel(w.window(), findLabel(w.window(), "Bird 2"), GDK_SCROLL_DOWN);
    w.settle();
    int part = gtk_widget_get_allocated_height(background);
    EXPECT_LT(part, 200);
    EXPECT_GT(part, c.collapsed);
    EXPECT_GT(header->scrollController()->offset(), 0) << "the header's controller does not follow the body";

    // Turned over the title this time and not over the body, so the header has to pass the wheel
    // on to the scroller below it.
    for (int i = 0; i < 15; ++i) wheel(w.window(), findLabel(w.window(), "Flock"), GDK_SCROLL_DOWN);
    w.settle();
    // GTK 3 never allocates a widget less than 1 px, so a header that has gone completely still
    // reports a height of 1.
    EXPECT_LE(gtk_widget_get_allocated_height(background), std::max(c.collapsed, 1));
    EXPECT_LT(gtk_widget_get_opacity(background), 0.01) << "the background does not fade out";

    // Going back through the header's own controller shows that it drives the body's scroller and
    // does not just follow it.
    header->scrollController()->jumpTo(0);
    w.settle();
    EXPECT_EQ(gtk_widget_get_allocated_height(background), 200);
  }
}

// A rebuild that replaces the scroller below the body (the body's own
// primitive staying): the header follows the new one, and the wheel over the
// header scrolls it.
class ReplacedFlock final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
// The generation is both the list's key and part of each row's text. Raising it makes a rebuild
// throw the old list away and create another, while the Padding around it, which has no key,
// stays; the text tells the test whose rows it is looking at.
class ReplacedFlockState final : public State<ReplacedFlock> {
 public:
  int generation = 0;
  Node build(BuildContext&) override {
    return CollapsingHeader(
        {.expandedHeight = 200,
         .collapsedHeight = 56,
         .title = Text("Flock"),
         .background = Box({.color = 0xFF795548}),
         .body = Padding(EdgeInsets::all(0), ListBuilder({.itemCount = 100,
                                                          .itemBuilder =
                                                              [this](BuildContext&, int i) {
                                                                return SizedBox(
                                                                    std::nullopt, 48,
                                                                    Text("Bird " + std::to_string(generation) + "." +
                                                                         std::to_string(i)));
                                                              }})
                                                 .withKey(generation))});
  }
};
std::unique_ptr<StateBase> ReplacedFlock::createState() const { return std::make_unique<ReplacedFlockState>(); }

TEST_F(Gestures, ACollapsingHeaderFollowsABodyScrollerThatARebuildReplaced) {
  Window w(400, 600);
  w.mount(make<ReplacedFlock>());
  auto& s = stateIn<ReplacedFlockState>(w);
  s.setState([&] { s.generation = 1; });
  w.settle();
  takeToolkitWarnings();
  PrimitiveElement* header = primitivesOf(w, PrimitiveKind::CollapsingHeader).at(0);
  GtkWidget* background = widgetOfSlot(header, Slot::Background);
  // "Bird 1.2" is item 2 of generation 1, so finding it shows that the new list is in place before
  // anything is scrolled.
  ASSERT_TRUE(findLabel(w.window(), "Bird 1.2"));
  // One step over the title and one over the new list; the first depends on the header having
  // found the new scroller.
  wheel(w.window(), findLabel(w.window(), "Flock"), GDK_SCROLL_DOWN);
  wheel(w.window(), findLabel(w.window(), "Bird 1.2"), GDK_SCROLL_DOWN);
  w.settle();
  EXPECT_LT(gtk_widget_get_allocated_height(background), 200) << "the header does not follow the new body";
  for (const auto& line : takeToolkitWarnings()) ADD_FAILURE() << line;
}

// ---- focus in modal routes -------------------------------------------------------------------

TEST_F(Gestures, TabStaysInsideAnOpenDialogAndFocusReturnsWhenItCloses) {
  Window w(800, 600);
  w.mount(make<Opener>());
  giveKeyboardFocus(w.window());  // no window manager does it on the test display
  GtkWidget* search = findWidget(w.window(), [](GtkWidget* x) { return GTK_IS_ENTRY(x); });
  // Gives the focus a known place on the page before the dialog opens. The last check compares
  // against this very widget.
  gtk_widget_grab_focus(search);
  auto shown = showDialog<int>(*stateIn<OpenerState>(w).ctx, [](BuildContext& c) {
    // The buttons pop with 0 and 1, so a result without a value can only come from a dialog that
    // was dismissed by other means.
    return Dialog({.title = Text("New flock"),
                   .content = TextField({.label = "Flock name"}),
                   .actions = {TextButton({.onPressed = [&c] { Navigator::of(c).pop(0); }, .label = "Cancel"}),
                               FilledButton({.onPressed = [&c] { Navigator::of(c).pop(1); }, .label = "Save"})}});
  });
  w.settle();
  GtkWidget* route = GtkRenderer::widgetOf(*primitivesOf(w, PrimitiveKind::ModalRoute).at(0));
  // Asks the window anew each time, as every key press may move the focus.
  auto focus = [&] { return gtk_window_get_focus(GTK_WINDOW(w.window())); };
  ASSERT_TRUE(focus() && gtk_widget_is_ancestor(focus(), route)) << "focus did not move into the dialog";

  // Shift and Tab together reach GTK as the key ISO_Left_Tab, so going backwards needs that key
  // value and not just the modifier.
  for (auto [key, state] :
       {std::pair{guint(GDK_KEY_Tab), GdkModifierType(0)}, std::pair{guint(GDK_KEY_ISO_Left_Tab), GDK_SHIFT_MASK}}) {
    std::set<GtkWidget*> visited;
    // Seven presses on three stops go round more than twice, so the focus must wrap at the
    // dialog's end and not slip out to the page behind it.
    for (int i = 0; i < 7; ++i) {
      pressKey(w.window(), key, state);
      ASSERT_TRUE(focus() && gtk_widget_is_ancestor(focus(), route)) << "Tab left the dialog after " << i + 1;
      visited.insert(focus());
    }
    // The set has one entry for each distinct widget. Fewer than three would mean that a control
    // was skipped, more that an extra stop had crept in.
    EXPECT_EQ(visited.size(), 3u) << "field, Cancel and Save";
  }

  pressKey(w.window(), GDK_KEY_Escape);
  w.settle();
  ASSERT_TRUE(shown.isReady());
  EXPECT_EQ(shown.result(), std::nullopt);
  EXPECT_EQ(focus(), search) << "focus did not return to where it was";
}

// ---- lazy lists ------------------------------------------------------------------------------

// Rows of 40 (columns of 80 when horizontal); item 9998 shows nothing.
class Ledger final : public StatelessComponent {
 public:
  // The counter and the controller belong to the test; the component only carries the pointers.
  // The item builder copies the counter's pointer instead of capturing this, so it does not depend
  // on the component object staying where it is.
  Ledger(Axis axis, ScrollController* controller, int* builds) : axis(axis), controller(controller), builds(builds) {}
  Axis axis;
  ScrollController* controller;
  int* builds;
  Node build(BuildContext&) const override {
    bool vertical = axis == Axis::Vertical;
    return ListBuilder({.axis = axis,
                        .controller = controller,
                        .itemCount = 10000,
                        .itemBuilder = [b = builds, vertical](BuildContext&, int i) -> Node {
                          ++*b;
                          // An item without content still counts as an item. It stands next to the
                          // last one, so the test meets it when it scrolls to the end.
                          if (i == 9998) return Node();
                          Node label = Text("Row " + std::to_string(i));
                          return vertical ? SizedBox(std::nullopt, 40, label) : SizedBox(80, std::nullopt, label);
                        }});
  }
};

TEST_F(Gestures, ATenThousandRowListBuildsWhatIsNearTheViewportWhereverItJumps) {
  for (Axis axis : {Axis::Vertical, Axis::Horizontal}) {
    const bool vertical = axis == Axis::Vertical;
    const double extent = vertical ? 40 : 80;
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    Window w(400, 400);
    ScrollController controller;
    int builds = 0;
    w.mount(make<Ledger>(axis, &controller, &builds));
    PrimitiveElement* list = primitivesOf(w, PrimitiveKind::List).at(0);
    // builtItems() is the index just past the last built item, so the difference is the number of
    // items that exist now. It is not the same as builds, which counts every call of the item
    // builder, including those for items dropped since.
    auto built = [&] { return list->builtItems() - list->firstBuiltItem(); };
    // Ten rows of 40 px, or five columns of 80, fill the window. The limit leaves room for a
    // margin on either side but not for building the list as a whole.
    EXPECT_LE(built(), 30);
    GtkWidget* scroller = findWidget(w.window(), [](GtkWidget* x) { return GTK_IS_SCROLLED_WINDOW(x); });
    // Where a row starts along the list, within the viewport.
    auto at = [&](const std::string& text) -> std::optional<int> {
      GtkWidget* l = findLabel(w.window(), text);
      if (!l || !gtk_widget_get_mapped(l)) return std::nullopt;
      int x = 0, y = 0;
      gtk_widget_translate_coordinates(l, scroller, 0, 0, &x, &y);
      int pos = vertical ? y : x;
      int size = vertical ? gtk_widget_get_allocated_height(l) : gtk_widget_get_allocated_width(l);
      int view = vertical ? gtk_widget_get_allocated_height(scroller) : gtk_widget_get_allocated_width(scroller);
      // Only an item that is entirely in view has a place; one cut off at either end counts as not
      // there. The extra pixel allows for rounding.
      if (pos < 0 || pos + size > view + 1) return std::nullopt;
      return pos;
    };

    // The scrollbar dragged to the end.
    builds = 0;
    GtkScrolledWindow* sw = GTK_SCROLLED_WINDOW(scroller);
    GtkAdjustment* a = vertical ? gtk_scrolled_window_get_vadjustment(sw) : gtk_scrolled_window_get_hadjustment(sw);
    // GTK limits the value to the upper bound less the page size, so passing the upper bound
    // itself goes to the very end.
    gtk_adjustment_set_value(a, gtk_adjustment_get_upper(a));
    iterateUntil(
        [&] {
          w.settle();
          return at("Row 9999").has_value();
        },
        5s);
    EXPECT_LT(built(), 60) << "built " << list->firstBuiltItem() << ".." << list->builtItems();
    // Rows built and dropped again on the way would show up here even though the range built at
    // the end is small.
    EXPECT_LT(builds, 100);
    EXPECT_EQ(findLabel(w.window(), "Row 5000"), nullptr);
    EXPECT_TRUE(w.screenshot(scratchPath(vertical ? "lazy_list_end.png" : "lazy_row_end.png")));
    // The empty item keeps its index and takes no room.
    ASSERT_TRUE(at("Row 9997").has_value());
    // Row 9998 lies between these two and is empty, so they are one extent apart. If it took up
    // room, the distance would be twice that.
    EXPECT_EQ(*at("Row 9999") - *at("Row 9997"), int(extent));

    // A controller's jump to the middle.
    builds = 0;
    controller.jumpTo(extent * 5000);
    iterateUntil(
        [&] {
          w.settle();
          return at("Row 5000").has_value();
        },
        5s);
    EXPECT_LT(built(), 60);
    EXPECT_LT(builds, 100);
    EXPECT_EQ(findLabel(w.window(), "Row 9999"), nullptr);

    // The wheel scrolls on from there.
    double before = controller.offset();
    // The label is looked up again at every step, so row 5002 has to stay built while the list
    // scrolls on past it.
    for (int i = 0; i < 10; ++i)
      wheel(w.window(), findLabel(w.window(), "Row 5002"), vertical ? GDK_SCROLL_DOWN : GDK_SCROLL_RIGHT);
    w.settle();
    EXPECT_GT(controller.offset(), before);
    EXPECT_LT(built(), 60);
  }
}

// A lazily built row of 500 tiles 40 tall, with a label below it, inside a
// vertical list (as its first item) or a column in a scroll view.
class StripAbove final : public StatelessComponent {
 public:
  StripAbove(bool inList, int* builds) : inList(inList), builds(builds) {}
  bool inList;
  int* builds;
  // The strip is given no height of its own: it has to take it from the tiles, in a list that
  // builds its children lazily as well as in an ordinary column.
  Node build(BuildContext&) const override {
    Node strip = ListBuilder(
        {.axis = Axis::Horizontal, .itemCount = 500, .itemBuilder = [b = builds](BuildContext&, int i) -> Node {
           ++*b;
           return SizedBox(80, 40, Text("Tile " + std::to_string(i)));
         }});
    Node below = Text("Below the strip");
    if (inList) return ListView({strip, below});
    return ScrollView(Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, {strip, below}));
  }
};

TEST_F(Gestures, AHorizontalListInAColumnIsAsTallAsItsTilesAndBuildsThoseInView) {
  for (bool inList : {true, false}) {
    SCOPED_TRACE(inList ? "in a list" : "in a column");
    Window w(400, 300);
    int builds = 0;
    w.mount(make<StripAbove>(inList, &builds));
    GtkWidget* tile = findLabel(w.window(), "Tile 0");
    GtkWidget* below = findLabel(w.window(), "Below the strip");
    ASSERT_TRUE(tile && below);
    int x = 0, tileTop = 0, belowTop = 0;
    gtk_widget_translate_coordinates(tile, w.window(), 0, 0, &x, &tileTop);
    gtk_widget_translate_coordinates(below, w.window(), 0, 0, &x, &belowTop);
    EXPECT_TRUE(gtk_widget_get_mapped(tile));
    // The label below starts where the strip ends, so the distance shows the strip's height. Less
    // than 40 means it collapsed; 60 or more means it took space its tiles do not need.
    EXPECT_GE(belowTop - tileTop, 40) << "the strip is not as tall as its tiles";
    EXPECT_LT(belowTop - tileTop, 60);
    // Five tiles of 80 px fill the 400 px of width. A strip that built all its tiles to find out
    // its height would reach 500.
    EXPECT_LT(builds, 60);
    EXPECT_EQ(findLabel(w.window(), "Tile 400"), nullptr);
  }
}

// Rows of 40 (columns of 80 when horizontal).
class Chat final : public StatelessComponent {
 public:
  // The controller may be null, as in the short lists below, which are never scrolled by the test.
  Chat(int count, ScrollController* controller, Axis axis = Axis::Vertical)
      : count(count), controller(controller), axis(axis) {}
  int count;
  ScrollController* controller;
  Axis axis;
  Node build(BuildContext&) const override {
    return ListBuilder({.axis = axis,
                        .controller = controller,
                        .itemCount = count,
                        .itemBuilder =
                            [vertical = axis == Axis::Vertical](BuildContext&, int i) {
                              Node label = Text("Msg " + std::to_string(i));
                              return vertical ? SizedBox(std::nullopt, 40, label) : SizedBox(80, std::nullopt, label);
                            },
                        .reverse = true});
  }
};

TEST_F(Gestures, AReversedListStartsAtTheBottomAndScrollsUpToLaterItems) {
  // Where a row starts within the scroller (nothing when it is not fully shown).
  auto top = [](Window& w, const std::string& text) -> std::optional<int> {
    // Looked up at each call and returned as an optional. A missing or half-hidden row then
    // compares unequal to any number, and the check fails without a null pointer being used.
    GtkWidget* scroller = findWidget(w.window(), [](GtkWidget* x) { return GTK_IS_SCROLLED_WINDOW(x); });
    GtkWidget* l = findLabel(w.window(), text);
    if (!l || !gtk_widget_get_mapped(l)) return std::nullopt;
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(l, scroller, 0, 0, &x, &y);
    if (y < 0 || y + gtk_widget_get_allocated_height(l) > gtk_widget_get_allocated_height(scroller) + 1)
      return std::nullopt;
    return y;
  };
  {
    Window w(400, 400);
    w.mount(make<Chat>(3, nullptr));
    // Item 0 is the lowest: 400 - 40 = 360. Item 2 is two rows above it, at 400 - 3 * 40 = 280.
    EXPECT_EQ(top(w, "Msg 0"), 360) << "a short list sits at the bottom";
    EXPECT_EQ(top(w, "Msg 2"), 280);
  }
  {
    Window w(400, 400);
    w.mount(make<Chat>(3, nullptr, Axis::Horizontal));
    auto left = [&](const std::string& text) {
      GtkWidget* scroller = findWidget(w.window(), [](GtkWidget* x) { return GTK_IS_SCROLLED_WINDOW(x); });
      int x = 0, y = 0;
      gtk_widget_translate_coordinates(findLabel(w.window(), text), scroller, 0, 0, &x, &y);
      return x;
    };
    // The same across, in columns of 80: 400 - 80 = 320 for the first item and 400 - 3 * 80 = 160
    // for the third.
    EXPECT_EQ(left("Msg 0"), 320) << "a short row sits at the right edge";
    EXPECT_EQ(left("Msg 2"), 160);
  }
  Window w(400, 400);
  ScrollController controller;
  w.mount(make<Chat>(10000, &controller));
  EXPECT_EQ(top(w, "Msg 0"), 360);
  EXPECT_EQ(top(w, "Msg 1"), 320);
  // The offset is counted from the bottom, where the list starts, so it is zero although the
  // scrollbar is at its lower end.
  EXPECT_EQ(controller.offset(), 0);

  // The wheel turned up shows later items, and the offset grows.
  for (int i = 0; i < 5; ++i) wheel(w.window(), findLabel(w.window(), "Msg 1"), GDK_SCROLL_UP);
  w.settle();
  EXPECT_GT(controller.offset(), 0);
  EXPECT_FALSE(top(w, "Msg 0").has_value());

  controller.jumpTo(80);
  w.settle();
  // An offset of 80 is two rows, so items 0 and 1 are below the edge and item 2 has taken the
  // lowest place.
  EXPECT_EQ(top(w, "Msg 2"), 360);

  // The scrollbar at its top is the list's far end.
  GtkWidget* scroller = findWidget(w.window(), [](GtkWidget* x) { return GTK_IS_SCROLLED_WINDOW(x); });
  gtk_adjustment_set_value(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller)), 0);
  iterateUntil(
      [&] {
        w.settle();
        return top(w, "Msg 9999").has_value();
      },
      5s);
  EXPECT_EQ(top(w, "Msg 9999"), 0);
  PrimitiveElement* list = primitivesOf(w, PrimitiveKind::List).at(0);
  EXPECT_LT(list->builtItems() - list->firstBuiltItem(), 60);
  // The adjustment stands at 0 while the controller is at its maximum: the two count from opposite
  // ends in a reversed list.
  EXPECT_NEAR(controller.offset(), controller.maxExtent(), 1);
}

// Rows of uneven heights: no estimate of where a row lies is exact.
class UnevenRows final : public StatelessComponent {
 public:
  UnevenRows(ScrollController* controller, bool reverse) : controller(controller), reverse(reverse) {}
  // Gives heights from 24 to 113 px that change from row to row without a simple pattern. For
  // example, row 4 gets 24 + 148 % 90 = 82, and row 2500 gets 24 + 92500 % 90 = 94.
  static int height(int i) { return 24 + (i * 37) % 90; }
  ScrollController* controller;
  bool reverse;
  Node build(BuildContext&) const override {
    return ListBuilder(
        {.controller = controller,
         .itemCount = 3000,
         .itemBuilder = [](BuildContext&,
                           int i) { return SizedBox(std::nullopt, height(i), Text("Line " + std::to_string(i))); },
         .reverse = reverse});
  }
};

// A row that was never built has no measured position, and the rows before it are of unknown
// height, so a jump by estimate alone would miss. The test asks for the exact pixel, with and
// without animation, and in a reversed list.
TEST_F(Gestures, ShowItemPutsARowOfAnyHeightExactlyAtItsAlignmentBuiltOrNot) {
  struct Case {
    const char* name;
    bool reverse;
    int index;
    double alignment;
    Millis duration;
  };
  const Case cases[] = {
      {"far below, never built", false, 2500, 0.2, Millis(0)},
      {"animated, never built", false, 1700, 0.2, Millis(350)},
      {"built, near the top", false, 4, 0.2, Millis(350)},
      {"reversed, far up", true, 1200, 0.2, Millis(0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Window w(400, 400);
    ScrollController controller;
    w.mount(make<UnevenRows>(&controller, c.reverse));
    GtkWidget* scroller = findWidget(w.window(), [](GtkWidget* x) { return GTK_IS_SCROLLED_WINDOW(x); });
    const std::string text = "Line " + std::to_string(c.index);
    // The top of the row's box within the scroller.
    auto top = [&]() -> std::optional<int> {
      GtkWidget* l = findLabel(w.window(), text);
      if (!l || !gtk_widget_get_mapped(l)) return std::nullopt;
      GtkWidget* row = gtk_widget_get_parent(l);
      // The label may be shorter than its row, so this climbs to the first ancestor at least as
      // tall as the row is meant to be and measures from its top.
      while (row && gtk_widget_get_allocated_height(row) < UnevenRows::height(c.index))
        row = gtk_widget_get_parent(row);
      int x = 0, y = 0;
      gtk_widget_translate_coordinates(row ? row : l, scroller, 0, 0, &x, &y);
      return y;
    };
    controller.showItem(c.index, c.alignment, c.duration);
    // The alignment divides the space the row leaves free: 0 puts it at the top of the view, 1 at
    // the bottom. For row 2500 in a view of 400 that is 0.2 * (400 - 94) = 61.2, rounded to 61.
    const int want =
        int(std::lround(c.alignment * (gtk_widget_get_allocated_height(scroller) - UnevenRows::height(c.index))));
    // A timeout is swallowed here, so that the EXPECT after the wait runs in any case and reports
    // where the row really ended up.
    auto wait = [&](const std::function<bool()>& done, Millis limit) {
      try {
        iterateUntil(
            [&] {
              w.settle();
              return done();
            },
            limit);
      } catch (const LoopTimeout&) {
      }
    };
    wait([&] { return top() == want; }, 5s);
    EXPECT_EQ(top(), want);
    // The condition never comes true, so the loop runs for the full 150 ms and gives late layout
    // or measuring a chance to disturb the position.
    wait([] { return false; }, 150ms);  // nothing settling later moves it
    EXPECT_EQ(top(), want);
  }
}

// ---- lazy grids ------------------------------------------------------------------------------

// Counts how often each cell's state was created: a cell that stays built
// keeps its state.
class Cell final : public StatefulComponent {
 public:
  Cell(int index, std::map<int, int>* created) : index(index), created(created) {}
  int index;
  std::map<int, int>* created;
  std::unique_ptr<StateBase> createState() const override;
};
class CellState final : public State<Cell> {
  // Runs once for each state that is created, not at each build. An entry starts at zero, so a
  // count of 1 means the cell was created once and has kept its state since.
  void initState() override { ++(*widget().created)[widget().index]; }
  Node build(BuildContext&) override { return Text("Cell " + std::to_string(widget().index)); }
};
std::unique_ptr<StateBase> Cell::createState() const { return std::make_unique<CellState>(); }

TEST_F(Gestures, ATenThousandItemGridBuildsTheRowsNearTheViewportAndKeepsTheirState) {
  Window w(400, 400);
  std::map<int, int> created;
  int builds = 0;
  w.mount(Grid({.crossAxisCount = 4,
                .mainAxisExtent = 50.0,
                .mainAxisSpacing = 10,
                .crossAxisSpacing = 8,
                .scrollable = true,
                .itemCount = 10000,
                .itemBuilder = [&](BuildContext&, int i) {
                  ++builds;
                  // The key names the cell by its index, so a cell is recognised when the range of
                  // built rows shifts and it becomes a different child of the grid.
                  return make<Cell>(i, &created).withKey("cell-" + std::to_string(i));
                }}));
  PrimitiveElement* grid = primitivesOf(w, PrimitiveKind::Grid).at(0);
  auto built = [&] { return grid->builtItems() - grid->firstBuiltItem(); };
  GtkWidget* scroller = findWidget(w.window(), [](GtkWidget* x) { return GTK_IS_SCROLLED_WINDOW(x); });
  ASSERT_NE(scroller, nullptr);
  auto place = [&](const std::string& text) -> std::optional<std::pair<int, int>> {
    GtkWidget* l = findLabel(w.window(), text);
    if (!l || !gtk_widget_get_mapped(l)) return std::nullopt;
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(l, scroller, 0, 0, &x, &y);
    if (y < 0 || y + gtk_widget_get_allocated_height(l) > gtk_widget_get_allocated_height(scroller) + 1)
      return std::nullopt;
    return std::pair(x, y);
  };
  ASSERT_TRUE(place("Cell 0").has_value());
  ASSERT_TRUE(place("Cell 3").has_value());
  EXPECT_GT(place("Cell 3")->first, place("Cell 0")->first);
  // With four columns, cells 0 to 3 share a row: same height in the view, increasing x.
  EXPECT_EQ(place("Cell 3")->second, place("Cell 0")->second) << "one row of four";

  // The scrollbar dragged to the end.
  builds = 0;
  GtkAdjustment* a = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller));
  gtk_adjustment_set_value(a, gtk_adjustment_get_upper(a));
  iterateUntil(
      [&] {
        w.settle();
        return place("Cell 9999").has_value();
      },
      5s);
  ASSERT_TRUE(place("Cell 9999").has_value());
  // About seven rows of 60 px fit the view, which is some 28 cells. The limit allows for a margin
  // of further rows but not for the grid as a whole.
  EXPECT_LT(built(), 200) << "built " << grid->firstBuiltItem() << ".." << grid->builtItems();
  EXPECT_LT(builds, 300);
  EXPECT_EQ(findLabel(w.window(), "Cell 5000"), nullptr);
  EXPECT_EQ(grid->builtItems(), 10000);
  // A range that started in the middle of a row would put every cell after it in the wrong column.
  EXPECT_EQ(grid->firstBuiltItem() % 4, 0) << "whole rows";
  // Row 2499 (the last) holds cells 9996..9999, 60 px below row 2498.
  ASSERT_TRUE(place("Cell 9995").has_value());
  EXPECT_EQ(place("Cell 9999")->second - place("Cell 9995")->second, 60);
  // Cell 9995 is four before 9999, so it is in the same column, one row up.
  EXPECT_EQ(place("Cell 9999")->first, place("Cell 9995")->first);
  EXPECT_TRUE(w.screenshot(scratchPath("lazy_grid_end.png")));

  // A few wheel steps stay within the built margin: the cells keep their state.
  for (int i = 0; i < 3; ++i) wheel(w.window(), findLabel(w.window(), "Cell 9990"), GDK_SCROLL_UP);
  w.settle();
  // Looks at a cell at the very end and at one that was under the wheel. A count of 2 would mean
  // the cell was dropped and made anew, losing whatever state it held.
  EXPECT_EQ(created[9999], 1);
  EXPECT_EQ(created[9990], 1);
}

class Buttons final : public StatelessComponent {
 public:
  Node build(BuildContext&) const override {
    return ListBuilder({.itemCount = 10000, .itemBuilder = [](BuildContext&, int i) {
                          return SizedBox(std::nullopt, 40,
                                          TextButton({.onPressed = [] {}, .label = "Row " + std::to_string(i)}));
                        }});
  }
};

// ---- keyboard on tappable rows -----------------------------------------------------------

// A tappable row, a row that takes no taps, a tappable card with a button
// of its own, and a button after them.
class Rows final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class RowsState final : public State<Rows> {
 public:
  std::vector<std::string> pressed;
  Node build(BuildContext&) override {
    // Makes a handler that records the given word. The word is captured by value, as the parameter
    // is gone by the time a row is pressed.
    auto press = [this](std::string what) { return [this, what] { pressed.push_back(what); }; };
    return Column(
        {.crossAxis = CrossAxisAlignment::Stretch, .spacing = 8},
        {ListTile({.title = Text("Coop A"), .subtitle = Text("120 birds"), .onTap = press("row")}),
         ListTile({.title = Text("Coop B")}),
         Gesture(
             {.onTap = press("card"), .inkRadius = BorderRadius::all(12)},
             Box({.padding = EdgeInsets::all(12),
                  .child = Column({Text("Layer farm"), FilledButton({.onPressed = press("edit"), .label = "Edit"})})})),
         FilledButton({.onPressed = press("done"), .label = "Done"})});
  }
};
std::unique_ptr<StateBase> Rows::createState() const { return std::make_unique<RowsState>(); }

// Names the focused widget as assistive technology would, through its accessible. Returns an empty
// string when nothing has focus or the accessible has no name, so it can be compared without a
// null check.
std::string focusedName(Window& w) {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(w.window()));
  const char* name = focus ? atk_object_get_name(gtk_widget_get_accessible(focus)) : nullptr;
  return name ? name : "";
}

TEST_F(Gestures, TabReachesTappableRowsAndCardsWhichEnterAndSpacePress) {
  Window w(400, 400);
  w.mount(make<Rows>());
  auto& s = stateIn<RowsState>(w);
  giveKeyboardFocus(w.window());
  // Sends one Tab, or Shift+Tab when going back, and returns the name of what has the focus
  // afterwards, so a walk through the page reads as a list of expected stops.
  auto tab = [&](bool back = false) {
    if (back)
      pressKey(w.window(), GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
    else
      pressKey(w.window(), GDK_KEY_Tab);
    w.settle();
    return focusedName(w);
  };
  // Wherever the window put its first focus, Tab comes round to the row.
  for (int i = 0; i < 6 && tab() != "Coop A 120 birds"; ++i) {
  }
  ASSERT_EQ(focusedName(w), "Coop A 120 birds");
  GtkWidget* row = gtk_window_get_focus(GTK_WINDOW(w.window()));
  int x = 0, y = 0;
  // A point 1 px inside the row's left edge at half its height, where the focus ring runs. It is
  // converted to window coordinates because pixelNear reads the window, and kept to look at the
  // same spot after the focus has moved on.
  gtk_widget_translate_coordinates(row, w.window(), 1, gtk_widget_get_allocated_height(row) / 2, &x, &y);
  EXPECT_TRUE(pixelNear(w, x, y, 0x6750A4)) << "no focus ring round the focused row";
  pressKey(w.window(), GDK_KEY_Return);
  w.settle();

  EXPECT_EQ(tab(), "Layer farm") << "the row without taps is no stop";
  EXPECT_FALSE(pixelNear(w, x, y, 0x6750A4)) << "the ring stayed on the row";
  pressKey(w.window(), GDK_KEY_space);
  w.settle();
  // The button is inside the card but is a stop of its own, right after the card.
  EXPECT_EQ(tab(), "Edit") << "the controls inside a card take their turn";
  pressKey(w.window(), GDK_KEY_space);
  w.settle();
  EXPECT_EQ(tab(), "Done");
  EXPECT_EQ(tab(true), "Edit");
  EXPECT_EQ(tab(true), "Layer farm");
  EXPECT_EQ(tab(true), "Coop A 120 birds");
  // One entry for each key press, in order. "edit" without a second "card" shows that a key
  // pressed on the inner button does not press the card around it too.
  EXPECT_EQ(s.pressed, (std::vector<std::string>{"row", "card", "edit"}));
}

// The accessible that a screen reader knows by `name`, or null.
AtkObject* accessibleNamed(Window& w, const std::string& name) {
  // Searches by accessible name and not by label text, since a row's name is put together from
  // several labels. An accessible without a name is passed over.
  GtkWidget* found = findWidget(w.window(), [&](GtkWidget* x) {
    const char* n = atk_object_get_name(gtk_widget_get_accessible(x));
    return n && name == n;
  });
  return found ? gtk_widget_get_accessible(found) : nullptr;
}

// A screen reader presses rows and cards as it presses buttons: through the
// action their accessibles offer, which a row without taps does not.
TEST_F(Gestures, AssistiveTechnologyPressesTappableRowsAndCards) {
  Window w(400, 400);
  w.mount(make<Rows>());
  auto& s = stateIn<RowsState>(w);
  for (const char* name : {"Coop A 120 birds", "Layer farm"}) {
    AtkObject* a = accessibleNamed(w, name);
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(ATK_IS_ACTION(a)) << name;
    ASSERT_EQ(atk_action_get_n_actions(ATK_ACTION(a)), 1) << name;
    EXPECT_STREQ(atk_action_get_name(ATK_ACTION(a), 0), "click") << name;
    // The action is run directly, without pointer or keyboard, so it has to lead to the same
    // handlers by itself.
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(a), 0)) << name;
    w.settle();
  }
  EXPECT_EQ(s.pressed, (std::vector<std::string>{"row", "card"}));
  AtkObject* idle = accessibleNamed(w, "Coop B");
  ASSERT_NE(idle, nullptr);
  // The accessible may lack the action interface or have it with no actions; either way there must
  // be nothing to press.
  EXPECT_EQ(ATK_IS_ACTION(idle) ? atk_action_get_n_actions(ATK_ACTION(idle)) : 0, 0);
  EXPECT_FALSE(ATK_IS_ACTION(idle) && atk_action_do_action(ATK_ACTION(idle), 0));
  w.settle();
  EXPECT_EQ(s.pressed.size(), 2u);
}

// The view holds ten rows of 40 px, so 45 Tabs go well past what was built at first. Each is
// followed by settle, which lets the list scroll and build further rows before the next one looks
// for a widget to focus.
TEST_F(Gestures, TabWalksALazyListPastItsFirstScreen) {
  Window w(400, 400);
  w.mount(make<Buttons>());
  giveKeyboardFocus(w.window());
  GtkWidget* scroller = findWidget(w.window(), [](GtkWidget* x) { return GTK_IS_SCROLLED_WINDOW(x); });
  for (int i = 0; i < 45; ++i) {
    pressKey(w.window(), GDK_KEY_Tab);
    w.settle();
  }
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(w.window()));
  ASSERT_NE(focus, nullptr);
  // The focus is on the button; its number is read from the label inside, after the four
  // characters of "Row ".
  GtkWidget* label = findWidget(focus, [](GtkWidget* x) { return GTK_IS_LABEL(x); });
  ASSERT_NE(label, nullptr);
  // Each Tab moved one row on (the first may land on row 0 or row 1).
  int row = std::atoi(gtk_label_get_text(GTK_LABEL(label)) + 4);
  // Starting on row 0, 45 Tabs end on row 44, and starting on row 1 on row 45. Less means a Tab
  // got stuck, more that rows were skipped.
  EXPECT_GE(row, 44);
  EXPECT_LE(row, 45);
  int x = 0, y = 0;
  gtk_widget_translate_coordinates(focus, scroller, 0, 0, &x, &y);
  // The focused row must also have been scrolled fully into view, not merely built beyond the
  // edge.
  EXPECT_GE(y, 0);
  EXPECT_LE(y + gtk_widget_get_allocated_height(focus), gtk_widget_get_allocated_height(scroller));
}

}  // namespace
}  // namespace gtk_tests
