// A chain of single-child layouts (padding, sized box, alignment, decoration,
// a column inside) is laid out and painted by one widget: placed as the
// chain's widgets placed it, updated when a level or the child changes, and
// split into widgets again when a level takes what only a widget shows.

#include <gtest/gtest.h>

#include <atk/atk.h>

#include "engine/async/main_loop.h"
#include "engine/gtk/layout_widget.h"
#include "engine/ui/ui.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/gtk/pointer_input.h"

namespace gtk_tests {
namespace {

using namespace engine;

struct Look {
  double padding = 10;
  Color color = 0xFFFF0000;
  bool column = false;   // the decorated box holds a column of two texts
  double opacity = 1.0;  // of the decorated box
  bool shadow = false;   // of the decorated box
  bool chain = true;     // false: the text alone
};

class Chain final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class ChainState final : public State<Chain> {
 public:
  Look look;
  int taps = 0;
  Node build(BuildContext&) override {
    Node content = look.column ? Column({.size = MainAxisSize::Min}, {Text("Folded"), Text("Second")}) : Text("Folded");
    std::vector<Shadow> shadows;
    if (look.shadow) shadows.push_back(Shadow{.color = 0xFF000000, .spread = 6});
    Node chain = Padding(EdgeInsets::all(look.padding),
                         SizedBox(200.0, 80.0,
                                  Align(Alignment::bottomRight(), Box({.padding = EdgeInsets::all(4),
                                                                       .color = look.color,
                                                                       .shadows = shadows,
                                                                       .opacity = look.opacity,
                                                                       .child = std::move(content)}))));
    // On white, the column folded into the box.
    return Box({.color = colors::white,
                .child = Column(
                    {.crossAxis = CrossAxisAlignment::Start},
                    {Tappable([this] { ++taps; }, look.chain ? std::move(chain) : Text("Folded")), Text("After")})});
  }
};
std::unique_ptr<StateBase> Chain::createState() const { return std::make_unique<ChainState>(); }

GtkWidget* folded(Window& w) { return gtk_widget_get_parent(findLabel(w.window(), "Folded")); }

// Where `widget` stands in the window.
GdkRectangle placeOf(Window& w, GtkWidget* widget) {
  int x = 0, y = 0;
  gtk_widget_translate_coordinates(widget, w.window(), 0, 0, &x, &y);
  return {x, y, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)};
}

void change(Window& w, const std::function<void(Look&)>& edit) {
  auto& s = stateIn<ChainState>(w);
  s.setState([&] { edit(s.look); });
  w.settle();
}

TEST(LayoutFolding, AChainOfSingleChildLayoutsIsOneWidgetThatPlacesAndPaintsAsItsLevelsWould) {
  Window w(400, 300);
  w.mount(make<Chain>());
  w.settle();
  GtkWidget* holder = folded(w);
  ASSERT_TRUE(gtk::is_layout_widget(holder));
  EXPECT_EQ(gtk::layout_widget_level_count(holder), 4u) << "padding, sized box, alignment and decoration";
  // The text sits at the bottom right of the 200 x 80 box inside the
  // padding, 4 px inside its decoration.
  GdkRectangle label = placeOf(w, findLabel(w.window(), "Folded"));
  EXPECT_EQ(label.x + label.width, 10 + 200 - 4);
  EXPECT_EQ(label.y + label.height, 10 + 80 - 4);
  EXPECT_TRUE(pixelNear(w, label.x - 2, label.y - 2, 0xFF0000)) << "the decoration is not painted round the text";
  EXPECT_FALSE(pixelNear(w, 12, 12, 0xFF0000)) << "the decoration fills the whole sized box";
  // The padded chain takes its height in the column: the next text starts below it.
  EXPECT_EQ(placeOf(w, findLabel(w.window(), "After")).y, 10 + 80 + 10);

  // A tap on the padding round the decoration is a tap on the chain.
  Pointer p(w.window());
  p.press(gtk_widget_get_parent(holder), 5, 5);
  p.release();
  iterateUntil([&] { return stateIn<ChainState>(w).taps == 1; }, std::chrono::seconds(3));
  EXPECT_EQ(stateIn<ChainState>(w).taps, 1);
}

TEST(LayoutFolding, ARebuildMovesRepaintsAndReplacesWhatALevelHolds) {
  Window w(400, 300);
  w.mount(make<Chain>());
  w.settle();
  GtkWidget* holder = folded(w);
  const GdkRectangle before = placeOf(w, findLabel(w.window(), "Folded"));

  change(w, [](Look& l) { l.padding = 20; });
  GdkRectangle moved = placeOf(w, findLabel(w.window(), "Folded"));
  EXPECT_EQ(moved.x, before.x + 10);
  EXPECT_EQ(moved.y, before.y + 10);
  EXPECT_EQ(placeOf(w, findLabel(w.window(), "After")).y, 20 + 80 + 20);

  change(w, [](Look& l) { l.color = 0xFF0000FF; });
  EXPECT_TRUE(pixelNear(w, moved.x - 2, moved.y - 2, 0x0000FF)) << "the new colour is not painted";

  // A column in place of the text becomes a level too; the text back drops it.
  change(w, [](Look& l) { l.column = true; });
  ASSERT_NE(findLabel(w.window(), "Second"), nullptr);
  EXPECT_EQ(folded(w), holder);
  EXPECT_EQ(gtk_widget_get_parent(findLabel(w.window(), "Second")), holder);
  EXPECT_EQ(gtk::layout_widget_level_count(holder), 5u);
  GdkRectangle first = placeOf(w, findLabel(w.window(), "Folded")),
               second = placeOf(w, findLabel(w.window(), "Second"));
  EXPECT_EQ(second.y, first.y + first.height) << "the column's texts do not stand one under the other";
  EXPECT_EQ(second.y + second.height, 20 + 80 - 4);

  change(w, [](Look& l) { l.column = false; });
  EXPECT_EQ(findLabel(w.window(), "Second"), nullptr);
  EXPECT_EQ(folded(w), holder);
  EXPECT_EQ(gtk::layout_widget_level_count(holder), 4u);
  EXPECT_EQ(placeOf(w, findLabel(w.window(), "Folded")).y + moved.height, 20 + 80 - 4);

  // The chain gone and back: the text alone, then the chain anew.
  change(w, [](Look& l) { l.chain = false; });
  EXPECT_FALSE(gtk::is_layout_widget(folded(w)) && gtk::layout_widget_level_count(folded(w)) > 1);
  change(w, [](Look& l) { l.chain = true; });
  EXPECT_EQ(gtk::layout_widget_level_count(folded(w)), 4u);
  EXPECT_EQ(placeOf(w, findLabel(w.window(), "Folded")).x, moved.x);
}

TEST(LayoutFolding, ALevelThatFadesTakesAWidgetOfItsOwnWithWhatLiesInsideIt) {
  Window w(400, 300);
  w.mount(make<Chain>());
  w.settle();
  change(w, [](Look& l) { l.column = true; });
  GtkWidget* holder = folded(w);
  const GdkRectangle before = placeOf(w, findLabel(w.window(), "Second"));

  change(w, [](Look& l) { l.opacity = 0.5; });
  GtkWidget* own = folded(w);
  ASSERT_NE(own, holder);
  EXPECT_EQ(gtk::layout_widget_level_count(own), 2u) << "the faded decoration and the column inside it";
  EXPECT_EQ(gtk_widget_get_parent(own), holder);
  EXPECT_EQ(gtk::layout_widget_level_count(holder), 3u);
  EXPECT_NEAR(gtk_widget_get_opacity(own), 0.5, 0.01);
  GdkRectangle after = placeOf(w, findLabel(w.window(), "Second"));
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);

  // It keeps its widget, and what is inside still follows rebuilds.
  change(w, [](Look& l) {
    l.opacity = 1.0;
    l.column = false;
  });
  EXPECT_EQ(folded(w), own);
  EXPECT_EQ(gtk::layout_widget_level_count(own), 1u);
  EXPECT_EQ(findLabel(w.window(), "Second"), nullptr);
  EXPECT_EQ(gtk_widget_get_opacity(own), 1.0);
}

TEST(LayoutFolding, AShadowOfALevelInsideIsDrawnBeyondTheWidgetsBox) {
  Window w(400, 300);
  w.mount(make<Chain>());
  change(w, [](Look& l) {
    l.padding = 0;
    l.shadow = true;
  });
  GdkRectangle label = placeOf(w, findLabel(w.window(), "Folded"));
  // The decoration ends 4 px right of the text at the edge of the 200 px
  // box; its shadow reaches 6 px past it, beyond the folded widget's area.
  EXPECT_TRUE(pixelNear(w, label.x + label.width + 4 + 3, label.y, 0x808080)) << "the shadow is cut at the widget";
  EXPECT_TRUE(pixelNear(w, label.x + label.width + 4 + 9, label.y, 0xFFFFFF));
}

// Texts of a column, some in folded chains, in the order a screen reader reads them.
class Reading final : public StatelessComponent {
 public:
  Node build(BuildContext&) const override {
    return Column({Padding(EdgeInsets::all(4), Text("One")),
                   Padding(EdgeInsets::all(4), Center(Column({Text("Two"), Text("Three")}))), Text("Four")});
  }
};

void collectNames(AtkObject* node, std::vector<std::string>& out) {
  if (atk_object_get_role(node) == ATK_ROLE_LABEL) {
    if (const char* n = atk_object_get_name(node)) out.push_back(n);
  }
  for (int i = 0; i < atk_object_get_n_accessible_children(node); ++i) {
    AtkObject* c = atk_object_ref_accessible_child(node, i);
    if (!c) continue;
    collectNames(c, out);
    g_object_unref(c);
  }
}

TEST(LayoutFolding, FoldedChainsKeepTheReadingOrderOfTheirTexts) {
  Window w(400, 300);
  w.mount(make<Reading>());
  w.settle();
  std::vector<std::string> names;
  collectNames(gtk_widget_get_accessible(w.window()), names);
  EXPECT_EQ(names, (std::vector<std::string>{"One", "Two", "Three", "Four"}));
}

}  // namespace
}  // namespace gtk_tests
