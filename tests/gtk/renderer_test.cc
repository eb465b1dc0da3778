/*
 * Exercises the GTK renderer and its layout widget through real GTK widgets. The renderer tests
 * mount small components in a Window, change their state or inject input, and call settle() before
 * they look at labels, focus, results or pixels. Widget pointers taken before a change are kept
 * and compared afterwards, which tells a reused widget from one made anew. The layout tests skip
 * the component tree: they hand LayoutSpec values straight to layout widgets in an offscreen
 * window and read allocations back. A component must be mounted before its state or its saved
 * context can be used.
 */
#include <gtest/gtest.h>

#include <atk/atk.h>

#include "engine/async/main_loop.h"
#include "engine/gtk/icon_font.h"
#include "engine/gtk/layout_widget.h"
#include "engine/ui/image_loader.h"
#include "engine/ui/ui.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/gtk/pointer_input.h"

namespace gtk_tests {
namespace {

using namespace engine;

// Walks the element tree depth first, parents before children, and returns the first match, or
// null if there is none. The walk does not stop early; the `!found` test is what keeps later
// matches from replacing the first. The lambda is held in a std::function so that it can pass
// itself on to forEachChild().
PrimitiveElement* primitiveOfKind(Window& w, PrimitiveKind kind) {
  PrimitiveElement* found = nullptr;
  std::function<void(Element&)> walk = [&](Element& e) {
    if (auto* p = dynamic_cast<PrimitiveElement*>(&e); p && !found && p->primitiveKind() == kind) found = p;
    e.forEachChild(walk);
  };
  walk(*w.host().tree().rootElement());
  return found;
}

// Feeds a key press through GTK's own dispatch, so grabs, focus and key handlers act as they would
// for a typed key. The window must be realized, because before that it has no GdkWindow to put in
// the event.
void sendKey(GtkWidget* window, guint keyval) {
  GdkEvent* ev = gdk_event_new(GDK_KEY_PRESS);
  // The event owns a reference to its window, which gdk_event_free() drops, so one has to be added
  // here.
  ev->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
  ev->key.keyval = keyval;
  ev->key.send_event = TRUE;
  ev->key.time = GDK_CURRENT_TIME;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  // GTK warns about a key event that holds no device, so the seat's keyboard is set before
  // dispatch.
  gdk_event_set_device(ev, gdk_seat_get_keyboard(seat));
  gtk_main_do_event(ev);
  gdk_event_free(ev);
}

// ---- an indexed stack lays out only the child it shows ------------------------------------

class Tabs final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class TabsState final : public State<Tabs> {
 public:
  // Index of the visible child. Both children are described in every build, so which of them has
  // widgets is the stack's choice and not this state's.
  int shown = 0;
  Node build(BuildContext&) override {
    return Column({Expanded(IndexedStack(shown, {Text("First tab"), Text("Second tab")}))});
  }
};
std::unique_ptr<StateBase> Tabs::createState() const { return std::make_unique<TabsState>(); }

// GTK 3 starts a widget off with a 1×1 allocation, so asking for more than 1 in both directions
// tells a widget that was laid out from one that never was. Being mapped is tested as well,
// because a hidden widget can keep an old allocation.
bool laidOutAndMapped(GtkWidget* w) {
  GtkAllocation a;
  gtk_widget_get_allocation(w, &a);
  return gtk_widget_get_mapped(w) && a.width > 1 && a.height > 1;
}

TEST(GtkRenderer, AnIndexedStackMakesAndLaysOutOnlyTheShownChildAndKeepsWhatItHasShown) {
  Window w;
  w.mount(make<Tabs>());
  GtkWidget* first = findLabel(w.window(), "First tab");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(laidOutAndMapped(first));
  EXPECT_EQ(findLabel(w.window(), "Second tab"), nullptr) << "the hidden child has widgets before it is shown";

  auto& s = stateIn<TabsState>(w);
  s.setState([&] { s.shown = 1; });
  w.settle();
  GtkWidget* second = findLabel(w.window(), "Second tab");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(laidOutAndMapped(second));
  // Comparing pointers shows that the label is the same widget and not a new one with equal text.
  EXPECT_EQ(findLabel(w.window(), "First tab"), first) << "the child shown before keeps its widgets";
  // findLabel() still finds the first label, so only its mapped flag shows that it is hidden.
  EXPECT_FALSE(gtk_widget_get_mapped(first));

  s.setState([&] { s.shown = 0; });
  w.settle();
  EXPECT_EQ(findLabel(w.window(), "Second tab"), second) << "the child shown once stays mounted";
  EXPECT_TRUE(laidOutAndMapped(first));
  EXPECT_FALSE(gtk_widget_get_mapped(second));
  EXPECT_TRUE(takeToolkitWarnings().empty());
}

// A page view makes a page's widgets when the controller first shows it.
TEST(GtkRenderer, APageViewMakesAPageWhenItIsFirstShown) {
  // Declared before the window so that it is destroyed after it; the mounted page view holds a
  // pointer to this controller.
  PageController pages;
  Window w;
  w.mount(
      Column({Expanded(PageView({.controller = &pages}, {Text("Page one"), Text("Page two"), Text("Page three")}))}));
  GtkWidget* one = findLabel(w.window(), "Page one");
  ASSERT_NE(one, nullptr);
  EXPECT_TRUE(laidOutAndMapped(one));
  EXPECT_EQ(findLabel(w.window(), "Page three"), nullptr);

  // Pages count from 0, so this jumps from the first page to the third and passes over "Page two",
  // which must still have no label afterwards.
  pages.jumpToPage(2);
  w.settle();
  GtkWidget* three = findLabel(w.window(), "Page three");
  ASSERT_NE(three, nullptr);
  EXPECT_TRUE(laidOutAndMapped(three));
  EXPECT_FALSE(gtk_widget_get_mapped(one));
  EXPECT_EQ(findLabel(w.window(), "Page two"), nullptr) << "a page passed over is made";

  pages.jumpToPage(0);
  w.settle();
  EXPECT_TRUE(laidOutAndMapped(one));
  EXPECT_EQ(findLabel(w.window(), "Page three"), three);
  EXPECT_FALSE(gtk_widget_get_mapped(three));
  EXPECT_TRUE(takeToolkitWarnings().empty());
}

// ---- text fields keep their text across rebuilds ----------------------------------------

class Form final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class FormState final : public State<Form> {
 public:
  // Shown in the text above the field, so that a rebuild leaves a visible trace. The field is
  // given no controller, which means that this state holds none of the typed text and cannot
  // restore it.
  int rebuilds = 0;
  Node build(BuildContext&) override {
    return Column({Text("rebuild " + std::to_string(rebuilds)), TextField({.label = "Farm name"})});
  }
};
std::unique_ptr<StateBase> Form::createState() const { return std::make_unique<FormState>(); }

TEST(GtkRenderer, ATypedTextFieldKeepsItsTextAndCursorAcrossARebuild) {
  Window w;
  w.mount(make<Form>());
  GtkWidget* entry = findWidget(w.window(), [](GtkWidget* x) { return GTK_IS_ENTRY(x); });
  ASSERT_NE(entry, nullptr);
  // Focus is taken before the rebuild so that the test can check afterwards that it was not lost.
  gtk_widget_grab_focus(entry);
  int pos = 0;
  // A length of -1 reads up to the terminating zero. `pos` goes in as the insert position and
  // comes back as the place after the new text.
  gtk_editable_insert_text(GTK_EDITABLE(entry), "Green Acres", -1, &pos);
  // 5 is just after "Green" in a text of 11 characters. A cursor thrown back to the start (0) or
  // the end (11) would therefore be noticed.
  gtk_editable_set_position(GTK_EDITABLE(entry), 5);
  w.settle();
  PrimitiveElement* field = primitiveOfKind(w, PrimitiveKind::TextField);
  ASSERT_NE(field, nullptr);
  ASSERT_NE(field->textController(), nullptr);
  EXPECT_EQ(field->textController()->text(), "Green Acres");
  EXPECT_EQ(field->textController()->selection(), TextSelection::collapsed(5));

  auto& s = stateIn<FormState>(w);
  s.setState([&] { ++s.rebuilds; });
  w.settle();
  // Proves that the rebuild took place; without it the checks on the unchanged entry could pass
  // with nothing rebuilt.
  EXPECT_NE(findLabel(w.window(), "rebuild 1"), nullptr);
  GtkWidget* after = findWidget(w.window(), [](GtkWidget* x) { return GTK_IS_ENTRY(x); });
  EXPECT_EQ(after, entry) << "the field was made anew";
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(after)), "Green Acres");
  EXPECT_EQ(gtk_editable_get_position(GTK_EDITABLE(after)), 5);
  EXPECT_TRUE(gtk_widget_has_focus(after));

  // Text set from code reaches the widget.
  field->textController()->setText("Blue Hills");
  w.settle();
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(after)), "Blue Hills");
}

// ---- accessibility -------------------------------------------------------------------------

class Labelled final : public StatelessComponent {
 public:
  // One control for each role the accessibility test asks about. The icon button has no label, and
  // its icon name "settings" differs in case from "Settings", so an exact match on that name has
  // to come from the tooltip.
  Node build(BuildContext&) const override {
    return Column({
        Text("Welcome"),
        FilledButton({.onPressed = [] {}, .label = "Save"}),
        IconButton({.onPressed = [] {}, .icon = "settings", .tooltip = "Settings"}),
        TextField({.label = "Email"}),
        Checkbox({.value = true, .onChanged = [](bool) {}, .label = "Remember me"}),
        Switch({.value = false, .onChanged = [](bool) {}, .label = "Dark mode"}),
        TabScope({.length = 2, .child = TabBar({.tabs = {{.label = "Farms"}, {.label = "Orders"}}})}),
    });
  }
};

// ---- a subtree that leaves is out of the window at once, destroyed when idle ------------

class Pages final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class PagesState final : public State<Pages> {
 public:
  // Turning this to false swaps the root from a column of 50 rows to a single text, so the whole
  // old subtree has to go.
  bool first = true;
  Node build(BuildContext&) override {
    if (!first) return Text("Page 2");
    std::vector<Node> rows;
    for (int i = 0; i < 50; ++i) rows.push_back(Text("Row " + std::to_string(i)));
    return Column(std::move(rows));
  }
};
std::unique_ptr<StateBase> Pages::createState() const { return std::make_unique<PagesState>(); }

TEST(GtkRenderer, AReplacedSubtreeLeavesTheWindowInItsFrameAndItsWidgetsGoWhenTheLoopIsIdle) {
  Window w;
  w.mount(make<Pages>());
  GtkWidget* row = findLabel(w.window(), "Row 7");
  ASSERT_NE(row, nullptr);
  // GObject sets `row` to null when the label is disposed, so the test can see the widget go
  // without touching freed memory.
  g_object_add_weak_pointer(G_OBJECT(row), reinterpret_cast<gpointer*>(&row));
  auto& state = stateIn<PagesState>(w);
  state.setState([&] { state.first = false; });
  // Runs just the frame and not settle(), so the checks that follow see the window before the idle
  // work has been waited for.
  w.host().tree().runFrame();
  EXPECT_NE(findLabel(w.window(), "Page 2"), nullptr);
  EXPECT_EQ(findLabel(w.window(), "Row 7"), nullptr);
  // The label may be gone already, which is fine here. If it is still alive, it must no longer
  // hang under this window; a widget without a parent is its own toplevel.
  if (row) {
    EXPECT_NE(gtk_widget_get_toplevel(row), w.window());
  }
  w.settle();
  EXPECT_EQ(row, nullptr) << "the old rows' widgets were not destroyed";
  // Reached with a live label only if the check above failed. The weak pointer must then be
  // removed, or GObject would later write to the address of a local that no longer exists.
  if (row) g_object_remove_weak_pointer(G_OBJECT(row), reinterpret_cast<gpointer*>(&row));
}

// The accessible of that name; a visible label that names a control is
// skipped unless a label is what is looked for.
AtkObject* accessibleNamed(GtkWidget* root, const std::string& name, bool labels = true) {
  GtkWidget* w = findWidget(root, [&](GtkWidget* x) {
    if (!labels && GTK_IS_LABEL(x)) return false;
    AtkObject* a = gtk_widget_get_accessible(x);
    const char* n = a ? atk_object_get_name(a) : nullptr;
    return n && name == n;
  });
  return w ? gtk_widget_get_accessible(w) : nullptr;
}

TEST(GtkRenderer, ExposesLabelsRolesAndStatesToAssistiveTechnologies) {
  Window w;
  w.mount(make<Labelled>());
  const std::pair<const char*, AtkRole> cases[] = {
      {"Welcome", ATK_ROLE_LABEL},  {"Save", ATK_ROLE_PUSH_BUTTON},      {"Settings", ATK_ROLE_PUSH_BUTTON},
      {"Email", ATK_ROLE_ENTRY},    {"Remember me", ATK_ROLE_CHECK_BOX}, {"Dark mode", ATK_ROLE_TOGGLE_BUTTON},
      {"Farms", ATK_ROLE_PAGE_TAB}, {"Orders", ATK_ROLE_PAGE_TAB},
  };
  for (const auto& [name, role] : cases) {
    // Labels count only when the label role is wanted. Otherwise the text drawn for "Save" could
    // be found in place of the button that bears the same name.
    AtkObject* a = accessibleNamed(w.window(), name, role == ATK_ROLE_LABEL);
    ASSERT_NE(a, nullptr) << name;
    EXPECT_EQ(atk_object_get_role(a), role) << name;
  }
  // This call hands over a new reference, hence the unref below. The lookup cannot come back null
  // here, because the loop has already asserted that "Remember me" exists.
  AtkStateSet* states = atk_object_ref_state_set(accessibleNamed(w.window(), "Remember me", false));
  EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_CHECKED));
  g_object_unref(states);
}

// ---- dialogs and keyboard ------------------------------------------------------------------

class DialogOpener final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class DialogOpenerState final : public State<DialogOpener> {
 public:
  // Saved by build() so that tests can open dialogs from outside the tree. It is null until the
  // component has been mounted and built.
  BuildContext* ctx = nullptr;
  Node build(BuildContext& c) override {
    ctx = &c;
    return Center(Text("page"));
  }
};
std::unique_ptr<StateBase> DialogOpener::createState() const { return std::make_unique<DialogOpenerState>(); }

// With `focusFirst` the content holds a focusable region that ignores keys,
// so the first focus lands there instead of on an action.
Task<std::optional<int>> openConfirm(BuildContext& ctx, bool focusFirst = false, bool dismissible = true) {
  return showDialog<int>(
      ctx,
      [focusFirst](BuildContext& c) {
        Node body = Text("It goes for good.");
        if (focusFirst) body = Focus({}, body);
        // The buttons hold `c` by reference and use it when pressed, long after this builder has
        // returned, so the context has to live as long as the dialog's content.
        return Dialog({.title = Text("Delete flock?"),
                       .content = body,
                       .actions = {TextButton({.onPressed = [&c] { Navigator::of(c).pop(0); }, .label = "Cancel"}),
                                   FilledButton({.onPressed = [&c] { Navigator::of(c).pop(1); }, .label = "Delete"})}});
      },
      DialogOptions{.barrierDismissible = dismissible});
}

TEST(GtkRenderer, EscapeDismissesADialogAndEnterPressesItsLastAction) {
  Window w;
  w.mount(make<DialogOpener>());
  auto& s = stateIn<DialogOpenerState>(w);

  auto dismissed = openConfirm(*s.ctx);
  w.settle();
  ASSERT_NE(findLabel(w.window(), "Delete flock?"), nullptr);
  sendKey(w.window(), GDK_KEY_Escape);
  w.settle();
  // Asserted first, because the result is read only from a finished task.
  ASSERT_TRUE(dismissed.isReady());
  EXPECT_EQ(dismissed.result(), std::nullopt);
  EXPECT_EQ(findLabel(w.window(), "Delete flock?"), nullptr);

  // With the focus in a region that ignores keys, Return cannot simply press a focused button. The
  // 1 expected below must come from the dialog choosing its last action, "Delete".
  auto confirmed = openConfirm(*s.ctx, true);
  w.settle();
  sendKey(w.window(), GDK_KEY_Return);
  w.settle();
  ASSERT_TRUE(confirmed.isReady());
  EXPECT_EQ(confirmed.result(), std::optional<int>(1));
}

// Whether the key reaches the route itself or a focused region inside it.
TEST(GtkRenderer, EscapeLeavesANonDismissibleDialogOpen) {
  // A new window is made for each pass, so no focus or open dialog carries over from one to the
  // next.
  for (bool focusFirst : {false, true}) {
    SCOPED_TRACE(focusFirst ? "focus in the content" : "focus on an action");
    Window w;
    w.mount(make<DialogOpener>());
    auto& s = stateIn<DialogOpenerState>(w);
    auto shown = openConfirm(*s.ctx, focusFirst, false);
    w.settle();
    sendKey(w.window(), GDK_KEY_Escape);
    w.settle();
    EXPECT_FALSE(shown.isReady());
    EXPECT_NE(findLabel(w.window(), "Delete flock?"), nullptr);
    // findLabel() gives the text inside the button, but the click needs the button itself, so this
    // looks for a button that contains the label.
    GtkWidget* cancel =
        findWidget(w.window(), [](GtkWidget* x) { return GTK_IS_BUTTON(x) && findLabel(x, "Cancel") != nullptr; });
    ASSERT_NE(cancel, nullptr);
    gtk_button_clicked(GTK_BUTTON(cancel));
    w.settle();
    ASSERT_TRUE(shown.isReady());
    // 0 shows that "Cancel" closed the dialog; had Escape dismissed it late, the result would be
    // nullopt.
    EXPECT_EQ(shown.result(), std::optional<int>(0));
  }
}

TEST(GtkRenderer, ADialogTakesTheKeyboardFocus) {
  Window w;
  w.mount(make<DialogOpener>());
  auto open = openConfirm(*stateIn<DialogOpenerState>(w).ctx);
  w.settle();
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(w.window()));
  ASSERT_NE(focus, nullptr);
  EXPECT_TRUE(GTK_IS_BUTTON(focus));
  // Closes the dialog and lets that settle before the task and the window go out of scope.
  Navigator::of(*stateIn<DialogOpenerState>(w).ctx).pop();
  w.settle();
}

// ---- right click, pull to refresh ----------------------------------------------------------

class PressableTiles final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class PressableTilesState final : public State<PressableTiles> {
 public:
  // Shared by the tile and the plain gesture, so the total of 2 that the test expects is one press
  // from each.
  int longPresses = 0;
  int refreshes = 0;
  Node build(BuildContext&) override {
    return Refresh(
        {.onRefresh = [this]() -> Task<void> {
          // The coroutine finishes at once, so a refresh has nothing to wait for and the count
          // alone shows how often it was asked for.
          ++refreshes;
          co_return;
        }},
        ListView({ListTile({.title = Text("Coop A"), .onTap = [] {}, .onLongPress = [this] { ++longPresses; }}),
                  Gesture({.onLongPress = [this] { ++longPresses; }}, Text("held"))}));
  }
};
std::unique_ptr<StateBase> PressableTiles::createState() const { return std::make_unique<PressableTilesState>(); }

// Emits the signal on the target itself. There is no search by position and no passing up to
// parents, so the target must be the very widget that has the handler. Returns whether a handler
// took the press; `handled` starts as FALSE for the case where none is connected.
gboolean rightClick(GtkWidget* target) {
  GdkEvent* ev = gdk_event_new(GDK_BUTTON_PRESS);
  ev->button.button = 3;
  // As in sendKey(), the event takes over one reference to the window and drops it when freed.
  ev->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(target)));
  gboolean handled = FALSE;
  g_signal_emit_by_name(target, "button-press-event", ev, &handled);
  gdk_event_free(ev);
  return handled;
}

TEST(GtkRenderer, RightClickIsTheLongPressAndOverscrollAtTheTopRefreshes) {
  Window w;
  w.mount(make<PressableTiles>());
  auto& s = stateIn<PressableTilesState>(w);
  // The nearest event box round the label need not be the tile's, so the loop climbs from one
  // event box to the next until it meets the tile's style class, or ends with null.
  GtkWidget* tile = gtk_widget_get_ancestor(findLabel(w.window(), "Coop A"), GTK_TYPE_EVENT_BOX);
  while (tile && !gtk_style_context_has_class(gtk_widget_get_style_context(tile), "qh-list-tile")) {
    // The search goes on from the parent because gtk_widget_get_ancestor() counts the widget
    // itself. Starting from `tile` would return the same box for ever.
    tile = gtk_widget_get_ancestor(gtk_widget_get_parent(tile), GTK_TYPE_EVENT_BOX);
  }
  ASSERT_NE(tile, nullptr);
  EXPECT_TRUE(rightClick(tile));
  GtkWidget* held = gtk_widget_get_ancestor(findLabel(w.window(), "held"), GTK_TYPE_EVENT_BOX);
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(rightClick(held));
  EXPECT_EQ(s.longPresses, 2);

  GtkWidget* scroller = findWidget(w.window(), [](GtkWidget* x) { return GTK_IS_SCROLLED_WINDOW(x); });
  ASSERT_NE(scroller, nullptr);
  // The signal is emitted by hand, with no real scrolling. The bottom edge goes first, while the
  // count is still 0, to show that only an overshoot at the top refreshes.
  g_signal_emit_by_name(scroller, "edge-overshot", GTK_POS_BOTTOM);
  w.settle();
  EXPECT_EQ(s.refreshes, 0);
  g_signal_emit_by_name(scroller, "edge-overshot", GTK_POS_TOP);
  w.settle();
  EXPECT_EQ(s.refreshes, 1);
}

// ---- icons and layout -----------------------------------------------------------------------

TEST(IconFont, MapsLigatureNamesToCodePointsOfTheInstalledFont) {
  // 0 stands for "no such icon": the empty name, an unknown one, and "Home", since case matters.
  // The style fallback needs a known name in front of the suffix, so "_outlined" alone gives 0
  // too.
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"home", 0xe88a},
      {"add", 0xe145},
      {"arrow_back", 0xe5c4},
      {"visibility_off", 0xe8f5},
      {"10k", 0xe951},
      {"", 0},
      {"no_such_icon", 0},
      {"Home", 0},
      // A style the font lacks falls back to the one it has; one it has is kept.
      {"heart_broken_outlined", 0xeac2},
      {"error_outline_rounded", 0xe001},
      {"pie_chart_outlined", 0xe6c5},
      {"no_such_icon_outlined", 0},
      {"_outlined", 0},
  };
  for (const auto& [name, cp] : cases) EXPECT_EQ(gtk::iconCodepoint(name), cp) << name;
}

struct Fixed {
  int width, height;
  int flex = 0;  // > 0: wrapped in a flexible slot
};

// Lays `children` out in a LayoutWidget of `rules` at width × height and
// returns each child's allocation.
std::vector<GtkAllocation> layOut(gtk::LayoutSpec rules, const std::vector<Fixed>& children, int width, int height) {
  GtkWidget* window = gtk_offscreen_window_new();
  GtkWidget* layout = gtk::layout_widget_new(rules);
  std::vector<GtkWidget*> leaves, slots;
  for (const Fixed& f : children) {
    GtkWidget* leaf = gtk_drawing_area_new();
    gtk_widget_set_size_request(leaf, f.width, f.height);
    leaves.push_back(leaf);
    // The flex weight is part of a LayoutSpec, which a plain drawing area does not have, so the
    // leaf is wrapped in a layout widget that carries it.
    if (f.flex > 0) {
      gtk::LayoutSpec s;
      s.flex = f.flex;
      GtkWidget* slot = gtk::layout_widget_new(s);
      gtk::layout_widget_set_children(slot, {leaf});
      slots.push_back(slot);
    } else {
      slots.push_back(leaf);
    }
  }
  gtk::layout_widget_set_children(layout, slots);
  gtk_widget_set_size_request(layout, width, height);
  gtk_container_add(GTK_CONTAINER(window), layout);
  gtk_widget_show_all(window);
  // Lets the window finish its own sizing first, so that it does not come later and undo the
  // allocation made below.
  engine::drainMainLoop();
  // Allocating by hand at the origin gives exactly width × height, whatever the window chose, so
  // the expected positions can be worked out from 0.
  GtkAllocation a = {0, 0, width, height};
  gtk_widget_size_allocate(layout, &a);
  std::vector<GtkAllocation> out;
  for (GtkWidget* leaf : leaves) {
    GtkAllocation c;
    gtk_widget_get_allocation(leaf, &c);
    out.push_back(c);
  }
  // Destroys the layout and all the leaves with it, which is why the allocations were copied out
  // first.
  gtk_widget_destroy(window);
  return out;
}

TEST(LayoutWidget, RowsAndColumnsShareFreeSpaceByFlexAfterSpacing) {
  gtk::LayoutSpec row;
  row.kind = gtk::LayoutKind::Row;
  row.spacing = 10;
  // Of 310, two gaps of 10 and the fixed 50 leave 240. Shared 1 to 2 that is 80 and 160, and the
  // requested widths of 10 play no part. The second child starts at 50 + 10 = 60, the third at 60
  // + 80 + 10 = 150.
  auto r = layOut(row, {{50, 20}, {10, 20, 1}, {10, 20, 2}}, 310, 40);
  EXPECT_EQ(r[0].x, 0);
  EXPECT_EQ(r[0].width, 50);
  EXPECT_EQ(r[1].x, 60);
  EXPECT_EQ(r[1].width, 80);
  EXPECT_EQ(r[2].x, 150);
  EXPECT_EQ(r[2].width, 160);
  EXPECT_EQ(r[0].y, 10);  // centred on the cross axis

  gtk::LayoutSpec col;
  col.kind = gtk::LayoutKind::Column;
  col.crossAxis = CrossAxisAlignment::Stretch;
  col.mainAxis = MainAxisAlignment::End;
  // The children are 40 + 60 = 100 high in a column of 300, so End puts the free 200 above them:
  // they start at 200 and 240. Stretch widens them from 30 to the full 200.
  auto c = layOut(col, {{30, 40}, {30, 60}}, 200, 300);
  EXPECT_EQ(c[0].width, 200);
  EXPECT_EQ(c[0].y, 200);
  EXPECT_EQ(c[1].y, 240);
}

// A label/value row inside a column that does not stretch: the row still
// spans the column, so the flexible label pushes the value to the far end.
TEST(LayoutWidget, AFlexibleRowSpansAColumnThatDoesNotStretch) {
  GtkWidget* window = gtk_offscreen_window_new();
  gtk::LayoutSpec colSpec;
  colSpec.kind = gtk::LayoutKind::Column;
  colSpec.crossAxis = CrossAxisAlignment::Start;
  GtkWidget* column = gtk::layout_widget_new(colSpec);
  gtk::LayoutSpec rowSpec;
  rowSpec.kind = gtk::LayoutKind::Row;
  GtkWidget* row = gtk::layout_widget_new(rowSpec);
  GtkWidget* label = gtk_drawing_area_new();
  gtk_widget_set_size_request(label, 30, 20);
  gtk::LayoutSpec flex;
  flex.flex = 1;
  GtkWidget* slot = gtk::layout_widget_new(flex);
  gtk::layout_widget_set_children(slot, {label});
  GtkWidget* value = gtk_drawing_area_new();
  gtk_widget_set_size_request(value, 40, 20);
  gtk::layout_widget_set_children(row, {slot, value});
  gtk::layout_widget_set_children(column, {row});
  gtk_widget_set_size_request(column, 300, 100);
  gtk_container_add(GTK_CONTAINER(window), column);
  gtk_widget_show_all(window);
  engine::drainMainLoop();
  GtkAllocation a = {0, 0, 300, 100};
  gtk_widget_size_allocate(column, &a);
  GtkAllocation l, v;
  gtk_widget_get_allocation(label, &l);
  gtk_widget_get_allocation(value, &v);
  EXPECT_EQ(l.x, 0);
  // The row gets all 300 of the column, the value keeps its 40, and the flexible label takes the
  // other 260.
  EXPECT_EQ(l.width, 260);
  EXPECT_EQ(v.x + v.width, 300);

  // A row of the "min" size keeps its natural width.
  rowSpec.fillMain = false;
  gtk::layout_widget_set_spec(row, rowSpec);
  // The same allocation is given again so that the row is laid out by its new spec before the
  // value's place is read.
  gtk_widget_size_allocate(column, &a);
  gtk_widget_get_allocation(value, &v);
  EXPECT_LT(v.x + v.width, 300);
  gtk_widget_destroy(window);
}

TEST(LayoutWidget, BoxesApplyMarginPaddingSizeAndAlignment) {
  gtk::LayoutSpec box;
  box.kind = gtk::LayoutKind::Box;
  box.margin = EdgeInsets::all(5);
  box.padding = EdgeInsets::symmetric(10, 4);
  box.alignment = Alignment::bottomRight();
  auto b = layOut(box, {{20, 10}}, 200, 100);
  // Margin and padding are both taken off the right and bottom edges: x is 165 and y is 81. The
  // child keeps its own width of 20, because an alignment is set.
  EXPECT_EQ(b[0].x, 200 - 5 - 10 - 20);
  EXPECT_EQ(b[0].y, 100 - 5 - 4 - 10);
  EXPECT_EQ(b[0].width, 20);

  gtk::LayoutSpec fixed;
  fixed.kind = gtk::LayoutKind::Box;
  fixed.width = 80.0;
  fixed.padding = EdgeInsets::all(8);
  // No alignment is set here, so the child is widened from its requested 10 to the 64 that the
  // padding leaves of the 80.
  auto f = layOut(fixed, {{10, 10}}, 200, 100);
  EXPECT_EQ(f[0].x, 8);
  EXPECT_EQ(f[0].width, 80 - 16);  // fills the fixed width inside its padding
}

// A rounded card with a hard shadow 10 wide all round it.
class ShadowedCard final : public StatelessComponent {
 public:
  Node build(BuildContext&) const override {
    // The padding of 60 leaves the 10 wide shadow white paper on all sides to show against.
    return Box({.padding = EdgeInsets::all(60),
                .alignment = Alignment::topLeft(),
                .color = colors::white,
                .child = Box({.width = 200.0,
                              .height = 100.0,
                              .color = colors::white,
                              .radius = BorderRadius::all(24),
                              .shadows = {Shadow{.color = 0xFF000000, .spread = 10}}})});
  }
};

TEST(LayoutWidget, AShadowShowsBeyondItsBoxAndFollowsTheBoxCorners) {
  Window w(400, 300);
  w.mount(make<ShadowedCard>());
  w.settle();
  // The card stands at (60, 60) to (260, 160); its shadow is half black.
  const guint32 shade = 0x808080, paper = 0xFFFFFF;
  // 5 below the card's bottom edge at 160, so halfway into the shadow; the next point is likewise
  // 5 left of the card's edge at 60.
  EXPECT_TRUE(pixelNear(w, 160, 165, shade)) << "the shadow is cut off below the card";
  EXPECT_TRUE(pixelNear(w, 55, 110, shade)) << "the shadow is cut off left of the card";
  EXPECT_TRUE(pixelNear(w, 160, 110, paper));
  // Diagonally out of a corner the shadow rounds off as the card does.
  EXPECT_TRUE(pixelNear(w, 53, 53, paper)) << "the shadow has square corners";
  // The corner is drawn round a centre at (84, 84). This point is about 31 away, outside the
  // card's radius of 24 but within 24 + 10 = 34, so shadow shows. (53, 53) above is about 44 away
  // and stays paper, though a square shadow starting at 50 would have covered it.
  EXPECT_TRUE(pixelNear(w, 62, 62, shade)) << "the shadow is missing under the rounded corner";
}

TEST(LayoutWidget, GridsAndStacksPlaceChildrenByTheirRules) {
  gtk::LayoutSpec grid;
  grid.kind = gtk::LayoutKind::Grid;
  grid.grid.crossAxisCount = 3;
  grid.grid.childAspectRatio = 2;
  grid.grid.crossAxisSpacing = 10;
  grid.grid.mainAxisSpacing = 6;
  // Three columns share 320 less two gaps of 10, so a cell is 100 wide and, at a ratio of 2, 50
  // high. The second starts at 100 + 10 = 110. The fourth child wraps to a new row at 50 + 6 = 56.
  auto g = layOut(grid, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, 320, 400);
  EXPECT_EQ(g[1].x, 110);
  EXPECT_EQ(g[1].width, 100);
  EXPECT_EQ(g[0].height, 50);
  EXPECT_EQ(g[3].x, 0);
  EXPECT_EQ(g[3].y, 56);

  gtk::LayoutSpec stack;
  stack.kind = gtk::LayoutKind::Stack;
  stack.stackAlignment = Alignment::center();
  // Centred both ways: (200 - 40) / 2 = 80 and (100 - 20) / 2 = 40.
  auto s = layOut(stack, {{40, 20}}, 200, 100);
  EXPECT_EQ(s[0].x, 80);
  EXPECT_EQ(s[0].y, 40);
}

}  // namespace
}  // namespace gtk_tests

namespace gtk_tests {
namespace {

using namespace engine;

ImageBytes pngBytes(int w, int h) {
  GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, w, h);
  // A new pixbuf's memory is not cleared, so it has to be filled before it is encoded.
  gdk_pixbuf_fill(pb, 0xFF7A00FF);
  gchar* buf = nullptr;
  gsize len = 0;
  gdk_pixbuf_save_to_buffer(pb, &buf, &len, "png", nullptr, nullptr);
  // Copies the encoded bytes into a shared vector, so that GLib's buffer can be freed right away.
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(buf, buf + len);
  g_free(buf);
  g_object_unref(pb);
  return bytes;
}

class FakeLoader final : public ImageLoader {
 public:
  std::vector<std::string> asked;
  // The URL is taken by value so that the coroutine keeps its own copy. It is recorded before the
  // possible throw, so failed loads are counted in `asked` as well.
  Task<ImageBytes> load(std::string url) override {
    asked.push_back(url);
    if (url.find("missing") != std::string::npos) throw std::runtime_error("404");
    co_return pngBytes(8, 4);
  }
};

class Pictures final : public StatelessComponent {
 public:
  // Two pictures come from URLs, one of which the fake loader fails; one comes from bytes in
  // memory and one from an asset path that has to end in its error node.
  Node build(BuildContext&) const override {
    return Column({
        Image(ImageSource::url("https://img.example/hen.png"), {.width = 80.0, .placeholder = Text("loading")}),
        Image(ImageSource::url("https://img.example/missing.png"),
              {.width = 40.0, .height = 40.0, .error = Text("no picture")}),
        Image(ImageSource::fromBytes(pngBytes(2, 2)), {.width = 10.0, .height = 10.0}),
        Image(ImageSource::asset("../../etc/passwd"), {.width = 10.0, .height = 10.0, .error = Text("refused")}),
    });
  }
};

TEST(GtkRenderer, ImagesLoadFromTheLoaderBytesAndAssetsAndShowTheirErrorNode) {
  FakeLoader loader;
  // The loader is a local that is set as the current one for all images. The inner block makes the
  // window go first, then the setting is cleared, and only then does the loader itself go.
  ImageLoader::setCurrent(&loader);
  {
    Window w;
    w.mount(make<Pictures>());
    // Waits up to 5 seconds for the failed picture's error node, then settles so that the other
    // loads can finish too.
    engine::iterateUntil([&] { return findLabel(w.window(), "no picture") != nullptr; }, std::chrono::seconds(5));
    w.settle();
    // Just the two URL pictures ask the loader; bytes and assets do not pass through it.
    EXPECT_EQ(loader.asked.size(), 2u);
    EXPECT_EQ(findLabel(w.window(), "loading"), nullptr) << "the placeholder stays after loading";
    EXPECT_NE(findLabel(w.window(), "refused"), nullptr);
    std::vector<ImageLoadState> states;
    std::function<void(Element&)> walk = [&](Element& e) {
      if (auto* p = dynamic_cast<PrimitiveElement*>(&e); p && p->primitiveKind() == PrimitiveKind::Image) {
        states.push_back(p->imageState());
      }
      e.forEachChild(walk);
    };
    // Parents are visited before children and siblings in order, so the states line up with the
    // four pictures as Pictures lists them.
    walk(*w.host().tree().rootElement());
    EXPECT_EQ(states, (std::vector<ImageLoadState>{ImageLoadState::Loaded, ImageLoadState::Failed,
                                                   ImageLoadState::Loaded, ImageLoadState::Failed}));
    // 80 wide keeps the picture's 2:1 shape.
    GtkWidget* area = findWidget(w.window(), [](GtkWidget* x) { return GTK_IS_DRAWING_AREA(x); });
    int rw = 0, rh = 0;
    // Reads the size the widget asks for, not its allocation. The picture is 8×4 and only the
    // width of 80 is given, so the height must be worked out as 80 × 4 / 8 = 40.
    gtk_widget_get_size_request(area, &rw, &rh);
    EXPECT_EQ(rw, 80);
    EXPECT_EQ(rh, 40);
  }
  ImageLoader::setCurrent(nullptr);
}

}  // namespace
}  // namespace gtk_tests
