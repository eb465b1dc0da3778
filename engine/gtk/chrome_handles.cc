// Chrome: dividers, badges, list tiles, app bars, scaffolds, tab
// bars, navigation, dialogs, sheets and pickers.

#include <cmath>

#include "engine/gtk/handle.h"
#include "engine/gtk/sheet_handle.h"
#include "engine/gtk/text_label.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/text_editing_controller.h"

namespace engine::gtk {
namespace {

GtkWidget* flexSlot(GtkWidget* child, int flex = 1, FlexFit fit = FlexFit::Tight) {
  LayoutSpec s;
  s.flex = flex;
  s.fit = fit;
  GtkWidget* w = layout_widget_new(s);
  if (child) layout_widget_set_children(w, {child});
  gtk_widget_show(w);
  return w;
}

class DividerHandle final : public Handle {
 public:
  DividerHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* area = gtk_drawing_area_new();
    setWidget(area);
    connect(area, "draw", QH_CB(+[](GtkWidget* w, cairo_t* cr, Handle* h) -> gboolean {
              const auto& p = h->el->props<DividerProps>();
              double W = gtk_widget_get_allocated_width(w), H = gtk_widget_get_allocated_height(w);
              cairoColor(cr, p.color.value_or(h->el->theme().color("divider", h->el->theme().color("outlineVariant", 0x1F000000))));
              if (p.axis == Axis::Horizontal) {
                cairo_rectangle(cr, p.indent, (H - p.thickness) / 2, std::max(0.0, W - p.indent - p.endIndent), p.thickness);
              } else {
                cairo_rectangle(cr, (W - p.thickness) / 2, p.indent, p.thickness, std::max(0.0, H - p.indent - p.endIndent));
              }
              cairo_fill(cr);
              return TRUE;
            }));
    setAccessibleRole(area, ATK_ROLE_SEPARATOR);
  }
  void update() override {
    const auto& p = el->props<DividerProps>();
    int extent = static_cast<int>(std::max(p.space, p.thickness));
    if (p.axis == Axis::Horizontal) {
      gtk_widget_set_size_request(widget(), -1, extent);
    } else {
      gtk_widget_set_size_request(widget(), extent, -1);
    }
    gtk_widget_queue_draw(widget());
  }
};

class BadgeHandle final : public Handle {
 public:
  BadgeHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    LayoutSpec s;
    s.kind = LayoutKind::Stack;
    setWidget(layout_widget_new(s));
    label_ = text_label_new_shown("");
    addClass(label_, "qh-badge");
    LayoutSpec pos;
    pos.positioned = PositionedProps{.top = 0.0, .right = 0.0};
    corner_ = layout_widget_new(pos);
    layout_widget_set_children(corner_, {label_});
    gtk_widget_show(corner_);
    g_object_ref_sink(corner_);
    keep(G_OBJECT(corner_));
  }
  void update() override {
    const auto& p = el->props<BadgeProps>();
    gtk_label_set_text(GTK_LABEL(label_), p.label.c_str());
    gtk_widget_set_size_request(label_, p.label.empty() ? 8 : 16, p.label.empty() ? 8 : 16);
    place();
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    child_ = slotWidget(children, Slot::Child);
    place();
  }

 private:
  void place() {
    std::vector<GtkWidget*> kids;
    if (child_) kids.push_back(child_);
    if (el->props<BadgeProps>().visible) kids.push_back(corner_);
    layout_widget_set_children(widget(), kids);
  }
  GtkWidget* label_;
  GtkWidget* corner_;
  GtkWidget* child_ = nullptr;
};

// ---- list tile ---------------------------------------------------------------------

class ListTileHandle final : public Handle {
 public:
  ListTileHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* box = gtk_event_box_new();
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), FALSE);
    addClass(box, "qh-list-tile");
    frame_ = layout_widget_new();
    LayoutSpec row;
    row.kind = LayoutKind::Row;
    row.spacing = 16;
    row_ = layout_widget_new(row);
    LayoutSpec col;
    col.kind = LayoutKind::Column;
    col.crossAxis = CrossAxisAlignment::Start;
    col.mainAxis = MainAxisAlignment::Center;
    texts_ = layout_widget_new(col);
    middle_ = flexSlot(texts_);
    layout_widget_set_children(frame_, {row_});
    gtk_container_add(GTK_CONTAINER(box), frame_);
    gtk_widget_show_all(box);
    setWidget(box);
    connect(box, "button-release-event", QH_CB(+[](GtkWidget*, GdkEventButton* ev, Handle* h) -> gboolean {
              if (ev->button != 1) return FALSE;
              h->el->tap();
              return TRUE;
            }));
    connect(box, "button-press-event", QH_CB(+[](GtkWidget*, GdkEventButton* ev, Handle* h) -> gboolean {
              if (ev->button != 3) return FALSE;
              h->el->longPress();
              return TRUE;
            }));
    GtkGesture* hold = gtk_gesture_long_press_new(box);
    keep(G_OBJECT(hold));
    connect(hold, "pressed", QH_CB(+[](GtkGestureLongPress*, double, double, Handle* h) { h->el->longPress(); }));
  }
  void update() override {
    const auto& p = el->props<ListTileProps>();
    LayoutSpec s;
    s.kind = LayoutKind::Box;
    s.padding = p.padding;
    s.padding.top = s.padding.bottom = 8;
    s.minHeight = p.dense ? 48 : 56;
    layout_widget_set_spec(frame_, s);
    setClass(widget(), "qh-selected", p.selected);
    gtk_widget_set_sensitive(widget(), p.enabled);
    setAccessible(widget(), p.semantics.label, SemanticRole::ListItem);
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    std::vector<GtkWidget*> texts;
    if (GtkWidget* t = slotWidget(children, Slot::Title)) texts.push_back(t);
    if (GtkWidget* s = slotWidget(children, Slot::Subtitle)) texts.push_back(s);
    layout_widget_set_children(texts_, texts);
    std::vector<GtkWidget*> row;
    if (GtkWidget* l = slotWidget(children, Slot::Leading)) row.push_back(l);
    row.push_back(middle_);
    if (GtkWidget* t = slotWidget(children, Slot::Trailing)) row.push_back(t);
    layout_widget_set_children(row_, row);
  }

 private:
  GtkWidget* frame_;
  GtkWidget* row_;
  GtkWidget* texts_;
  GtkWidget* middle_;
};

// ---- app bar and scaffold ------------------------------------------------------------

class AppBarHandle final : public Handle {
 public:
  AppBarHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    LayoutSpec col;
    col.kind = LayoutKind::Column;
    col.crossAxis = CrossAxisAlignment::Stretch;
    setWidget(layout_widget_new(col));
    bar_ = layout_widget_new();
    LayoutSpec row;
    row.kind = LayoutKind::Row;
    row.spacing = 4;
    row_ = layout_widget_new(row);
    layout_widget_set_children(bar_, {row_});
    titleLabel_ = text_label_new_shown("");
    addClass(titleLabel_, "qh-app-bar-title");
    gtk_label_set_ellipsize(GTK_LABEL(titleLabel_), PANGO_ELLIPSIZE_END);
    gtk_label_set_xalign(GTK_LABEL(titleLabel_), 0);
    setAccessibleRole(titleLabel_, ATK_ROLE_HEADING);
    search_ = gtk_entry_new();
    gtk_widget_show(search_);
    titleSlot_ = flexSlot(nullptr);
    for (GtkWidget* w : {bar_, row_, titleLabel_, search_, titleSlot_}) {
      gtk_widget_show(w);
      g_object_ref_sink(w);
      keep(G_OBJECT(w));
    }
    addClass(widget(), "qh-app-bar");
    connect(search_, "changed", QH_CB(+[](GtkEditable* ed, AppBarHandle* h) {
              if (h->quiet_) return;
              std::string text = gtk_entry_get_text(GTK_ENTRY(ed));
              const auto& p = h->el->props<AppBarProps>();
              if (p.searchController && p.searchController->text() != text) p.searchController->setText(text);
              if (p.onSearchChanged) p.onSearchChanged(text);
            }));
    connect(search_, "activate", QH_CB(+[](GtkEntry* en, AppBarHandle* h) {
              const auto& p = h->el->props<AppBarProps>();
              if (p.onSearchSubmitted) p.onSearchSubmitted(gtk_entry_get_text(en));
            }));
    connect(search_, "key-press-event", QH_CB(+[](GtkWidget*, GdkEventKey* ev, AppBarHandle* h) -> gboolean {
              if (ev->keyval != GDK_KEY_Escape) return FALSE;
              h->el->searchClosed();
              return TRUE;
            }));
  }
  void update() override {
    const auto& p = el->props<AppBarProps>();
    LayoutSpec s;
    s.kind = LayoutKind::Box;
    s.minHeight = p.height;
    s.padding = EdgeInsets::symmetric(8, 4);
    s.color = p.background.value_or(el->theme().color("appBar.background", el->theme().color("surface", colors::white)));
    // An app bar that asks for no elevation gets the theme's.
    const double elevation = p.elevation > 0 ? p.elevation : el->theme().metric("appBar.elevation", 0);
    if (elevation > 0) s.shadows = {Shadow{0x33000000, Offset{0, 1}, elevation * 2, 0}};
    layout_widget_set_spec(bar_, s);
    LayoutSpec row = layout_widget_spec(row_);
    row.mainAxis = MainAxisAlignment::Start;
    layout_widget_set_spec(row_, row);
    gtk_label_set_text(GTK_LABEL(titleLabel_), p.titleText.c_str());
    gtk_label_set_xalign(GTK_LABEL(titleLabel_), p.centerTitle ? 0.5f : 0.0f);
    if (p.foreground) {
      TextStyle ts;
      ts.color = p.foreground;
      PangoAttrList* a = textAttributes(ts);
      gtk_label_set_attributes(GTK_LABEL(titleLabel_), a);
      pango_attr_list_unref(a);
    }
    {
      bool q = quiet_;
      quiet_ = true;
      gtk_entry_set_placeholder_text(GTK_ENTRY(search_), p.searchHint.c_str());
      if (p.searchController && p.searchController->text() != gtk_entry_get_text(GTK_ENTRY(search_))) {
        gtk_entry_set_text(GTK_ENTRY(search_), p.searchController->text().c_str());
      }
      quiet_ = q;
    }
    setAccessible(search_, p.searchHint, SemanticRole::TextField);
    arrange();
    if (p.searching && !wasSearching_) gtk_widget_grab_focus(search_);
    wasSearching_ = p.searching;
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    children_ = children;
    arrange();
  }

 private:
  void arrange() {
    const auto& p = el->props<AppBarProps>();
    std::vector<GtkWidget*> row;
    if (GtkWidget* l = slotWidget(children_, Slot::Leading)) row.push_back(l);
    GtkWidget* title = p.searching ? search_ : slotWidget(children_, Slot::Title);
    if (!title) title = titleLabel_;
    layout_widget_set_children(titleSlot_, {title});
    row.push_back(titleSlot_);
    for (GtkWidget* a : slotWidgets(children_, Slot::Actions)) row.push_back(a);
    layout_widget_set_children(row_, row);
    std::vector<GtkWidget*> col{bar_};
    if (GtkWidget* b = slotWidget(children_, Slot::Bottom)) col.push_back(b);
    layout_widget_set_children(widget(), col);
  }
  GtkWidget* bar_;
  GtkWidget* row_;
  GtkWidget* titleLabel_;
  GtkWidget* search_;
  GtkWidget* titleSlot_;
  std::vector<RenderChild> children_;
  bool quiet_ = false;
  bool wasSearching_ = false;
};

class ScaffoldHandle final : public Handle {
 public:
  ScaffoldHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    LayoutSpec box;
    box.kind = LayoutKind::Box;
    setWidget(layout_widget_new(box));
    LayoutSpec stack;
    stack.kind = LayoutKind::Stack;
    stack.stackExpand = true;
    stack_ = layout_widget_new(stack);
    LayoutSpec col;
    col.kind = LayoutKind::Column;
    col.crossAxis = CrossAxisAlignment::Stretch;
    column_ = layout_widget_new(col);
    body_ = flexSlot(nullptr);
    LayoutSpec fab;
    fab.positioned = PositionedProps{.right = 16.0, .bottom = 16.0};
    fab_ = layout_widget_new(fab);
    layout_widget_set_children(widget(), {stack_});
    for (GtkWidget* w : {stack_, column_, body_, fab_}) {
      gtk_widget_show(w);
      g_object_ref_sink(w);
      keep(G_OBJECT(w));
    }
  }
  void update() override {
    const auto& p = el->props<ScaffoldProps>();
    LayoutSpec box;
    box.kind = LayoutKind::Box;
    box.color = p.background.value_or(el->theme().color("scaffold", el->theme().color("surface", colors::white)));
    layout_widget_set_spec(widget(), box);
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    std::vector<GtkWidget*> col;
    if (GtkWidget* a = slotWidget(children, Slot::AppBar)) col.push_back(a);
    std::vector<GtkWidget*> body;
    if (GtkWidget* b = slotWidget(children, Slot::Body)) body.push_back(b);
    layout_widget_set_children(body_, body);
    col.push_back(body_);
    if (GtkWidget* bb = slotWidget(children, Slot::BottomBar)) col.push_back(bb);
    layout_widget_set_children(column_, col);
    std::vector<GtkWidget*> top{column_};
    if (GtkWidget* f = slotWidget(children, Slot::FloatingButton)) {
      layout_widget_set_children(fab_, {f});
      top.push_back(fab_);
    }
    layout_widget_set_children(stack_, top);
  }

 private:
  GtkWidget* stack_;
  GtkWidget* column_;
  GtkWidget* body_;
  GtkWidget* fab_;
};

// ---- tabs and navigation ----------------------------------------------------------------

class TabBarHandle final : public Handle {
 public:
  TabBarHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    box_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_show(box_);
    addClass(box_, "qh-tab-bar");
    setAccessibleRole(box_, ATK_ROLE_PAGE_TAB_LIST);
    if (e.props<TabBarProps>().scrollable) {
      GtkWidget* sw = gtk_scrolled_window_new(nullptr, nullptr);
      gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(sw), GTK_POLICY_AUTOMATIC, GTK_POLICY_NEVER);
      gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(sw), TRUE);
      gtk_container_add(GTK_CONTAINER(sw), box_);
      setWidget(sw);
    } else {
      setWidget(box_);
    }
  }
  void update() override { rebuild(); }
  void setChildren(const std::vector<RenderChild>& children) override {
    custom_ = slotWidgets(children, Slot::Children);
    rebuild();
  }
  void stateChanged(StateChange) override { rebuild(); }

 private:
  void rebuild() {
    const auto& p = el->props<TabBarProps>();
    GList* old = gtk_container_get_children(GTK_CONTAINER(box_));
    for (GList* l = old; l; l = l->next) {
      GtkWidget* b = GTK_WIDGET(l->data);
      if (GtkWidget* inner = gtk_bin_get_child(GTK_BIN(b))) {
        if (std::find(custom_.begin(), custom_.end(), inner) != custom_.end()) gtk_container_remove(GTK_CONTAINER(b), inner);
      }
      gtk_widget_destroy(b);
    }
    g_list_free(old);
    auto labels = el->itemLabels();
    for (size_t i = 0; i < p.tabs.size(); ++i) {
      const TabItem& t = p.tabs[i];
      GtkWidget* b = gtk_button_new();
      addClass(b, "qh-tab");
      setClass(b, "qh-selected", el->itemSelected(static_cast<int>(i)));
      if (i < custom_.size() && t.child) {
        gtk_container_add(GTK_CONTAINER(b), custom_[i]);
      } else {
        GtkWidget* content = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
        if (!t.icon.empty()) gtk_container_add(GTK_CONTAINER(content), iconLabel(t.icon, 20));
        if (!t.label.empty()) gtk_container_add(GTK_CONTAINER(content), text_label_new_shown(t.label));
        gtk_widget_set_halign(content, GTK_ALIGN_CENTER);
        gtk_container_add(GTK_CONTAINER(b), content);
      }
      g_object_set_data(G_OBJECT(b), "qh-index", GINT_TO_POINTER(static_cast<int>(i)));
      connect(b, "clicked", QH_CB(+[](GtkButton* b, Handle* h) {
                h->el->selectIndex(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(b), "qh-index")));
              }));
      std::string name = i < labels.size() ? labels[i] : t.label;
      setAccessible(b, name, SemanticRole::Tab);
      if (AtkObject* a = gtk_widget_get_accessible(b)) {
        (void)a;
      }
      gtk_box_pack_start(GTK_BOX(box_), b, !p.scrollable, !p.scrollable, 0);
      gtk_widget_show_all(b);
    }
  }
  GtkWidget* box_;
  std::vector<GtkWidget*> custom_;
};

class NavigationHandle final : public Handle {
 public:
  NavigationHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    rail_ = e.primitiveKind() == PrimitiveKind::NavigationRail;
    LayoutSpec box;
    box.kind = LayoutKind::Box;
    setWidget(layout_widget_new(box));
    addClass(widget(), rail_ ? "qh-navigation-rail" : "qh-navigation-bar");
    LayoutSpec s;
    s.kind = rail_ ? LayoutKind::Column : LayoutKind::Row;
    s.spacing = rail_ ? 12 : 0;
    s.mainAxis = rail_ ? MainAxisAlignment::Start : MainAxisAlignment::SpaceAround;
    s.crossAxis = CrossAxisAlignment::Center;
    items_ = layout_widget_new(s);
    gtk_widget_show(items_);
    layout_widget_set_children(widget(), {items_});
    g_object_ref_sink(items_);
    keep(G_OBJECT(items_));
  }
  void update() override {
    const auto& p = el->props<NavigationProps>();
    LayoutSpec box;
    box.kind = LayoutKind::Box;
    box.color = p.background.value_or(el->theme().color(rail_ ? "navigationRail.background" : "navigationBar.background", el->theme().color("surface", colors::white)));
    box.padding = rail_ ? EdgeInsets::symmetric(12, 8) : EdgeInsets::symmetric(8, 12);
    if (rail_) box.width = p.extended ? 256.0 : 80.0;
    if (!rail_) box.minHeight = el->theme().metric("navigationBar.height", 80);
    layout_widget_set_spec(widget(), box);
    rebuild();
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    leading_ = slotWidget(children, Slot::Leading);
    trailing_ = slotWidget(children, Slot::Trailing);
    rebuild();
  }

 private:
  void rebuild() {
    const auto& p = el->props<NavigationProps>();
    for (GtkWidget* w : made_) gtk_widget_destroy(w);
    made_.clear();
    std::vector<GtkWidget*> kids;
    if (leading_) kids.push_back(leading_);
    for (size_t i = 0; i < p.destinations.size(); ++i) {
      const NavDestination& d = p.destinations[i];
      bool selected = static_cast<int>(i) == p.selected;
      GtkWidget* b = gtk_button_new();
      addClass(b, "qh-nav-item");
      setClass(b, "qh-selected", selected);
      GtkWidget* content = gtk_box_new(rail_ && p.extended ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL, 4);
      LayoutSpec st;
      st.kind = LayoutKind::Stack;
      GtkWidget* iconStack = layout_widget_new(st);
      const double iconSize = el->theme().metric(
          std::string(rail_ ? "navigationRail" : "navigationBar") + (selected ? ".selectedIcon.size" : ".unselectedIcon.size"), 24);
      std::vector<GtkWidget*> iconKids{iconLabel(selected && !d.selectedIcon.empty() ? d.selectedIcon : d.icon, iconSize)};
      if (d.showBadge || !d.badge.empty()) {
        GtkWidget* badge = text_label_new_shown(d.badge);
        addClass(badge, "qh-badge");
        LayoutSpec pos;
        pos.positioned = PositionedProps{.top = 0.0, .right = 0.0};
        GtkWidget* corner = layout_widget_new(pos);
        layout_widget_set_children(corner, {badge});
        iconKids.push_back(corner);
      }
      layout_widget_set_children(iconStack, iconKids);
      gtk_container_add(GTK_CONTAINER(content), iconStack);
      bool showLabel = p.labels == NavLabels::All || (p.labels == NavLabels::Selected && selected);
      if (showLabel && !d.label.empty()) gtk_container_add(GTK_CONTAINER(content), text_label_new_shown(d.label));
      gtk_container_add(GTK_CONTAINER(b), content);
      gtk_widget_set_tooltip_text(b, d.tooltip.empty() ? nullptr : d.tooltip.c_str());
      g_object_set_data(G_OBJECT(b), "qh-index", GINT_TO_POINTER(static_cast<int>(i)));
      connect(b, "clicked", QH_CB(+[](GtkButton* b, Handle* h) {
                h->el->selectIndex(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(b), "qh-index")));
              }));
      // An item's tooltip, when it has one, is what it says to assistive
      // technology too (the rail without labels is icons only).
      setAccessible(b, d.tooltip.empty() ? d.label : d.tooltip, SemanticRole::Tab);
      gtk_widget_show_all(b);
      made_.push_back(b);
      kids.push_back(b);
    }
    if (trailing_) kids.push_back(trailing_);
    layout_widget_set_children(items_, kids);
  }
  bool rail_;
  GtkWidget* items_;
  GtkWidget* leading_ = nullptr;
  GtkWidget* trailing_ = nullptr;
  std::vector<GtkWidget*> made_;
};

// ---- dialogs and sheets ------------------------------------------------------------------

class DialogHandle final : public Handle {
 public:
  DialogHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    setWidget(layout_widget_new());
    card_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 16);
    addClass(card_, "qh-dialog");
    actions_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_widget_set_halign(actions_, GTK_ALIGN_END);
    for (GtkWidget* w : {card_, actions_}) {
      gtk_widget_show(w);
      g_object_ref_sink(w);
      keep(G_OBJECT(w));
    }
    layout_widget_set_children(widget(), {card_});
    setAccessibleRole(card_, ATK_ROLE_DIALOG);
  }
  void update() override {
    const auto& p = el->props<DialogProps>();
    LayoutSpec s;
    s.kind = LayoutKind::Box;
    s.minWidth = 280;
    s.maxWidth = p.maxWidth.value_or(560);
    s.margin = p.insetPadding;
    layout_widget_set_spec(widget(), s);
    setAccessible(card_, p.semantics.label, SemanticRole::Dialog);
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    std::vector<GtkWidget*> kids;
    if (GtkWidget* only = slotWidget(children, Slot::Child)) {
      kids.push_back(only);
    } else {
      if (GtkWidget* i = slotWidget(children, Slot::Icon)) kids.push_back(i);
      if (GtkWidget* t = slotWidget(children, Slot::Title)) {
        addClass(t, "qh-dialog-title");
        kids.push_back(t);
        if (el->props<DialogProps>().semantics.label.empty()) {
          if (GTK_IS_BIN(t) && GTK_IS_LABEL(gtk_bin_get_child(GTK_BIN(t)))) {
            setAccessible(card_, gtk_label_get_text(GTK_LABEL(gtk_bin_get_child(GTK_BIN(t)))), SemanticRole::Dialog);
          }
        }
      }
      if (GtkWidget* c = slotWidget(children, Slot::Content)) {
        addClass(c, "qh-dialog-content");
        kids.push_back(c);
      }
      auto actions = slotWidgets(children, Slot::Actions);
      setBoxChildren(actions_, actions);
      if (!actions.empty()) kids.push_back(actions_);
    }
    setBoxChildren(card_, kids);
  }

 private:
  GtkWidget* card_;
  GtkWidget* actions_;
};

// ---- pickers -------------------------------------------------------------------------

class DatePickerHandle final : public Handle {
 public:
  DatePickerHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    calendar_ = gtk_calendar_new();
    setWidget(calendar_);
    connect(calendar_, "day-selected", QH_CB(+[](GtkCalendar* cal, DatePickerHandle* h) { h->picked(cal); }));
    connect(calendar_, "month-changed", QH_CB(+[](GtkCalendar*, DatePickerHandle* h) { h->markRange(); }));
  }
  void update() override {
    const auto& p = el->props<DatePickerProps>();
    quiet_ = true;
    std::optional<CalendarDate> show = p.range ? (p.selectedRange ? std::optional(p.selectedRange->start) : std::nullopt)
                                               : p.selected;
    if (show) {
      gtk_calendar_select_month(GTK_CALENDAR(calendar_), static_cast<guint>(show->month - 1), static_cast<guint>(show->year));
      gtk_calendar_select_day(GTK_CALENDAR(calendar_), static_cast<guint>(show->day));
    }
    quiet_ = false;
    markRange();
  }

 private:
  void markRange() {
    const auto& p = el->props<DatePickerProps>();
    gtk_calendar_clear_marks(GTK_CALENDAR(calendar_));
    if (!p.range || !p.selectedRange) return;
    guint y, m, d;
    gtk_calendar_get_date(GTK_CALENDAR(calendar_), &y, &m, &d);
    for (guint day = 1; day <= 31; ++day) {
      CalendarDate cd{static_cast<int>(y), static_cast<int>(m) + 1, static_cast<int>(day)};
      if (cd >= p.selectedRange->start && cd <= p.selectedRange->end) gtk_calendar_mark_day(GTK_CALENDAR(calendar_), day);
    }
  }
  void picked(GtkCalendar* cal) {
    if (quiet_) return;
    const auto& p = el->props<DatePickerProps>();
    guint y, m, d;
    gtk_calendar_get_date(cal, &y, &m, &d);
    CalendarDate date{static_cast<int>(y), static_cast<int>(m) + 1, static_cast<int>(d)};
    if (date < p.first || date > p.last) {
      ctx->resyncLater(this);  // outside the allowed days: back to the selection
      return;
    }
    if (!p.range) {
      el->datePicked(date);
    } else if (!pendingStart_) {
      pendingStart_ = date;
    } else {
      DateRange r{std::min(*pendingStart_, date), std::max(*pendingStart_, date)};
      pendingStart_.reset();
      el->rangePicked(r);
    }
    ctx->resyncLater(this);
  }
  GtkWidget* calendar_;
  bool quiet_ = false;
  std::optional<CalendarDate> pendingStart_;
};

class TimePickerHandle final : public Handle {
 public:
  TimePickerHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    addClass(box, "qh-time-picker");
    hour_ = gtk_spin_button_new_with_range(0, 23, 1);
    minute_ = gtk_spin_button_new_with_range(0, 59, 1);
    gtk_spin_button_set_wrap(GTK_SPIN_BUTTON(hour_), TRUE);
    gtk_spin_button_set_wrap(GTK_SPIN_BUTTON(minute_), TRUE);
    gtk_container_add(GTK_CONTAINER(box), hour_);
    gtk_container_add(GTK_CONTAINER(box), text_label_new_shown(":"));
    gtk_container_add(GTK_CONTAINER(box), minute_);
    gtk_widget_show_all(box);
    setWidget(box);
    setAccessible(hour_, "Hour", SemanticRole::Slider);
    setAccessible(minute_, "Minute", SemanticRole::Slider);
    for (GtkWidget* s : {hour_, minute_}) {
      connect(s, "value-changed", QH_CB(+[](GtkSpinButton*, TimePickerHandle* h) {
                if (h->quiet_) return;
                h->el->timePicked(TimeOfDay{gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(h->hour_)),
                                            gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(h->minute_))});
                h->ctx->resyncLater(h);
              }));
    }
  }
  void update() override {
    const auto& p = el->props<TimePickerProps>();
    quiet_ = true;
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(hour_), p.selected.hour);
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(minute_), p.selected.minute);
    quiet_ = false;
  }

 private:
  GtkWidget* hour_;
  GtkWidget* minute_;
  bool quiet_ = false;
};

}  // namespace

std::unique_ptr<Handle> makeChromeHandle(PrimitiveElement& e, RendererContext& c) {
  switch (e.primitiveKind()) {
    case PrimitiveKind::Divider: return std::make_unique<DividerHandle>(e, c);
    case PrimitiveKind::Badge: return std::make_unique<BadgeHandle>(e, c);
    case PrimitiveKind::ListTile: return std::make_unique<ListTileHandle>(e, c);
    case PrimitiveKind::AppBar: return std::make_unique<AppBarHandle>(e, c);
    case PrimitiveKind::Scaffold: return std::make_unique<ScaffoldHandle>(e, c);
    case PrimitiveKind::TabBar: return std::make_unique<TabBarHandle>(e, c);
    case PrimitiveKind::NavigationRail:
    case PrimitiveKind::NavigationBar: return std::make_unique<NavigationHandle>(e, c);
    case PrimitiveKind::Dialog: return std::make_unique<DialogHandle>(e, c);
    case PrimitiveKind::DraggableSheet: return makeSheetHandle(e, c);
    case PrimitiveKind::DatePicker: return std::make_unique<DatePickerHandle>(e, c);
    case PrimitiveKind::TimePicker: return std::make_unique<TimePickerHandle>(e, c);
    default: return nullptr;
  }
}

}  // namespace engine::gtk
