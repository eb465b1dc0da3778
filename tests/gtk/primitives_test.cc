/*
 * Mounts whole screens in a GTK window and checks what comes out: one page packs a wide range of
 * primitives into a scrolling column, the other is a small scaffold with a bottom bar. Each page's
 * state saves its build context, and the tests find that state by walking the element tree after
 * mounting. With the saved context they open dialogs, sheets, menus and messages from outside
 * build(), settling the window before they look at labels, positions or pixels. The large test
 * also fails on toolkit warnings gathered while its window lived.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/async/main_loop.h"
#include "engine/ui/ui.h"
#include "tests/gtk/gtk_fixture.h"

namespace gtk_tests {
namespace {

using namespace engine;

// The theme both pages are built under. Colours are 0xAARRGGBB: 0xFFFF7A00 is opaque, with red FF,
// green 7A and blue 00. Each call makes a new object, so a rebuild hands Theme a different pointer
// with equal contents.
std::shared_ptr<const ThemeData> testTheme() {
  auto t = std::make_shared<ThemeData>();
  t->colors = {{"primary", 0xFFFF7A00},   {"onPrimary", 0xFFFFFFFF}, {"surface", 0xFFFFFBFF},
               {"onSurface", 0xFF201A17}, {"outline", 0xFF85736A},   {"secondaryContainer", 0xFFFFDBC9},
               {"error", 0xFFBA1A1A},     {"scaffold", 0xFFFFF8F5}};
  t->textStyles = {{"bodyMedium", TextStyle{.fontSize = 14}}, {"titleLarge", TextStyle{.fontSize = 22}}};
  return t;
}

// One of every primitive a screen can use, in a scroll view.
class Sheet final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

// Keeps what has to outlive a single build: the controllers, whose addresses build() hands to the
// text field, tab bar and page view, and the values that the callbacks change. A controller made
// inside build() would be gone while the widgets still pointed at it.
class SheetState final : public State<Sheet> {
 public:
  // Set by every build and null before the first one. The test opens its overlays through it, so
  // it may be used only while the sheet is mounted.
  BuildContext* ctx = nullptr;
  TextEditingController name{"Ada"};
  // The 3 matches the three tabs of the TabBar and the three children of the TabView, which share
  // this controller. Change all of them together.
  TabController tabs{3};
  PageController pages{0};
  // The checkbox, switch and slider show these fields, and their callbacks write them inside
  // setState, so a change comes back to the control through a rebuild.
  bool checked = true;
  bool switched = false;
  double slider = 0.4;

  Node build(BuildContext& context) override {
    ctx = &context;
    // Two runs in one rich text, the second bold and with a tap handler, so plain and tappable
    // text are laid out together.
    auto spans =
        std::vector<TextSpan>{{.text = "Rich "}, {.text = "link", .style = {.fontWeight = 700}, .onTap = [] {}}};
    // Some entries are here for their awkward input: an icon name that is not real, an image path
    // that does not exist, a dropdown with two items and a selection of 7, a tristate checkbox
    // with no value, an invisible child. They have to get through without a toolkit warning like
    // the rest. Views that scroll or fill their space, such as the tab view, the lists and the
    // scaffold, sit in a SizedBox with a set height, because a column inside a scroll view has no
    // fixed height to share out.
    Node content = Column(
        {.crossAxis = CrossAxisAlignment::Stretch, .spacing = 8},
        {
            Text("Plain text with ellipsis that goes on", {.maxLines = 1, .overflow = TextOverflow::Ellipsis}),
            RichText(spans),
            Row({.spacing = 8}, {Icon("home"), Icon("favorite", {.size = 32, .color = 0xFFFF0000}),
                                 Icon("not_a_real_icon"), Expanded(Text("expanded")), Spacer()}),
            Image(ImageSource::file("/nonexistent/photo.png"),
                  {.width = 40.0, .height = 40.0, .error = Icon("broken_image")}),
            Canvas({.paint =
                        [](cairo_t* cr, Size s) {
                          // Fills the left half of the area: 60 x 24 when the size is 120 x 24. No
                          // colour is set, so the fill uses whatever source the context arrives
                          // with.
                          cairo_rectangle(cr, 0, 0, s.width / 2, s.height);
                          cairo_fill(cr);
                        },
                    .width = 120.0,
                    .height = 24.0}),
            Box({.padding = EdgeInsets::all(8),
                 .height = 48.0,
                 .gradient = Gradient::linear({0xFFFF7A00, 0xFF2196F3}),
                 .border = BorderSide{0xFF000000, 2},
                 .radius = BorderRadius::all(12),
                 .shadows = {Shadow{0x55000000, {0, 2}, 6, 0}},
                 .clip = true},
                Center(Text("decorated box"))),
            Box({.width = 40.0,
                 .height = 40.0,
                 .gradient = Gradient::radial({0xFFFFFFFF, 0xFF4CAF50}),
                 .shape = BoxShape::Circle}),
            Stack({.fit = StackFit::Loose},
                  {SizedBox(200.0, 40.0), Positioned({.top = 0.0, .right = 0.0}, Text("pos"))}),
            IndexedStack(1, {Text("hidden page"), Text("shown page")}),
            Wrap(
                {.spacing = 4, .runSpacing = 4},
                {Chip({.variant = ChipVariant::Filter, .label = "Filter", .selected = true, .onSelected = [](bool) {}}),
                 Chip({.variant = ChipVariant::Input, .label = "Input", .onDeleted = [] {}}),
                 Chip({.label = "Action", .icon = "add", .onPressed = [] {}})}),
            Grid({.crossAxisCount = 3, .childAspectRatio = 3, .mainAxisSpacing = 4, .crossAxisSpacing = 4},
                 {Text("g1"), Text("g2"), Text("g3"), Text("g4")}),
            LayoutBuilder(
                [](BuildContext&, BoxConstraints c) { return Text(c.hasBoundedWidth() ? "bounded" : "unbounded"); }),
            Visibility(false, Text("invisible")),
            AspectRatio(4, Box({.color = 0xFFEEEEEE})),
            Gesture({.onTap = [] {}, .onLongPress = [] {}, .cursor = MouseCursor::Pointer}, Text("gesture")),
            WithSemantics({.label = "labelled region", .role = SemanticRole::Group}, Text("semantics")),
            Focus({.onKey = [](const KeyEvent&) { return false; }}, Text("focus")),
            Tooltip("a tip", Text("tooltip")),
            Dismissible({.onDismissed = [](DismissDirection) {}}, Text("dismiss me")),
            Draggable({.data = std::any(1)}, Text("drag me")),
            DragTarget({.builder = [](BuildContext&, bool hovering) { return Text(hovering ? "over" : "target"); }}),
            Row({.spacing = 8},
                {FilledButton({.onPressed = [] {}, .label = "Filled", .icon = "add"}),
                 TonalButton({.onPressed = [] {}, .label = "Tonal"}),
                 OutlinedButton({.onPressed = [] {}, .label = "Outlined"}), TextButton({.label = "Disabled text"}),
                 ElevatedButton({.onPressed = [] {}, .label = "Elevated"}),
                 IconButton({.onPressed = [] {}, .icon = "settings", .tooltip = "Settings"}),
                 FilledButton({.onPressed = [] {}, .label = "Busy", .busy = true}),
                 FloatingButton({.onPressed = [] {}, .icon = "add", .tooltip = "Add"}),
                 ExtendedFloatingButton({.onPressed = [] {}, .label = "New", .icon = "add"})}),
            TextField({.controller = &name,
                       .label = "Name",
                       .hint = "Your name",
                       .helper = "As on your ID",
                       .prefixIcon = "person",
                       .suffixText = "kg",
                       .maxLength = 20}),
            TextField({.label = "Password", .errorText = std::string("Required"), .obscure = true}),
            TextField({.label = "Notes", .multiline = true, .minLines = 3, .maxLines = 0}),
            Checkbox(
                {.value = checked, .onChanged = [this](bool v) { setState([&] { checked = v; }); }, .label = "Check"}),
            Checkbox({.value = std::nullopt, .onChanged = [](bool) {}, .tristate = true, .label = "Mixed"}),
            Switch({.value = switched,
                    .onChanged = [this](bool v) { setState([&] { switched = v; }); },
                    .label = "Switch"}),
            RadioOf<int>(
                1, std::optional<int>(1), [](int) {}, "Radio one"),
            Segmented({.segments = {{.label = "Day"}, {.label = "Week"}, {.label = "Month"}},
                       .selected = {1},
                       .onChanged = [](std::vector<int>) {}}),
            Dropdown({.items = {{.label = "Layers"}, {.label = "Broilers"}},
                      .selected = 7,
                      .onChanged = [](int) {},
                      .label = "Bird type",
                      .hint = "Choose"}),
            MenuButton({.items = {{.label = "Edit"}, {.divider = true}, {.label = "Delete", .destructive = true}},
                        .onSelected = [](int) {},
                        .tooltip = "More"}),
            Stepper({.steps = {{.title = "Farm", .content = Text("step one")},
                               {.title = "Flock", .content = Text("step two")}},
                     .current = 0,
                     .onStepTapped = [](int) {},
                     .onContinue = [] {}}),
            Rating({.value = 3.5, .allowHalf = true, .onChanged = [](double) {}}),
            Slider({.value = slider, .onChanged = [this](double v) { setState([&] { slider = v; }); }}),
            LinearProgress(0.3),
            LinearProgress(),
            CircularProgress(),
            Progress({.kind = ProgressKind::Ring, .value = 0.7}),
            Divider(),
            Badge({.label = "3"}, Icon("notifications")),
            ListTile({.leading = Icon("egg"),
                      .title = Text("Tile"),
                      .subtitle = Text("subtitle"),
                      .trailing = Icon("chevron_right"),
                      .onTap = [] {},
                      .onLongPress = [] {}}),
            TabBar({.controller = &tabs,
                    .tabs = {{.label = "One"}, {.label = "Two", .icon = "star"}, {.label = "Three"}}}),
            SizedBox(std::nullopt, 60.0,
                     TabView({.controller = &tabs, .children = {Text("tab 1"), Text("tab 2"), Text("tab 3")}})),
            NavigationBar({.destinations = {{.icon = "home", .label = "Home"},
                                            {.icon = "store", .label = "Market", .badge = "2"}},
                           .onSelected = [](int) {}}),
            SizedBox(std::nullopt, 200.0,
                     Row({NavigationRail(
                              {.destinations = {{.icon = "home", .label = "Home"}, {.icon = "chat", .label = "Chat"}},
                               .onSelected = [](int) {}}),
                          Expanded(Column({DatePicker({.first = {2020, 1, 1},
                                                       .last = {2030, 12, 31},
                                                       .selected = CalendarDate{2026, 3, 4},
                                                       .onChanged = [](CalendarDate) {}}),
                                           TimePicker({.selected = {9, 30}, .onChanged = [](TimeOfDay) {}})}))})),
            SizedBox(std::nullopt, 80.0, PageView({.controller = &pages}, {Text("page 1"), Text("page 2")})),
            PageIndicator({.count = 3, .current = 1, .onDotTapped = [](int) {}}),
            SizedBox(std::nullopt, 160.0,
                     CollapsingHeader({.expandedHeight = 100,
                                       .title = Text("Header"),
                                       .background = Box({.color = 0xFF795548}),
                                       .body = ListView({Text("body 1"), Text("body 2")})})),
            SizedBox(std::nullopt, 120.0,
                     ListBuilder({.itemCount = 100,
                                  .itemBuilder = [](BuildContext&, int i) { return Text("item " + std::to_string(i)); },
                                  .separatorBuilder = [](BuildContext&, int) { return Divider(); }})),
            SizedBox(std::nullopt, 240.0,
                     Scaffold({.appBar = AppBar({.titleText = "App bar",
                                                 .actions = {IconButton({.onPressed = [] {}, .icon = "search"})}}),
                               .body = Center(Text("scaffold body")),
                               .floatingButton = FloatingButton({.onPressed = [] {}, .icon = "add"}),
                               .bottomBar = NavigationBar({.destinations = {{.icon = "home", .label = "Home"}}})})),
            SizedBox(std::nullopt, 200.0,
                     DraggableSheet({.builder = [](BuildContext&, ScrollController&) { return Text("sheet"); }})),
            Dialog({.title = Text("Inline dialog"),
                    .content = Text("content"),
                    .actions = {TextButton({.onPressed = [] {}, .label = "OK"})}}),
        });
    // Theme goes outermost so that everything in the sheet is below it. The refresh handler is a
    // coroutine that finishes at once, so a refresh would have nothing to wait for.
    return Theme(testTheme(), Refresh({.onRefresh = []() -> Task<void> { co_return; }},
                                      ScrollView({.padding = EdgeInsets::all(16)}, content)));
  }
};

// Defined down here because make_unique needs the complete SheetState, which is only declared
// after Sheet.
std::unique_ptr<StateBase> Sheet::createState() const { return std::make_unique<SheetState>(); }

// Searches the whole tree without stopping at a match, so with several sheets the last one visited
// would win. The result is dereferenced unchecked: call this only after a Sheet is mounted, and
// drop the reference before the window goes.
SheetState& sheetState(Window& w) {
  SheetState* found = nullptr;
  // A std::function rather than a plain lambda, because the walk has to pass itself on to
  // forEachChild. Elements without a state of the wanted type fail the cast and are merely walked
  // through.
  std::function<void(Element&)> walk = [&](Element& e) {
    if (auto* s = dynamic_cast<SheetState*>(e.state())) found = s;
    e.forEachChild(walk);
  };
  walk(*w.host().tree().rootElement());
  return *found;
}

// A page with a bottom bar of actions: a message shown over it sits above the
// bar, so the bar's buttons stay visible and can be pressed while it shows.
class BarPage final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

class BarPageState final : public State<BarPage> {
 public:
  // Refreshed by each build; the test needs it to show a message over this page.
  BuildContext* ctx = nullptr;
  Node build(BuildContext& context) override {
    ctx = &context;
    return Theme(testTheme(),
                 Scaffold({.body = Text("body"),
                           .bottomBar = Padding(
                               EdgeInsets::all(12),
                               Row({.spacing = 8}, {FilledButton({.onPressed = [] {}, .label = "Change stage"})}))}));
  }
};

std::unique_ptr<StateBase> BarPage::createState() const { return std::make_unique<BarPageState>(); }

// Translates the widget's lower left corner into window coordinates, where y grows downwards: a
// widget 40 px high standing at y = 500 gives 540. It reads the allocation, so the window has to
// be laid out first.
int bottomInWindow(GtkWidget* widget, GtkWidget* window) {
  int x = 0, y = 0;
  gtk_widget_translate_coordinates(widget, window, 0, gtk_widget_get_allocated_height(widget), &x, &y);
  return y;
}

// The same for the upper edge, which would be 500 in that example.
int topInWindow(GtkWidget* widget, GtkWidget* window) {
  int x = 0, y = 0;
  gtk_widget_translate_coordinates(widget, window, 0, 0, &x, &y);
  return y;
}

TEST(GtkRenderer, AFloatingMessageRisesAboveThePagesBottomBar) {
  Window w(800, 600);
  w.mount(make<BarPage>());
  BarPageState* page = nullptr;
  std::function<void(Element&)> walk = [&](Element& e) {
    if (auto* s = dynamic_cast<BarPageState*>(e.state())) page = s;
    e.forEachChild(walk);
  };
  walk(*w.host().tree().rootElement());
  // Ends the test here if the page was not found, before its context is used.
  ASSERT_NE(page, nullptr);
  // Lays the page out first, so the message is shown over a bar that already has its place.
  w.settle();
  showFloatingMessage(*page->ctx, FloatingMessage{.text = "Lead saved"});
  // The message needs a layout pass of its own before its label can be found and measured.
  w.settle();
  GtkWidget* message = findLabel(w.window(), "Lead saved");
  GtkWidget* button = findPushButton(w.window(), "Change stage");
  ASSERT_NE(message, nullptr);
  ASSERT_NE(button, nullptr);
  // A smaller y is higher up, so the label's lower edge must not lie below the button's upper
  // edge; touching is allowed. Measuring against the button rather than the bar checks what
  // matters to a user, that the button is not covered.
  EXPECT_LE(bottomInWindow(message, w.window()), topInWindow(button, w.window()));
  EXPECT_TRUE(w.screenshot(scratchPath("message_over_bottom_bar.png")));
}

TEST(GtkRenderer, EveryPrimitiveRendersWithoutToolkitWarnings) {
  // Drops what earlier tests left behind, so that the warnings collected at the end belong to this
  // one.
  takeToolkitWarnings();
  {
    // The window lives in an inner block, so it is destroyed before the warnings are collected and
    // those raised during teardown count too.
    Window w;
    w.mount(make<Sheet>());
    SheetState& s = sheetState(w);
    // The overlays: a dialog, a bottom sheet, a menu and a floating message.
    auto dialog = showDialog<int>(*s.ctx, [](BuildContext&) {
      return AlertDialog("Delete farm?", "This cannot be undone.",
                         {TextButton({.onPressed = [] {}, .label = "Cancel"})});
    });
    // Each overlay is settled before the next opens, so the sheet comes up over a finished dialog
    // and the menu over a finished sheet.
    w.settle();
    auto sheet = showModalBottomSheet<int>(
        *s.ctx, [](BuildContext&) { return Padding(EdgeInsets::all(16), Text("sheet body")); });
    w.settle();
    auto menu = showMenu(*s.ctx, {{.label = "First"}, {.label = "Second", .icon = "edit"}});
    showFloatingMessage(*s.ctx, FloatingMessage{.text = "Saved", .action = FloatingMessageAction{"Undo", [] {}}});
    w.settle();
    EXPECT_TRUE(w.screenshot(scratchPath("primitives.png")));
    // A window that drew nothing would show only a few colours, so this catches a blank picture
    // that the screenshot call alone would accept.
    EXPECT_GT(w.distinctColours(), 20) << "the window looks blank";
    // The dialog opened first and now lies under the sheet and the menu, yet its label must still
    // be in the widget tree.
    EXPECT_NE(findLabel(w.window(), "Delete farm?"), nullptr);
    EXPECT_NE(findLabel(w.window(), "Saved"), nullptr);
    // One pop for each of the three overlays that returned a result to wait for, newest first:
    // menu, sheet, dialog. The floating message returned none and gets no pop.
    Navigator::of(*s.ctx).pop();
    Navigator::of(*s.ctx).pop();
    Navigator::of(*s.ctx).pop();
    w.settle();
    // Closing without a choice must still complete all three results, or code awaiting them would
    // hang. Only readiness is checked, not the value.
    EXPECT_TRUE(menu.isReady());
    EXPECT_TRUE(sheet.isReady());
    EXPECT_TRUE(dialog.isReady());
  }
  auto warnings = takeToolkitWarnings();
  // ADD_FAILURE does not stop the test, so every warning is reported on its own line instead of
  // just the first.
  for (const auto& line : warnings) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace gtk_tests
