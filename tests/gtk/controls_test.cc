/*
 * Mounts small component trees in real GTK windows and checks the widgets that come out: their
 * allocations, pixels, focus, accessible names and timers. Tests of updates share one path: take
 * the state with stateIn, change its fields inside setState, call settle, and compare with what
 * was read before. Widgets are found by label or type, or by key through primitiveKeyed and
 * GtkRenderer::widgetOf. pixelsOf draws one widget into memory for the picture checks. The
 * indicator tests that count timers put a FakeClock in scope before the window exists, so engine
 * time moves only when they advance it.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "engine/async/fake_clock.h"
#include "engine/async/main_loop.h"
#include "engine/async/promise.h"
#include "engine/gtk/icon_font.h"
#include "engine/testing/finder.h"
#include "engine/testing/tester.h"
#include "engine/ui/radio_group.h"
#include "engine/ui/ui.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/gtk/pointer_input.h"

namespace gtk_tests {
namespace {

using namespace engine;

// Walks the element tree depth first from the root and keeps the first match. It returns the
// element's render element, so a key set on a component leads to the primitive it renders. The
// result is null when nothing has the key, and callers dereference it at once, so they must ask
// for a key that is in the mounted tree.
PrimitiveElement* primitiveKeyed(Window& w, const Key& key) {
  PrimitiveElement* found = nullptr;
  std::function<void(Element&)> walk = [&](Element& e) {
    if (!found && e.node().key() == key) found = e.renderElement();
    e.forEachChild(walk);
  };
  walk(*w.host().tree().rootElement());
  return found;
}

// Climbs from the label to its nearest GtkButton ancestor. Types derived from GtkButton count too,
// which is how the radio options further down are found. The result is null when the text is not
// shown or does not stand inside a button.
GtkWidget* buttonWithLabel(GtkWidget* root, const std::string& text) {
  GtkWidget* label = findLabel(root, text);
  return label ? gtk_widget_get_ancestor(label, GTK_TYPE_BUTTON) : nullptr;
}

// The layout knows its width limit only once the label has been allocated, so ask after the window
// has laid out its content. The widget must be a GtkLabel.
bool ellipsized(GtkWidget* label) { return pango_layout_is_ellipsized(gtk_label_get_layout(GTK_LABEL(label))); }

// ---- containers inside buttons ----------------------------------------------------------

// Letter-spaced bold labels at the size the kit's buttons use: Pango cut
// these to "Savi…" and "See …" when they got exactly their natural width.
const TextStyle kSpaced{.fontSize = 14, .fontWeight = 700, .letterSpacing = 0.2};

// Puts containers where a button usually has a plain label, in two kinds. Rows of minimum size
// must get the full width their content asks for, or the text is cut; a row with an Expanded child
// must instead be stretched to the width of the button.
class ButtonRows final : public StatelessComponent {
 public:
  Node build(BuildContext&) const override {
    return Column(
        {.crossAxis = CrossAxisAlignment::Stretch, .spacing = 8},
        {
            FilledButton({.onPressed = [] {},
                          .child = Row({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min},
                                       {SizedBox(20.0, 20.0, Progress({.kind = ProgressKind::Circular, .size = 20})),
                                        SizedBox(10, std::nullopt),
                                        Text("Saving", {.style = kSpaced, .maxLines = 1, .softWrap = false})}),
                          .fullWidth = true,
                          .style = {.padding = EdgeInsets::symmetric(24, 15)}}),
            Row({Expanded(Text("Buttons", {.style = {.fontSize = 22}})),
                 TextButton({.onPressed = [] {},
                             .child = Row({.size = MainAxisSize::Min, .spacing = 4},
                                          {Text("See all", {.style = kSpaced, .maxLines = 1, .softWrap = false}),
                                           Icon("arrow_forward", {.size = 16})}),
                             .style = {.padding = EdgeInsets::symmetric(12, 8)}})}),
            // A row that spreads its content across the button.
            OutlinedButton({.onPressed = [] {},
                            .child = Row({Expanded(Text("Deliver to")), Text("Lilongwe")}).withKey("spread"),
                            .fullWidth = true}),
            Chip({.label = "Layer hens", .icon = "egg", .onPressed = [] {}}),
        });
  }
};

TEST(GtkButtons, ContainerChildrenGetTheWidthTheyNeedAndRowsThatSpreadFillTheButton) {
  Window w(600, 400);
  w.mount(make<ButtonRows>());
  for (const char* text : {"Saving", "See all", "Deliver to", "Lilongwe", "Layer hens"}) {
    GtkWidget* label = findLabel(w.window(), text);
    ASSERT_NE(label, nullptr) << text;
    EXPECT_FALSE(ellipsized(label)) << text;
  }

  // The spinner before "Saving" is drawn, at the size it was given.
  GtkWidget* saving = buttonWithLabel(w.window(), "Saving");
  // The search starts at the button, so a drawing area elsewhere in the window cannot be taken for
  // the spinner.
  GtkWidget* ring = findWidget(saving, [](GtkWidget* x) { return GTK_IS_DRAWING_AREA(x); });
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(gtk_widget_get_mapped(ring));
  GtkAllocation r;
  gtk_widget_get_allocation(ring, &r);
  EXPECT_EQ(r.width, 20);
  EXPECT_EQ(r.height, 20);

  GtkWidget* spread = GtkRenderer::widgetOf(*primitiveKeyed(w, "spread"));
  GtkWidget* outlined = gtk_widget_get_ancestor(spread, GTK_TYPE_BUTTON);
  GtkAllocation row, button;
  gtk_widget_get_allocation(spread, &row);
  gtk_widget_get_allocation(outlined, &button);
  // The 80 px leave room for the button's padding and borders on both sides. In a button 600 px
  // wide the row must be wider than 520, which two short words at their natural width do not
  // reach.
  EXPECT_GT(row.width, button.width - 80) << "the row keeps its natural width in the middle";
  GtkAllocation value;
  gtk_widget_get_allocation(findLabel(w.window(), "Lilongwe"), &value);
  // The Expanded text takes all the spare width, so the last label must end exactly where the row
  // ends.
  EXPECT_EQ(value.x + value.width, row.x + row.width);
}

// Letter-spaced styles from the theme on the labels of the chrome.
class SpacedChrome final : public StatelessComponent {
 public:
  Node build(BuildContext&) const override {
    auto theme = std::make_shared<ThemeData>();
    theme->colors["primary"] = 0xFF2E7D32;  // a theme without colours is not applied
    theme->colors["navigationBar.background"] = 0xFFF1F8E9;
    for (const char* k : {"appBar.title", "tabBar.selectedLabel", "tabBar.unselectedLabel",
                          "navigationBar.selectedLabel", "navigationBar.unselectedLabel"}) {
      // The spacing adds 1.2 for each letter, so a label measured without it would come out
      // clearly too narrow.
      theme->textStyles[k] = TextStyle{.fontSize = 15, .fontWeight = 700, .letterSpacing = 1.2};
    }
    return Theme(theme, Column({.crossAxis = CrossAxisAlignment::Stretch},
                               {AppBar({.titleText = "Orders"}),
                                TabBar({.tabs = {{.label = "Layers"}, {.label = "Broilers"}}}), Expanded(Box({})),
                                NavigationBar({.destinations = {{.icon = "home", .label = "Home"},
                                                                {.icon = "store", .label = "Market"}}})}));
  }
};

// Ellipsis and width are checked apart, because a label without an ellipsis can still be clipped
// when its allocation is narrower than its line.
TEST(GtkChrome, LetterSpacedTabAndNavigationLabelsAreShownWhole) {
  Window w(600, 400);
  w.mount(make<SpacedChrome>());
  for (const char* text : {"Orders", "Layers", "Broilers", "Home", "Market"}) {
    GtkWidget* label = findLabel(w.window(), text);
    ASSERT_NE(label, nullptr) << text;
    EXPECT_TRUE(gtk_widget_get_mapped(label)) << text;
    EXPECT_FALSE(ellipsized(label)) << text;
    // Nor cut: the label is as wide as its spaced line.
    int lineWidth = 0;
    pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(label)), &lineWidth, nullptr);
    EXPECT_GE(gtk_widget_get_allocated_width(label), lineWidth) << text;
  }
}

// A navigation bar whose destinations and selection the test changes.
class Destinations final : public StatefulComponent {
 public:
  // Only declared here: the state class derives from State<Destinations> and is complete only
  // further down, so the body has to follow it. The other stateful components of these tests are
  // split the same way.
  std::unique_ptr<StateBase> createState() const override;
};
class DestinationsState final : public State<Destinations> {
 public:
  // Only the third destination starts with a badge, which lets the test change it and later clear
  // it while the others never had one.
  std::vector<NavDestination> destinations{{.icon = "home", .label = "Home"},
                                           {.icon = "store", .label = "Market"},
                                           {.icon = "chat", .label = "Messages", .badge = "2"}};
  int selected = 0;
  Node build(BuildContext&) override {
    return Column({.crossAxis = CrossAxisAlignment::Stretch},
                  {Expanded(Box({})), NavigationBar({.destinations = destinations, .selected = selected})});
  }
};
std::unique_ptr<StateBase> Destinations::createState() const { return std::make_unique<DestinationsState>(); }

// Compares widget pointers before and after each update. The buttons must be the same objects
// throughout, while the content of an item may be replaced only when its own label, badge or
// selection changed.
TEST(GtkChrome, NavigationItemsAreRemadeOnlyWhereWhatTheyShowChanged) {
  Window w(600, 400);
  w.mount(make<Destinations>());
  auto& s = stateIn<DestinationsState>(w);
  // Searches the window again on each call, so comparing two results checks both the identity of
  // the buttons and their order.
  auto items = [&] {
    return findWidgets(w.window(), [](GtkWidget* x) {
      return GTK_IS_BUTTON(x) && gtk_style_context_has_class(gtk_widget_get_style_context(x), "qh-nav-item");
    });
  };
  // A GtkButton is a GtkBin with a single child. That child is the item's content, and its pointer
  // tells whether the content was made anew.
  auto contents = [&] {
    std::vector<GtkWidget*> out;
    for (GtkWidget* b : items()) out.push_back(gtk_bin_get_child(GTK_BIN(b)));
    return out;
  };
  auto selected = [](GtkWidget* b) {
    return gtk_style_context_has_class(gtk_widget_get_style_context(b), "qh-selected");
  };
  const std::vector<GtkWidget*> buttons = items();
  ASSERT_EQ(buttons.size(), 3u);
  const std::vector<GtkWidget*> before = contents();

  // The same destinations, built again: nothing is made anew.
  s.setState([&] { s.destinations = std::vector<NavDestination>(s.destinations); });
  w.settle();
  EXPECT_EQ(items(), buttons);
  EXPECT_EQ(contents(), before) << "an update that changed nothing remade the items";

  // A changed label and badge are shown; the items stay, and the one that
  // did not change keeps its content.
  s.setState([&] {
    s.destinations[1].label = "Shop";
    s.destinations[2].badge = "5";
  });
  w.settle();
  EXPECT_EQ(items(), buttons);
  // Only the first item is compared, because the label of the second and the badge of the third
  // did change and their content may be new.
  EXPECT_EQ(contents()[0], before[0]);
  EXPECT_NE(findLabel(buttons[1], "Shop"), nullptr);
  EXPECT_EQ(findLabel(buttons[1], "Market"), nullptr);
  EXPECT_NE(findLabel(buttons[2], "5"), nullptr);
  EXPECT_EQ(findLabel(buttons[2], "2"), nullptr);
  // The accessible name must follow the label as well, or a screen reader would go on saying the
  // old one.
  EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(buttons[1])), "Shop");

  // A moved selection.
  const std::vector<GtkWidget*> relabelled = contents();
  // The selection moves from item 0 to item 2. Item 1 neither gains nor loses it, so its content
  // must be the one recorded just before.
  s.setState([&] { s.selected = 2; });
  w.settle();
  EXPECT_EQ(items(), buttons);
  EXPECT_EQ(contents()[1], relabelled[1]);
  EXPECT_FALSE(selected(buttons[0]));
  EXPECT_TRUE(selected(buttons[2]));
  EXPECT_NE(findLabel(buttons[2], "Messages"), nullptr);
  // The buttons have been through several updates by now and must still be announced as tabs.
  for (GtkWidget* b : buttons) {
    EXPECT_EQ(atk_object_get_role(gtk_widget_get_accessible(b)), ATK_ROLE_PAGE_TAB);
  }

  // The badge goes when it is cleared.
  s.setState([&] { s.destinations[2].badge.clear(); });
  w.settle();
  EXPECT_EQ(findLabel(buttons[2], "5"), nullptr);
}

// ---- wrap ------------------------------------------------------------------------------

struct WrapCase {
  const char* name;
  WrapProps props;
  double height;                         // of the box the wrap fills (300 wide)
  // Only the keys listed are compared, so a case can name just the boxes that show the effect of
  // its alignment.
  std::map<std::string, Rect> expected;  // relative to the wrap
  // When false, the case is checked against GTK alone.
  bool headlessToo;                      // the headless layout places these the same way
};

// The props are copied because the case is constant and its props are used again for the headless
// run, while Wrap takes its props by move.
Node wrapOf(const WrapProps& p, double height) {
  WrapProps props = p;
  Node wrap = Wrap(std::move(props), {SizedBox(100.0, 30.0).withKey("a"), SizedBox(80.0, 50.0).withKey("b"),
                                      SizedBox(120.0, 20.0).withKey("c"), SizedBox(60.0, 40.0).withKey("d")});
  // Align lets the box keep its 300 px instead of being stretched to the window. The key sits on
  // the wrap itself, so positions can be measured from its own corner.
  return Align(Alignment::topLeft(), SizedBox(300.0, height, wrap.withKey("wrap")));
}

// A component that carries one case, so that the GTK window and the headless tester build exactly
// the same tree.
class WrapPage final : public StatelessComponent {
 public:
  WrapPage(WrapProps p, double h) : props(std::move(p)), height(h) {}
  WrapProps props;
  double height;
  Node build(BuildContext&) const override { return wrapOf(props, height); }
};

// GTK 3 allocations count from the enclosing GdkWindow, not from the parent widget, so the
// origin's position is subtracted. Both widgets must share that window. A child at x 130 in a wrap
// at x 20 gives 110.
Rect allocationIn(GtkWidget* w, GtkWidget* origin) {
  GtkAllocation a, o;
  gtk_widget_get_allocation(w, &a);
  gtk_widget_get_allocation(origin, &o);
  return {double(a.x - o.x), double(a.y - o.y), double(a.width), double(a.height)};
}

// In rows, a and b take 100 + 10 + 80 = 190 of 300. Adding c would need 190 + 10 + 120 = 320, so c
// starts the second run, below the 50 px height of b plus 5: y 55. In columns 100 high, a and b
// take 30 + 10 + 50 = 90 and c would need 120, so the second column starts at the 100 px width of
// a plus 5: x 105.
TEST(GtkLayout, WrapPlacesRunsByDirectionAlignmentAndCrossAlignment) {
  using WA = WrapAlignment;
  using CA = CrossAxisAlignment;
  // Both rows are 190 wide, which leaves 110 free. Centre shifts each row by 55 and End by 110, so
  // d starts at 110 + 130 = 240. SpaceBetween pushes the last box to the edge, so b starts at 300
  // - 80 = 220. Centred columns shift by half of what is left of 100: the first is 90 high and
  // moves by 5, the second is 20 + 10 + 40 = 70 high and moves by 15.
  const Axis V = Axis::Vertical;
  // a 100×30, b 80×50, c 120×20, d 60×40; spacing 10, run spacing 5.
  const WrapCase cases[] = {
      {"rows",
       {.spacing = 10, .runSpacing = 5},
       200,
       {{"a", {0, 0, 100, 30}}, {"b", {110, 0, 80, 50}}, {"c", {0, 55, 120, 20}}, {"d", {130, 55, 60, 40}}},
       true},
      {"columns",
       {.direction = V, .spacing = 10, .runSpacing = 5},
       100,
       {{"a", {0, 0, 100, 30}}, {"b", {0, 40, 80, 50}}, {"c", {105, 0, 120, 20}}, {"d", {105, 30, 60, 40}}},
       true},
      {"centred rows",
       {.spacing = 10, .runSpacing = 5, .alignment = WA::Center},
       200,
       {{"a", {55, 0, 100, 30}}, {"b", {165, 0, 80, 50}}, {"c", {55, 55, 120, 20}}, {"d", {185, 55, 60, 40}}},
       false},
      {"rows at the end",
       {.spacing = 10, .runSpacing = 5, .alignment = WA::End},
       200,
       {{"a", {110, 0, 100, 30}}, {"d", {240, 55, 60, 40}}},
       false},
      {"rows spaced between",
       {.spacing = 10, .runSpacing = 5, .alignment = WA::SpaceBetween},
       200,
       {{"a", {0, 0, 100, 30}}, {"b", {220, 0, 80, 50}}, {"d", {240, 55, 60, 40}}},
       false},
      {"rows centred across",
       {.spacing = 10, .runSpacing = 5, .crossAxis = CA::Center},
       200,
       {{"a", {0, 10, 100, 30}}, {"b", {110, 0, 80, 50}}, {"c", {0, 65, 120, 20}}},
       false},
      {"rows at the end across",
       {.spacing = 10, .runSpacing = 5, .crossAxis = CA::End},
       200,
       {{"a", {0, 20, 100, 30}}, {"d", {130, 55, 60, 40}}},
       false},
      {"rows stretched across",
       {.spacing = 10, .runSpacing = 5, .crossAxis = CA::Stretch},
       200,
       {{"a", {0, 0, 100, 50}}, {"c", {0, 55, 120, 40}}},
       false},
      {"centred columns",
       {.direction = V, .spacing = 10, .runSpacing = 5, .alignment = WA::Center},
       100,
       {{"a", {0, 5, 100, 30}}, {"b", {0, 45, 80, 50}}, {"c", {105, 15, 120, 20}}, {"d", {105, 45, 60, 40}}},
       false},
      {"columns at the end across",
       {.direction = V, .spacing = 10, .runSpacing = 5, .crossAxis = CA::End},
       100,
       {{"b", {20, 40, 80, 50}}, {"c", {105, 0, 120, 20}}, {"d", {165, 30, 60, 40}}},
       false},
  };
  // Cross alignment works inside one run, not over the whole wrap. The first row is 50 high, so a
  // (30) moves down by 10 when centred and by 20 at the end; the second is 40 high, so c (20) is
  // centred at 55 + 10 = 65. Stretch makes a 50 high and c 40. In columns at the end, b moves by
  // 100 - 80 = 20 and d by 120 - 60 = 60, to x 165.
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Window w(600, 400);
    w.mount(make<WrapPage>(c.props, c.height));
    w.settle();  // a vertical wrap measures again once it knows its height
    GtkWidget* wrap = GtkRenderer::widgetOf(*primitiveKeyed(w, "wrap"));
    for (const auto& [key, rect] : c.expected) {
      EXPECT_EQ(allocationIn(GtkRenderer::widgetOf(*primitiveKeyed(w, Key(key))), wrap), rect) << key;
    }
    if (!c.headlessToo) continue;
    Tester headless({600, 400});
    headless.mount(make<WrapPage>(c.props, c.height));
    // The wrap's own position is subtracted here too, so the same expected rectangles serve both
    // layouts.
    Rect origin = headless.rectOf(byKey("wrap"));
    for (const auto& [key, rect] : c.expected) {
      Rect h = headless.rectOf(byKey(Key(key)));
      EXPECT_EQ((Rect{h.x - origin.x, h.y - origin.y, h.width, h.height}), rect) << "headless " << key;
    }
  }
}

// A vertical wrap in a column that does not bound its height is one column,
// however tall.
class UnboundedWrap final : public StatelessComponent {
 public:
  // The boxes need 300 + 10 + 300 = 610 px, more than the 400 px window. A wrap that took the
  // window's height as its limit would therefore break into a second column.
  Node build(BuildContext&) const override {
    return Align(Alignment::topLeft(),
                 Column({Wrap({.direction = Axis::Vertical, .spacing = 10},
                              {SizedBox(100.0, 300.0).withKey("a"), SizedBox(80.0, 300.0).withKey("b")})
                             .withKey("wrap")}));
  }
};

TEST(GtkLayout, AVerticalWrapWithoutAHeightLimitIsOneColumn) {
  Window w(600, 400);
  w.mount(make<UnboundedWrap>());
  w.settle();
  GtkWidget* wrap = GtkRenderer::widgetOf(*primitiveKeyed(w, "wrap"));
  // One column puts b below a at 300 + 10 = 310 with x 0; a second column would show as a larger x
  // and y 0.
  EXPECT_EQ(allocationIn(GtkRenderer::widgetOf(*primitiveKeyed(w, "b")), wrap), (Rect{0, 310, 80, 300}));
}

// Inner layouts of a control are drawn without the control showing them.
class Tiles final : public StatelessComponent {
 public:
  Node build(BuildContext&) const override {
    return Column(
        {.crossAxis = CrossAxisAlignment::Stretch},
        {ListTile({.leading = Icon("egg"), .title = Text("Best day"), .subtitle = Text("Mar 9 · 102 eggs")})});
  }
};

// Finding the label is not enough, since it could exist without being mapped or with almost no
// width. The test therefore asks for both a mapped label and a real allocation.
TEST(GtkLayout, AListTileDrawsItsTitleAndSubtitle) {
  Window w(600, 400);
  w.mount(make<Tiles>());
  for (const char* text : {"Best day", "Mar 9 · 102 eggs"}) {
    GtkWidget* label = findLabel(w.window(), text);
    ASSERT_NE(label, nullptr) << text;
    EXPECT_TRUE(gtk_widget_get_mapped(label)) << text;
    EXPECT_GT(gtk_widget_get_allocated_width(label), 40) << text;
  }
}

// ---- progress --------------------------------------------------------------------------

class Loading final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class LoadingState final : public State<Loading> {
 public:
  // While false there is only a text in the tree, so the test can add and remove both indicators
  // at will.
  bool shown = false;
  // Empty means indeterminate. Both indicators share it, so setting or clearing it switches the
  // two together.
  std::optional<double> value;
  Node build(BuildContext&) override {
    if (!shown) return Text("idle");
    return Column({.crossAxis = CrossAxisAlignment::Stretch},
                  {Progress({.kind = ProgressKind::Linear, .value = value}).withKey("bar"),
                   Progress({.kind = ProgressKind::Circular, .value = value, .size = 40}).withKey("ring")});
  }
};
std::unique_ptr<StateBase> Loading::createState() const { return std::make_unique<LoadingState>(); }

// What the widget draws, as bytes.
std::vector<unsigned char> pixelsOf(GtkWidget* w) {
  // The widget is drawn on a surface of its own, so nothing behind it in the window is included
  // and places it does not paint stay transparent. Two pictures compare equal only if the widget
  // has the same size and the same content.
  int width = gtk_widget_get_allocated_width(w), height = gtk_widget_get_allocated_height(w);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(s);
  gtk_widget_draw(w, cr);
  cairo_destroy(cr);
  // Cairo may still hold drawing back, so the surface is flushed before its memory is read. That
  // memory belongs to the surface, so the bytes are copied out before it is destroyed.
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<unsigned char> out(data, data + cairo_image_surface_get_stride(s) * height);
  cairo_surface_destroy(s);
  return out;
}

TEST(GtkProgress, IndeterminateIndicatorsMoveWithTheEngineClockAndStopWithTheirWidgets) {
  FakeClock clock;
  // The fake clock must be in place before the window and its indicators exist, or their timers
  // would be started on another clock and not be counted here.
  FakeClock::Scope scope(clock);
  {
    Window w(400, 300);
    w.mount(make<Loading>());
    auto& s = stateIn<LoadingState>(w);
    // Taken as the baseline, so timers that have nothing to do with the indicators do not disturb
    // the counts.
    const size_t before = clock.activeTimers();

    s.setState([&] { s.shown = true; });
    w.settle();
    // One timer for the bar and one for the ring.
    EXPECT_EQ(clock.activeTimers(), before + 2);
    EXPECT_TRUE(clock.nextDue(true).has_value());
    GtkWidget* ring = findWidget(GtkRenderer::widgetOf(*primitiveKeyed(w, "ring")),
                                 [](GtkWidget* x) { return GTK_IS_DRAWING_AREA(x); });
    ASSERT_NE(ring, nullptr);
    // The first picture is compared twice. After a settle alone it must be unchanged, which shows
    // that redrawing does not move the ring; after 300 ms of clock time it must differ.
    auto first = pixelsOf(ring);
    w.settle();
    EXPECT_EQ(pixelsOf(ring), first) << "the ring moved without the clock";
    clock.advance(Millis(300));
    w.settle();
    EXPECT_NE(pixelsOf(ring), first) << "the ring stood still while the clock ran";

    // Determinate: the value is shown and nothing ticks.
    s.setState([&] { s.value = 0.25; });
    w.settle();
    // A known value needs no animation, so both timers must be gone although both indicators are
    // still shown.
    EXPECT_EQ(clock.activeTimers(), before);
    GtkWidget* bar = findWidget(GtkRenderer::widgetOf(*primitiveKeyed(w, "bar")),
                                [](GtkWidget* x) { return GTK_IS_PROGRESS_BAR(x); });
    ASSERT_NE(bar, nullptr);
    EXPECT_DOUBLE_EQ(gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(bar)), 0.25);
    GtkAllocation b;
    gtk_widget_get_allocation(bar, &b);
    EXPECT_EQ(b.width, 400) << "a bar spans its column";

    // Going back to no value starts both timers again, so that the next step removes the
    // indicators while they are running.
    s.setState([&] {
      s.value.reset();
      s.shown = true;
    });
    w.settle();
    EXPECT_EQ(clock.activeTimers(), before + 2);
    s.setState([&] { s.shown = false; });
    w.settle();
    EXPECT_EQ(clock.activeTimers(), before) << "a timer outlived its indicator";
  }
}

// A health bar over a theme whose bars are purple, beside a bar that keeps
// the theme's look.
constexpr Color kPurple = 0xFF6750A4, kGreen = 0xFF2E7D32, kRed = 0xFFC62828, kSand = 0xFFFFE0B2;

class HealthBars final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
// Both bars have the same value and thickness and differ only in the colours passed to the first
// one, so any difference between them comes from those props.
class HealthBarsState final : public State<HealthBars> {
 public:
  Color health = kGreen;
  Node build(BuildContext&) override {
    auto theme = std::make_shared<ThemeData>();
    theme->colors = {{"primary", kPurple}, {"progress.color", kPurple}, {"surface", colors::white}};
    return Theme(
        theme,
        Column(
            {.crossAxis = CrossAxisAlignment::Stretch, .spacing = 20},
            {Progress(
                 {.kind = ProgressKind::Linear, .value = 0.5, .strokeWidth = 12, .color = health, .trackColor = kSand})
                 .withKey("health"),
             Progress({.kind = ProgressKind::Linear, .value = 0.5, .strokeWidth = 12}).withKey("plain")}));
  }
};
std::unique_ptr<StateBase> HealthBars::createState() const { return std::make_unique<HealthBarsState>(); }

// The colour drawn at a fraction of the bar's width (0xRRGGBB).
guint32 barColourAt(GtkWidget* bar, double fraction) {
  // Takes the colour from the middle of the bar's painted rows in one pixel column. The fraction
  // must be at least 0 and below 1, since at 1 the column would lie just past the end of the row.
  const auto bytes = pixelsOf(bar);
  const int width = gtk_widget_get_allocated_width(bar), height = gtk_widget_get_allocated_height(bar);
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  // The trough may stand anywhere in the height the bar got: the middle of
  // what is drawn in that column.
  std::vector<int> drawn;
  // Byte 3 of each pixel is the alpha, and only fully opaque rows count, so blended edges are left
  // out. If rows 8 to 19 are painted, drawn holds 12 entries and drawn[6] picks row 14.
  for (int y = 0; y < height; ++y) {
    if (bytes[size_t(y * stride + int(width * fraction) * 4) + 3] == 0xFF) drawn.push_back(y);
  }
  // Nothing opaque in the column gives 0, which is near none of the colours the test expects.
  if (drawn.empty()) return 0;
  const unsigned char* px = &bytes[size_t(drawn[drawn.size() / 2] * stride + int(width * fraction) * 4)];
  return guint32(px[2]) << 16 | guint32(px[1]) << 8 | px[0];  // BGRA in memory, opaque here
}

// Adds up the differences of the three channels, so the limit is for the whole colour. Differences
// of 10, 10 and 9 make 29 and pass; 10, 10 and 10 make 30 and do not.
bool near(guint32 got, Color want) {
  const int dr = std::abs(int(got >> 16 & 0xFF) - want.red()), dg = std::abs(int(got >> 8 & 0xFF) - want.green()),
            db = std::abs(int(got & 0xFF) - want.blue());
  return dr + dg + db < 30;
}

// The bars are half full, so a sample at 0.25 falls on the filled part and one at 0.75 on the
// track. In a bar 400 px wide that is column 100 and column 300, on either side of 200.
TEST(GtkProgress, ALinearBarShowsTheColoursItIsGivenOverTheThemesLook) {
  Window w(400, 200);
  w.mount(make<HealthBars>());
  w.settle();
  auto barOf = [&](const char* key) {
    return findWidget(GtkRenderer::widgetOf(*primitiveKeyed(w, key)),
                      [](GtkWidget* x) { return GTK_IS_PROGRESS_BAR(x); });
  };
  GtkWidget* health = barOf("health");
  GtkWidget* plain = barOf("plain");
  ASSERT_NE(health, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(near(barColourAt(health, 0.25), kGreen)) << std::hex << barColourAt(health, 0.25);
  EXPECT_TRUE(near(barColourAt(health, 0.75), kSand)) << std::hex << barColourAt(health, 0.75);
  EXPECT_TRUE(near(barColourAt(plain, 0.25), kPurple)) << std::hex << barColourAt(plain, 0.25);

  auto& s = stateIn<HealthBarsState>(w);
  // Changes the colour of an existing bar. The new colour must replace the old one, and the plain
  // bar must keep the purple of the theme.
  s.setState([&] { s.health = kRed; });
  w.settle();
  EXPECT_TRUE(near(barColourAt(health, 0.25), kRed)) << std::hex << barColourAt(health, 0.25);
  EXPECT_TRUE(near(barColourAt(plain, 0.25), kPurple)) << std::hex << barColourAt(plain, 0.25);
}

class Saver final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
// Serves the spinner test and the width test. The column centres its child instead of stretching
// it, so the button has its natural width unless fullWidth is set.
class SaverState final : public State<Saver> {
 public:
  bool shown = true, busy = false, fullWidth = false;
  Node build(BuildContext&) override {
    if (!shown) return Text("idle");
    return Column(
        {.crossAxis = CrossAxisAlignment::Center},
        {FilledButton({.onPressed = [] {}, .label = "Save", .busy = busy, .fullWidth = fullWidth}).withKey("save")});
  }
};
std::unique_ptr<StateBase> Saver::createState() const { return std::make_unique<SaverState>(); }

TEST(GtkProgress, ABusyButtonsSpinnerTurnsWithTheEngineClockAndStopsWithIt) {
  FakeClock clock;
  FakeClock::Scope scope(clock);
  Window w(400, 300);
  w.mount(make<Saver>());
  auto& s = stateIn<SaverState>(w);
  const size_t before = clock.activeTimers();
  // Looked up again on each call, because the drawing area is in the button only while it is busy.
  auto spinner = [&] {
    return findWidget(GtkRenderer::widgetOf(*primitiveKeyed(w, "save")),
                      [](GtkWidget* x) { return GTK_IS_DRAWING_AREA(x); });
  };
  EXPECT_EQ(spinner(), nullptr);

  s.setState([&] { s.busy = true; });
  w.settle();
  EXPECT_EQ(clock.activeTimers(), before + 1);
  GtkWidget* arc = spinner();
  ASSERT_NE(arc, nullptr);
  EXPECT_TRUE(gtk_widget_get_mapped(arc));
  // The busy button is insensitive: let the toolkit's own colour transition end.
  for (gint64 until = g_get_monotonic_time() + 500000; g_get_monotonic_time() < until;) {
    // The wait runs on real time, half a second, while the fake clock stands still, so the spinner
    // does not turn meanwhile. The iteration does not block, so the loop ends on time even when no
    // event arrives.
    g_main_context_iteration(nullptr, FALSE);
  }
  // Taken only after the transition has ended, or the fading colour would change the pixels and
  // look like a moving spinner.
  auto first = pixelsOf(arc);
  w.settle();
  EXPECT_EQ(pixelsOf(arc), first) << "the spinner moved without the clock";
  clock.advance(Millis(200));
  w.settle();
  EXPECT_NE(pixelsOf(arc), first) << "the spinner stood still while the clock ran";

  s.setState([&] { s.busy = false; });
  w.settle();
  EXPECT_EQ(clock.activeTimers(), before);
  // Made busy again so that the second way to stop is tried as well: the whole button is taken
  // away while its spinner is turning.
  s.setState([&] { s.busy = true; });
  w.settle();
  EXPECT_EQ(clock.activeTimers(), before + 1);
  s.setState([&] { s.shown = false; });
  w.settle();
  EXPECT_EQ(clock.activeTimers(), before) << "a timer outlived its button";
}

TEST(GtkButtons, FullWidthChangedAfterCreationTakesEffect) {
  Window w(400, 300);
  w.mount(make<Saver>());
  auto& s = stateIn<SaverState>(w);
  // Finds the button by its label on each call, so the width read is that of the button now shown.
  auto width = [&] { return gtk_widget_get_allocated_width(buttonWithLabel(w.window(), "Save")); };
  EXPECT_LT(width(), 200);
  s.setState([&] { s.fullWidth = true; });
  w.settle();
  // The full width is that of the 400 px window. Switching back must also work, so the button is
  // expected to shrink again afterwards.
  EXPECT_EQ(width(), 400);
  s.setState([&] { s.fullWidth = false; });
  w.settle();
  EXPECT_LT(width(), 200);
}

// A disabled button drawn with a fill of its own shows exactly that fill;
// one without is faded as disabled.
TEST(GtkButtons, ADisabledButtonKeepsTheFillItsStyleGives) {
  auto theme = std::make_shared<ThemeData>();
  theme->colors["primary"] = 0xFF6750A4;
  Window w(400, 200);
  w.mount(Theme(theme, Column({.crossAxis = CrossAxisAlignment::Start},
                              {FilledButton({.label = "Styled", .style = {.background = Color(0xFF1565C0)}}),
                               FilledButton({.label = "Plain"})})));
  GtkWidget* styled = buttonWithLabel(w.window(), "Styled");
  GtkWidget* plain = buttonWithLabel(w.window(), "Plain");
  ASSERT_TRUE(styled && plain);
  // Neither button was given an onPressed, and that alone disables them. The check makes sure the
  // colours below really are those of a disabled button.
  ASSERT_FALSE(gtk_widget_get_sensitive(styled));
  // Samples 8 px in from the left edge at half height, between the border and the label, so that
  // the text does not colour the result.
  auto fillNear = [&](GtkWidget* button, guint32 rgb) {
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(button, w.window(), 8, gtk_widget_get_allocated_height(button) / 2, &x, &y);
    return pixelNear(w, x, y, rgb);
  };
  EXPECT_TRUE(fillNear(styled, 0x1565C0)) << "a chosen disabled fill was faded";
  // The plain button is the counterpart: if disabled buttons were not faded at all, the first
  // check would prove nothing.
  EXPECT_FALSE(fillNear(plain, 0x6750A4)) << "a plain disabled button is not faded";
}

// A chip drawn with fills of its own shows the one of its state over the
// theme's chip look.
TEST(GtkChips, TheFillOfTheChipsStateShows) {
  auto theme = std::make_shared<ThemeData>();
  // Differs from all the fills given to the chips, so a theme colour drawn over them would be
  // noticed.
  theme->colors["chip.selected"] = 0xFFFFE0C0;
  Window w(400, 200);
  w.mount(Theme(theme, Row({}, {Chip({.variant = ChipVariant::Choice,
                                      .label = "Chosen",
                                      .selected = true,
                                      .onSelected = [](bool) {},
                                      .color = Color(0xFFEEEEEE),
                                      .selectedColor = Color(0xFFE65100)}),
                                Chip({.variant = ChipVariant::Choice,
                                      .label = "Other",
                                      .onSelected = [](bool) {},
                                      .color = Color(0xFF2E7D32),
                                      .selectedColor = Color(0xFFE65100)})})));
  GtkWidget* chosen = buttonWithLabel(w.window(), "Chosen");
  GtkWidget* other = buttonWithLabel(w.window(), "Other");
  ASSERT_TRUE(chosen && other);
  // Samples the middle of the chip 4 px below its top edge, above the label, so the point shows
  // the fill and not a letter.
  auto fillNear = [&](GtkWidget* chip, guint32 rgb) {
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(chip, w.window(), gtk_widget_get_allocated_width(chip) / 2, 4, &x, &y);
    return pixelNear(w, x, y, rgb);
  };
  EXPECT_TRUE(fillNear(chosen, 0xE65100)) << "the selected fill of the props";
  EXPECT_TRUE(fillNear(other, 0x2E7D32)) << "the unselected fill of the props";
}

// Six one-digit code fields in a row fit their boxes side by side instead of
// the toolkit's minimum entry width pushing them over each other.
TEST(GtkTextFields, OneCharacterFieldsFitNarrowBoxes) {
  Window w(600, 200);
  std::vector<Node> boxes;
  // Boxes of 46 px with 8 px between them start 54 px apart, and the last ends at 5 * 54 + 46 =
  // 316, well inside the 600 px window. Any overlap therefore comes from the entries and not from
  // lack of room.
  for (int i = 0; i < 6; ++i)
    boxes.push_back(SizedBox(
        46, 54,
        TextField({.maxLength = 1, .showCounter = false, .semantics = {.label = "Digit " + std::to_string(i)}})));
  w.mount(Row({.spacing = 8}, std::move(boxes)));
  std::vector<GtkWidget*> entries = gtk_tests::findWidgets(w.window(), [](GtkWidget* x) { return GTK_IS_ENTRY(x); });
  ASSERT_EQ(entries.size(), 6u);
  // Carries the right edge of the field before, starting at the window's left edge. Each field
  // must begin at or after it, which relies on the entries being found in the order of the row.
  int previousEnd = 0;
  for (GtkWidget* entry : entries) {
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(entry, w.window(), 0, 0, &x, &y);
    EXPECT_LE(gtk_widget_get_allocated_width(entry), 46);
    EXPECT_GE(x, previousEnd) << "fields overlap";
    previousEnd = x + gtk_widget_get_allocated_width(entry);
  }
}

// Typing into a field whose page does not rebuild still moves its counter.
TEST(GtkTextFields, TheCounterFollowsWhatIsTyped) {
  Window w(600, 200);
  TextEditingController text;
  w.mount(TextField({.controller = &text, .maxLength = 300, .semantics = {.label = "Title"}}));
  GtkWidget* entry = gtk_tests::findWidget(w.window(), [](GtkWidget* x) { return GTK_IS_ENTRY(x); });
  ASSERT_TRUE(entry);
  EXPECT_TRUE(findLabel(w.window(), "0/300"));
  // Sets the text on the GTK entry itself, as typing does, and not through the controller. The
  // controller must then hold the text, and its four letters must move the counter to 4/300.
  gtk_entry_set_text(GTK_ENTRY(entry), "Hens");
  for (int i = 0; i < 3; ++i) w.settle();
  EXPECT_EQ(text.text(), "Hens");
  EXPECT_TRUE(findLabel(w.window(), "4/300"));
}

// ---- rebuilds keep the widgets ----------------------------------------------------------

class Relabelled final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
// Puts n into the label of each control and uses its parity as the selection, so going from 0 to 1
// changes the texts and the selected item in one rebuild.
class RelabelledState final : public State<Relabelled> {
 public:
  int n = 0;
  Node build(BuildContext&) override {
    std::string k = std::to_string(n);
    return Column({
        FilledButton({.onPressed = [] {}, .label = "Save " + k}),
        Dropdown({.items = {{"Kuroiler " + k}, {"Broiler " + k}},
                  .selected = n % 2,
                  .onChanged = [](int) {},
                  .label = "Breed " + k}),
        Chip({.variant = ChipVariant::Filter,
              .label = "Layers " + k,
              .selected = n % 2 == 1,
              .onSelected = [](bool) {}}),
        Segmented({.segments = {{"7d " + k}, {"30d " + k}}, .selected = {n % 2}, .onChanged = [](std::vector<int>) {}}),
        Stepper({.steps = {{.title = "Flock"}, {.title = "Feed", .subtitle = "Daily ration " + k}},
                 .current = n % 2,
                 .onContinue = [] {},
                 .continueLabel = "Next " + k}),
    });
  }
};
std::unique_ptr<StateBase> Relabelled::createState() const { return std::make_unique<RelabelledState>(); }

// Focus and the accessible object belong to a widget, so replacing it on a rebuild would throw the
// keyboard user out of the control. The pointer of the button, the window's focus and the
// accessible object must all be unchanged.
TEST(GtkControls, ARebuildThatChangesLabelsKeepsTheWidgetsAndTheirKeyboardFocus) {
  struct Case {
    const char* before;
    const char* after;  // a label inside the same focusable widget afterwards
  };
  // The drop-down shows its selected item, so its text goes from the first breed to the second.
  // The step header "2. Feed" keeps its text and tests a control whose label did not change while
  // its neighbours did.
  const Case cases[] = {{"Save 0", "Save 1"}, {"Kuroiler 0", "Broiler 1"}, {"Layers 0", "Layers 1"},
                        {"7d 0", "7d 1"},     {"Next 0", "Next 1"},        {"2. Feed", "2. Feed"}};
  // A new window for each control, so focus and state start afresh.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Window w;
    w.mount(make<Relabelled>());
    GtkWidget* button = buttonWithLabel(w.window(), c.before);
    ASSERT_NE(button, nullptr);
    AtkObject* accessible = gtk_widget_get_accessible(button);
    gtk_widget_grab_focus(button);
    w.settle();
    // Checked before the update, since keeping the focus afterwards means nothing if the button
    // never had it.
    ASSERT_EQ(gtk_window_get_focus(GTK_WINDOW(w.window())), button);

    auto& s = stateIn<RelabelledState>(w);
    s.setState([&] { s.n = 1; });
    w.settle();
    EXPECT_EQ(buttonWithLabel(w.window(), c.after), button) << "made anew";
    // Only where the text changed must the old one be gone.
    if (std::string(c.before) != c.after) {
      EXPECT_EQ(findLabel(w.window(), c.before), nullptr);
    }
    EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(w.window())), button);
    EXPECT_EQ(gtk_widget_get_accessible(button), accessible);
  }
}

class Counted final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
// Only the first text depends on n; the second text and the icon are described the same way in
// each build.
class CountedState final : public State<Counted> {
 public:
  int n = 0;
  Node build(BuildContext&) override {
    return Column({Text("count " + std::to_string(n)), Text("Flock", {.style = {.fontSize = 18}}), Icon("egg")});
  }
};
std::unique_ptr<StateBase> Counted::createState() const { return std::make_unique<CountedState>(); }

// A rebuild that leaves a text or icon as it was does not make GTK measure it
// again (its layout object stays); a changed one shows its new text.
TEST(GtkControls, UnchangedTextsAndIconsAreNotLaidOutAgainOnARebuild) {
  Window w;
  w.mount(make<Counted>());
  GtkWidget* flock = findLabel(w.window(), "Flock");
  // An icon is a label that holds one glyph, so it can be found by that character.
  // g_unichar_to_utf8 writes no terminator; the zeroed buffer supplies it.
  char glyph[8] = {};
  g_unichar_to_utf8(gtk::iconCodepoint("egg"), glyph);
  GtkWidget* icon = findLabel(w.window(), glyph);
  ASSERT_NE(flock, nullptr);
  ASSERT_NE(icon, nullptr);
  // A GtkLabel drops its layout when its text or attributes are set again. The same pointer after
  // the rebuild therefore shows that the label was left alone.
  PangoLayout* flockLayout = gtk_label_get_layout(GTK_LABEL(flock));
  PangoLayout* iconLayout = gtk_label_get_layout(GTK_LABEL(icon));
  auto& s = stateIn<CountedState>(w);
  s.setState([&] { s.n = 1; });
  w.settle();
  EXPECT_NE(findLabel(w.window(), "count 1"), nullptr);
  EXPECT_EQ(gtk_label_get_layout(GTK_LABEL(flock)), flockLayout);
  EXPECT_EQ(gtk_label_get_layout(GTK_LABEL(icon)), iconLayout);
}

// Asks ATK for the name, as a screen reader does, so a button that changed only its visible text
// would fail.
TEST(GtkControls, AButtonSpeaksItsNewLabelAfterARebuild) {
  Window w;
  w.mount(make<Relabelled>());
  auto& s = stateIn<RelabelledState>(w);
  s.setState([&] { s.n = 3; });
  w.settle();
  GtkWidget* button = buttonWithLabel(w.window(), "Save 3");
  ASSERT_NE(button, nullptr);
  EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(button)), "Save 3");
}

// ---- radio lists ------------------------------------------------------------------------

class PickupChoice final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class PickupChoiceState final : public State<PickupChoice> {
 public:
  // Empty until an option is chosen, so the list starts with none on.
  std::optional<int> picked;
  // Each callback in the order it came, so the test can see a choice that is reported twice or an
  // option that reports being turned off.
  std::vector<int> reports;
  // The options get the picked value back on each build, so what is checked comes from this state
  // and not only from GTK's own toggling.
  Node build(BuildContext&) override {
    std::vector<Node> options;
    for (int i = 1; i <= 3; ++i)
      options.push_back(RadioOf<int>(
          i, picked,
          [this](int v) {
            reports.push_back(v);
            setState([&] { picked = v; });
          },
          "Point " + std::to_string(i)));
    return make<RadioGroup>(Column(std::move(options)));
  }
};
std::unique_ptr<StateBase> PickupChoice::createState() const { return std::make_unique<PickupChoiceState>(); }

// The options a screen reader hears as checked.
std::vector<std::string> checkedOptions(GtkWidget* root) {
  // Goes by the accessible state rather than the toggle button's own flag.
  // atk_object_ref_state_set hands over a reference, which is released in each turn of the loop.
  std::vector<std::string> on;
  for (GtkWidget* radio : findWidgets(root, [](GtkWidget* x) { return GTK_IS_RADIO_BUTTON(x); })) {
    AtkObject* a = gtk_widget_get_accessible(radio);
    AtkStateSet* states = atk_object_ref_state_set(a);
    if (atk_state_set_contains_state(states, ATK_STATE_CHECKED)) on.push_back(atk_object_get_name(a));
    g_object_unref(states);
  }
  return on;
}

// A list of options is one group: none on until one is chosen; choosing
// another turns the first off and reports the choice once.
TEST(GtkControls, ARadioListChoosesOneOptionAtATime) {
  Window w;
  w.mount(make<PickupChoice>());
  auto& s = stateIn<PickupChoiceState>(w);
  EXPECT_EQ(checkedOptions(w.window()), std::vector<std::string>{});
  for (int option : {2, 3}) {
    const std::string name = "Point " + std::to_string(option);
    SCOPED_TRACE(name);
    GtkWidget* radio = buttonWithLabel(w.window(), name);
    ASSERT_TRUE(radio);
    // Emits the click as a press would. With option 3 the radio for option 2 is turned off as
    // well, and that must not add a report.
    gtk_button_clicked(GTK_BUTTON(radio));
    w.settle();
    EXPECT_EQ(s.picked, option);
    EXPECT_EQ(checkedOptions(w.window()), std::vector<std::string>{name});
  }
  EXPECT_EQ(s.reports, (std::vector<int>{2, 3}));
  // Choosing the option that is on again reports nothing.
  gtk_button_clicked(GTK_BUTTON(buttonWithLabel(w.window(), "Point 3")));
  w.settle();
  EXPECT_EQ(s.reports.size(), 2u);
  EXPECT_EQ(checkedOptions(w.window()), std::vector<std::string>{"Point 3"});
}

// A switch whose flip starts work and a drop-down of the same key: two
// presses run the work once, both controls are insensitive until it ends, and
// the switch shows its value, not the click.
TEST(GtkControls, ASwitchAndADropDownOfOneKeyWaitForItsWork) {
  // Each run of the work adds one promise, so the size counts the runs and the test decides when
  // one ends. A deque keeps its existing elements in place when another is added at the back.
  std::deque<Promise<void>> gates;
  auto work = [&]() -> Task<void> {
    gates.emplace_back();
    return gates.back().task();
  };
  Window w(400, 300);
  w.mount(Column(
      {Switch({.value = false, .action = [&](bool) { return work(); }, .actionKey = "settings", .label = "Auto-post"}),
       Dropdown({.items = {{.label = "One"}, {.label = "Two"}},
                 .selected = 0,
                 .action = [&](int) { return work(); },
                 .actionKey = "settings",
                 .label = "Recognize"})
           .withKey("recognize")}));
  GtkWidget* toggle = findWidget(w.window(), [](GtkWidget* x) { return GTK_IS_SWITCH(x); });
  // The drop-down is looked up through its key, so that the search begins inside that control.
  GtkWidget* choice =
      findWidget(GtkRenderer::widgetOf(*primitiveKeyed(w, "recognize")), [](GtkWidget* x) { return GTK_IS_BUTTON(x); });
  ASSERT_TRUE(toggle && choice);
  ASSERT_TRUE(gtk_widget_get_sensitive(toggle) && gtk_widget_get_sensitive(choice));
  // Flipped on twice with no frame between (as a click ends its animation).
  for (int flip = 0; flip < 2; ++flip) gtk_switch_set_active(GTK_SWITCH(toggle), TRUE);
  w.settle();
  // Of the two flips only one reached the work: the second came while the key was already busy.
  ASSERT_EQ(gates.size(), 1u);
  EXPECT_FALSE(gtk_widget_get_sensitive(toggle));
  EXPECT_FALSE(gtk_widget_get_sensitive(choice));
  // The page still passes false, so the switch must have gone back although it was flipped on.
  EXPECT_FALSE(gtk_switch_get_active(GTK_SWITCH(toggle)));
  // Ends the one run. The settle after it lets the waiting work finish and the controls become
  // sensitive again.
  gates.front().resolve();
  w.settle();
  EXPECT_TRUE(gtk_widget_get_sensitive(toggle));
  EXPECT_TRUE(gtk_widget_get_sensitive(choice));
  EXPECT_FALSE(gtk_switch_get_active(GTK_SWITCH(toggle)));  // the page gave it no new value
}

// ---- text field adornments -------------------------------------------------------------

// The outline of a one-line field goes round its icons, texts and controls,
// so that a drop-down arrow or a search glass sits inside the box.
TEST(GtkTextFields, IconsAndTextsBesideTheInputLieInsideItsOutline) {
  Window w(600, 300);
  w.mount(Column({.crossAxis = CrossAxisAlignment::Stretch},
                 {TextField({.label = "Client *", .hint = "Select client", .suffixIcon = "arrow_drop_down"}),
                  TextField({.hint = "Search", .prefixIcon = "search", .suffixText = "kg"})}));
  const auto entries = findWidgets(w.window(), [](GtkWidget* g) { return GTK_IS_ENTRY(g); });
  ASSERT_EQ(entries.size(), 2u);
  for (GtkWidget* entry : entries) {
    GtkWidget* row = gtk_widget_get_parent(entry);
    // The outline is either on the row around the entry or on the entry itself. In the second case
    // a visible icon or text beside the entry lies outside the box, and the checks below fail.
    GtkWidget* outlined = gtk_style_context_has_class(gtk_widget_get_style_context(row), "qh-field-box") ? row : entry;
    GtkAllocation box;
    gtk_widget_get_allocation(outlined, &box);
    GList* kids = gtk_container_get_children(GTK_CONTAINER(row));
    int beside = 0;
    for (GList* k = kids; k; k = k->next) {
      GtkWidget* kid = GTK_WIDGET(k->data);
      // Hidden children are skipped, as they have no place in the layout to compare.
      if (kid == entry || !gtk_widget_get_visible(kid)) continue;
      ++beside;
      GtkAllocation a;
      gtk_widget_get_allocation(kid, &a);
      EXPECT_GE(a.x, box.x);
      EXPECT_LE(a.x + a.width, box.x + box.width);
    }
    // Only the list belongs to the caller, not the widgets in it.
    g_list_free(kids);
    // Without this the test would pass on a row with nothing beside the entry, having compared
    // nothing.
    EXPECT_GT(beside, 0);
  }
}

// A text view has no placeholder of its own: an empty field of several lines
// draws its hint, and a field with any text (even a space) does not.
TEST(GtkTextField, AnEmptyFieldOfSeveralLinesShowsItsHint) {
  // Declared before the window, so the controller outlives the field that uses it.
  TextEditingController text;
  Window w(400, 200);
  w.mount(Column({.crossAxis = CrossAxisAlignment::Stretch},
                 {TextField({.controller = &text, .hint = "Type a message…", .maxLines = 5})}));
  w.settle();
  GtkWidget* view = findWidget(w.window(), [](GtkWidget* g) { return GTK_IS_TEXT_VIEW(g); });
  ASSERT_NE(view, nullptr);
  // The width may arrive only after some frames, so the test waits for it, sleeping 5 ms in each
  // of at most 100 rounds. A picture taken earlier could differ from later ones by its size alone.
  for (int i = 0; i < 100 && gtk_widget_get_allocated_width(view) < 200; ++i) {
    w.settle();
    g_usleep(5'000);
  }
  ASSERT_GE(gtk_widget_get_allocated_width(view), 200);  // laid out across the window
  const auto empty = pixelsOf(view);
  // A space leaves no mark of its own, so the picture can change only because the hint went away.
  text.setText(" ");
  w.settle();
  EXPECT_NE(pixelsOf(view), empty) << "the empty field drew no hint, or it stayed over the text";
  text.clear();
  w.settle();
  // The cleared field must match the first picture byte for byte, so the hint comes back in the
  // same place and colour.
  EXPECT_EQ(pixelsOf(view), empty) << "the hint did not come back";
}

}  // namespace
}  // namespace gtk_tests
