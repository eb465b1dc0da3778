// Overlays inside the window: the root (a GtkOverlay holding the app, the
// modal routes in order and the floating message), dialogs and sheets over a
// barrier, menus at their anchor, and floating messages at the bottom.

#include "engine/gtk/handle.h"
#include "engine/gtk/pointer_layer.h"
#include "engine/gtk/sheet_handle.h"
#include "engine/gtk/text_label.h"
#include "engine/ui/overlay.h"

namespace engine::gtk {
namespace {

class RootHandle final : public Handle {
 public:
  RootHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* overlay = gtk_overlay_new();
    addClass(overlay, "qh-root");
    setWidget(overlay);
    pointer_ = pointer_layer_new(overlay);
    gtk_widget_show(pointer_);
    keep(G_OBJECT(g_object_ref_sink(pointer_)));
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    GtkOverlay* overlay = GTK_OVERLAY(widget());
    setBinChild(widget(), slotWidget(children, Slot::Child));
    std::vector<GtkWidget*> layers = slotWidgets(children, Slot::Overlay);
    if (GtkWidget* m = slotWidget(children, Slot::Message)) layers.push_back(m);
    layers.push_back(pointer_);  // drag feedback goes over everything
    GtkWidget* main = gtk_bin_get_child(GTK_BIN(widget()));
    GList* current = gtk_container_get_children(GTK_CONTAINER(widget()));
    for (GList* l = current; l; l = l->next) {
      auto* w = GTK_WIDGET(l->data);
      if (w != main && std::find(layers.begin(), layers.end(), w) == layers.end()) {
        gtk_container_remove(GTK_CONTAINER(widget()), w);
      }
    }
    g_list_free(current);
    for (size_t i = 0; i < layers.size(); ++i) {
      GtkWidget* w = layers[i];
      if (gtk_widget_get_parent(w) != widget()) {
        if (GtkWidget* p = gtk_widget_get_parent(w)) gtk_container_remove(GTK_CONTAINER(p), w);
        gtk_overlay_add_overlay(overlay, w);
      }
      gtk_overlay_reorder_overlay(overlay, w, static_cast<int>(i));
    }
    gtk_overlay_set_overlay_pass_through(overlay, pointer_, TRUE);
  }

 private:
  GtkWidget* pointer_;
};

GtkWidget* lastSensitiveButton(GtkWidget* w) {
  GtkWidget* found = nullptr;
  if (GTK_IS_BUTTON(w) && gtk_widget_is_sensitive(w) && gtk_widget_get_mapped(w)) found = w;
  if (GTK_IS_CONTAINER(w)) {
    GList* kids = gtk_container_get_children(GTK_CONTAINER(w));
    for (GList* l = kids; l; l = l->next) {
      if (GtkWidget* f = lastSensitiveButton(GTK_WIDGET(l->data))) found = f;
    }
    g_list_free(kids);
  }
  return found;
}

class ModalRouteHandle final : public Handle {
 public:
  ModalRouteHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* box = gtk_event_box_new();
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), FALSE);
    gtk_widget_add_events(box, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_KEY_PRESS_MASK);
    LayoutSpec s;
    s.kind = LayoutKind::Stack;
    s.stackExpand = true;
    s.onAllocate = [this](int, int) { placeMenu(); };
    stack_ = layout_widget_new(s);
    barrier_ = layout_widget_new();
    placer_ = layout_widget_new();
    gtk_container_add(GTK_CONTAINER(box), stack_);
    for (GtkWidget* w : {stack_, barrier_, placer_}) gtk_widget_show(w);
    layout_widget_set_children(stack_, {barrier_, placer_});
    setWidget(box);
    connect(box, "button-release-event", QH_CB(+[](GtkWidget*, GdkEventButton* ev, ModalRouteHandle* h) -> gboolean {
              return h->clicked(ev);
            }));
    connect(box, "key-press-event", QH_CB(+[](GtkWidget*, GdkEventKey* ev, ModalRouteHandle* h) -> gboolean {
              return h->key(ev);
            }));
    // The route itself holds the keyboard when nothing inside can, so Tab
    // and Escape still reach it rather than the page below.
    gtk_widget_set_can_focus(box, TRUE);
    // Focus goes back where it was when the route closes.
    if (PrimitiveElement* root = e.primitiveParent()) {
      GtkWidget* top = widgetOf(root) ? gtk_widget_get_toplevel(widgetOf(root)) : nullptr;
      if (top && GTK_IS_WINDOW(top)) previous_ = gtk_window_get_focus(GTK_WINDOW(top));
      if (previous_) g_object_add_weak_pointer(G_OBJECT(previous_), reinterpret_cast<gpointer*>(&previous_));
    }
  }
  ~ModalRouteHandle() override {
    if (focusIdle_) g_source_remove(focusIdle_);
    if (!previous_) return;
    g_object_remove_weak_pointer(G_OBJECT(previous_), reinterpret_cast<gpointer*>(&previous_));
    // The route has left the window by now; focus goes back unless something
    // else took it meanwhile.
    GtkWidget* top = gtk_widget_get_toplevel(previous_);
    if (!GTK_IS_WINDOW(top)) return;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top));
    bool ours = !focus || focus == widget() || gtk_widget_is_ancestor(focus, widget());
    if (ours && gtk_widget_is_drawable(previous_) && gtk_widget_is_sensitive(previous_)) gtk_widget_grab_focus(previous_);
  }

  void update() override {
    const auto& p = el->props<ModalRouteProps>();
    LayoutSpec b;
    b.kind = LayoutKind::Box;
    Color dim = p.kind == ModalKind::Menu ? colors::transparent : Color(0x8A000000);
    b.color = p.barrierColor.value_or(dim);
    layout_widget_set_spec(barrier_, b);
    LayoutSpec place;
    place.kind = LayoutKind::Box;
    switch (p.kind) {
      case ModalKind::Dialog:
      case ModalKind::Picker: place.alignment = Alignment::center(); break;
      case ModalKind::BottomSheet: place.alignment = Alignment::bottomCenter(); break;
      case ModalKind::Menu: place.kind = LayoutKind::Stack; break;
    }
    layout_widget_set_spec(placer_, place);
    if (!p.semanticLabel.empty()) setAccessible(widget(), p.semanticLabel, SemanticRole::Dialog);
  }

  void setChildren(const std::vector<RenderChild>& children) override {
    const auto& p = el->props<ModalRouteProps>();
    content_ = slotWidget(children, Slot::Child);
    if (!content_) {
      layout_widget_set_children(placer_, {});
      return;
    }
    if (p.kind == ModalKind::BottomSheet) {
      if (!sheet_) {
        sheet_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
        addClass(sheet_, "qh-sheet");
        handleBar_ = gtk_drawing_area_new();
        addClass(handleBar_, "qh-drag-handle");
        gtk_widget_set_halign(handleBar_, GTK_ALIGN_CENTER);
        gtk_widget_set_size_request(handleBar_, 32, 4);
        // The grip is the band around the bar, not just its four pixels.
        grip_ = gtk_event_box_new();
        gtk_event_box_set_visible_window(GTK_EVENT_BOX(grip_), FALSE);
        gtk_widget_add_events(grip_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);
        gtk_widget_set_margin_top(handleBar_, 6);
        gtk_widget_set_margin_bottom(handleBar_, 6);
        gtk_container_add(GTK_CONTAINER(grip_), handleBar_);
        gtk_widget_show_all(grip_);
        keep(G_OBJECT(g_object_ref_sink(grip_)));
        LayoutSpec limit;
        limit.kind = LayoutKind::Box;
        limit.width = 640;  // as wide as the window allows, up to this
        limit.maxWidth = 640;
        sheetLimit_ = layout_widget_new(limit);
        layout_widget_set_children(sheetLimit_, {sheet_});
        gtk_widget_show_all(sheetLimit_);
        g_object_ref_sink(sheetLimit_);
        keep(G_OBJECT(sheetLimit_));
      }
      std::vector<GtkWidget*> parts;
      if (p.showDragHandle) parts.push_back(grip_);
      parts.push_back(content_);
      setBoxChildren(sheet_, parts, true);
      // A draggable sheet is dragged by the grip too.
      for (const auto& c : el->children()) {
        PrimitiveElement* r = c.slot == Slot::Child ? c.element->renderElement() : nullptr;
        if (r && r->primitiveKind() == PrimitiveKind::DraggableSheet) {
          if (Handle* sh = handleOf(r)) addSheetGrip(*sh, grip_);
        }
      }
      layout_widget_set_children(placer_, {sheetLimit_});
    } else if (p.kind == ModalKind::Menu) {
      if (!menuSlot_) {
        LayoutSpec pos;
        pos.positioned = PositionedProps{.left = 0.0, .top = 0.0};
        menuSlot_ = layout_widget_new(pos);
        gtk_widget_show(menuSlot_);
        g_object_ref_sink(menuSlot_);
        keep(G_OBJECT(menuSlot_));
      }
      layout_widget_set_children(menuSlot_, {content_});
      layout_widget_set_children(placer_, {menuSlot_});
    } else {
      layout_widget_set_children(placer_, {content_});
    }
    if (!focused_ && !focusIdle_) {
      // Keyboard focus moves into the route once it is on screen.
      focusIdle_ = g_idle_add_full(GDK_PRIORITY_REDRAW + 5, +[](gpointer data) -> gboolean {
                                     auto* h = static_cast<ModalRouteHandle*>(data);
                                     h->focusIdle_ = 0;
                                     h->focused_ = true;
                                     if (!h->holdsFocus()) h->cycleFocus(GTK_DIR_TAB_FORWARD);
                                     return G_SOURCE_REMOVE;
                                   }, this, nullptr);
    }
  }

  void focus() override { cycleFocus(GTK_DIR_TAB_FORWARD); }

 private:
  void placeMenu() {
    const auto& p = el->props<ModalRouteProps>();
    if (p.kind != ModalKind::Menu || !menuSlot_ || !p.anchor) return;
    GtkWidget* anchor = widgetOf(p.anchor);
    if (!anchor || !gtk_widget_get_realized(anchor) || !gtk_widget_get_realized(widget())) return;
    int x = 0, y = 0;
    int h = gtk_widget_get_allocated_height(anchor);
    if (!gtk_widget_translate_coordinates(anchor, widget(), 0, h, &x, &y)) return;
    int W = gtk_widget_get_allocated_width(widget()), H = gtk_widget_get_allocated_height(widget());
    int mw = 0, mh = 0, dummy = 0;
    if (content_) {
      gtk_widget_get_preferred_width(content_, &dummy, &mw);
      gtk_widget_get_preferred_height_for_width(content_, mw, &dummy, &mh);
    }
    x = std::clamp(x, 8, std::max(8, W - mw - 8));
    if (y + mh > H - 8) y = std::max(8, y - h - mh);
    LayoutSpec pos = layout_widget_spec(menuSlot_);
    if (pos.positioned && pos.positioned->left == double(x) && pos.positioned->top == double(y)) return;
    pos.positioned = PositionedProps{.left = double(x), .top = double(y)};
    layout_widget_set_spec(menuSlot_, pos);
  }

  gboolean clicked(GdkEventButton* ev) {
    if (ev->button != 1) return FALSE;
    // A release inside the content (from any of its windows) is not a tap on
    // the barrier; the event's coordinates are those of its own window.
    // The surface is the dialog, or the whole sheet with its grip.
    GtkWidget* surface = el->props<ModalRouteProps>().kind == ModalKind::BottomSheet && sheet_ ? sheet_ : content_;
    GtkWidget* target = gtk_get_event_widget(reinterpret_cast<GdkEvent*>(ev));
    if (surface && target && (target == surface || gtk_widget_is_ancestor(target, surface))) return TRUE;
    if (surface && gtk_widget_get_mapped(surface) && target == widget()) {
      int x = 0, y = 0;
      gtk_widget_translate_coordinates(widget(), surface, static_cast<int>(ev->x), static_cast<int>(ev->y), &x, &y);
      GtkAllocation a;
      gtk_widget_get_allocation(surface, &a);
      if (x >= 0 && y >= 0 && x < a.width && y < a.height) return TRUE;  // inside the dialog: not the barrier
    }
    el->barrierTapped();
    return TRUE;
  }

  GtkWidget* focusWidget() const {
    GtkWidget* top = gtk_widget_get_toplevel(widget());
    return GTK_IS_WINDOW(top) ? gtk_window_get_focus(GTK_WINDOW(top)) : nullptr;
  }
  // Whether the keyboard focus is inside the route's content.
  bool holdsFocus() const {
    GtkWidget* f = focusWidget();
    return f && gtk_widget_is_ancestor(f, placer_);
  }

  // Tab order inside the route only: past the last stop it starts again at
  // the first (and backwards from the first to the last).
  void cycleFocus(GtkDirectionType dir) {
    GtkWidget* f = focusWidget();
    if (holdsFocus()) {
      if (gtk_widget_child_focus(placer_, dir)) return;
      for (GtkWidget* w = gtk_widget_get_parent(f); w; w = gtk_widget_get_parent(w)) {
        gtk_container_set_focus_child(GTK_CONTAINER(w), nullptr);
        if (w == placer_) break;
      }
    }
    if (gtk_widget_child_focus(placer_, dir)) return;
    if (!holdsFocus()) gtk_widget_grab_focus(widget());  // nothing focusable inside
  }

  gboolean key(GdkEventKey* ev) {
    if (ev->keyval == GDK_KEY_Tab || ev->keyval == GDK_KEY_ISO_Left_Tab || ev->keyval == GDK_KEY_KP_Tab) {
      bool back = ev->keyval == GDK_KEY_ISO_Left_Tab || (ev->state & GDK_SHIFT_MASK);
      cycleFocus(back ? GTK_DIR_TAB_BACKWARD : GTK_DIR_TAB_FORWARD);
      return TRUE;
    }
    if (ev->keyval == GDK_KEY_Escape) {
      el->barrierTapped();
      return TRUE;
    }
    if (ev->keyval == GDK_KEY_Return || ev->keyval == GDK_KEY_KP_Enter) {
      // Enter with nothing that takes it presses the dialog's last action.
      if (GtkWidget* b = content_ ? lastSensitiveButton(content_) : nullptr) {
        gtk_button_clicked(GTK_BUTTON(b));
        return TRUE;
      }
    }
    return FALSE;
  }

  GtkWidget* stack_;
  GtkWidget* barrier_;
  GtkWidget* placer_;
  GtkWidget* content_ = nullptr;
  GtkWidget* sheet_ = nullptr;
  GtkWidget* sheetLimit_ = nullptr;
  GtkWidget* handleBar_ = nullptr;
  GtkWidget* grip_ = nullptr;
  GtkWidget* menuSlot_ = nullptr;
  guint focusIdle_ = 0;
  bool focused_ = false;
  GtkWidget* previous_ = nullptr;  // weak
};

class FloatingMessageHandle final : public Handle {
 public:
  FloatingMessageHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    LayoutSpec s;
    s.kind = LayoutKind::Box;
    s.maxWidth = 640;
    s.margin = EdgeInsets::all(16);
    setWidget(layout_widget_new(s));
    gtk_widget_set_halign(widget(), GTK_ALIGN_CENTER);
    gtk_widget_set_valign(widget(), GTK_ALIGN_END);
    card_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    addClass(card_, "qh-message");
    text_ = text_label_new_shown("");
    gtk_label_set_xalign(GTK_LABEL(text_), 0);
    gtk_label_set_line_wrap(GTK_LABEL(text_), TRUE);
    action_ = gtk_button_new_with_label("");
    addClass(action_, "qh-button");
    addClass(action_, "qh-text");
    close_ = gtk_button_new();
    addClass(close_, "qh-button");
    addClass(close_, "qh-icon");
    gtk_container_add(GTK_CONTAINER(close_), iconLabel("close", 20));
    gtk_widget_set_tooltip_text(close_, "Close");
    setAccessible(close_, "Close", SemanticRole::Button);
    for (GtkWidget* w : {card_, text_, action_, close_}) {
      gtk_widget_show_all(w);
      g_object_ref_sink(w);
      keep(G_OBJECT(w));
    }
    layout_widget_set_children(widget(), {card_});
    setAccessibleRole(card_, ATK_ROLE_NOTIFICATION);
    connect(action_, "clicked", QH_CB(+[](GtkButton*, Handle* h) {
              if (auto fn = h->el->props<FloatingMessageProps>().onAction) fn();
            }));
    connect(close_, "clicked", QH_CB(+[](GtkButton*, Handle* h) {
              if (auto fn = h->el->props<FloatingMessageProps>().onClose) fn();
            }));
  }
  void update() override {
    const auto& p = el->props<FloatingMessageProps>();
    gtk_label_set_text(GTK_LABEL(text_), p.message.text.c_str());
    if (p.message.action) gtk_button_set_label(GTK_BUTTON(action_), p.message.action->label.c_str());
    setAccessible(card_, p.message.text, SemanticRole::Alert);
    arrange();
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    content_ = slotWidget(children, Slot::Child);
    if (!content_) content_ = slotWidget(children, Slot::Content);
    arrange();
  }

 private:
  void arrange() {
    const auto& p = el->props<FloatingMessageProps>();
    std::vector<GtkWidget*> kids{content_ ? content_ : text_};
    if (p.message.action) kids.push_back(action_);
    if (p.message.showClose) kids.push_back(close_);
    setBoxChildren(card_, kids);
    gtk_box_set_child_packing(GTK_BOX(card_), kids[0], TRUE, TRUE, 0, GTK_PACK_START);
  }
  GtkWidget* card_;
  GtkWidget* text_;
  GtkWidget* action_;
  GtkWidget* close_;
  GtkWidget* content_ = nullptr;
};

class MenuListHandle final : public Handle {
 public:
  MenuListHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    addClass(box_, "qh-menu");
    // A drop-down's menu has a look of its own in the theme.
    if (PrimitiveElement* route = e.ancestorPrimitive(PrimitiveKind::ModalRoute)) {
      const auto& r = route->props<ModalRouteProps>();
      if (r.anchor && !r.openerAlive.expired() && r.anchor->primitiveKind() == PrimitiveKind::Dropdown)
        addClass(box_, "qh-dropdown-menu");
    }
    gtk_widget_set_size_request(box_, 112, -1);
    setAccessibleRole(box_, ATK_ROLE_MENU);
    setWidget(box_);
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    setBoxChildren(box_, slotWidgets(children, Slot::Children));
  }

 private:
  GtkWidget* box_;
};

class MenuItemHandle final : public Handle {
 public:
  MenuItemHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    if (e.props<MenuItemProps>().entry.divider) {
      GtkWidget* sep = gtk_separator_new(GTK_ORIENTATION_HORIZONTAL);
      addClass(sep, "qh-divider");
      setWidget(sep);
      return;
    }
    button_ = gtk_button_new();
    addClass(button_, "qh-menu-item");
    content_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_container_add(GTK_CONTAINER(button_), content_);
    gtk_widget_show(content_);
    setWidget(button_);
    setAccessibleRole(button_, ATK_ROLE_MENU_ITEM);
    connect(button_, "clicked", QH_CB(+[](GtkButton*, Handle* h) { h->el->tap(); }));
  }
  void update() override {
    if (!button_) return;
    const MenuEntry& m = el->props<MenuItemProps>().entry;
    GList* old = gtk_container_get_children(GTK_CONTAINER(content_));
    for (GList* l = old; l; l = l->next) gtk_widget_destroy(GTK_WIDGET(l->data));
    g_list_free(old);
    if (!m.icon.empty()) gtk_container_add(GTK_CONTAINER(content_), iconLabel(m.icon, 20));
    GtkWidget* l = text_label_new_shown(m.label);
    gtk_label_set_xalign(GTK_LABEL(l), 0);
    gtk_box_pack_start(GTK_BOX(content_), l, TRUE, TRUE, 0);
    gtk_widget_show_all(content_);
    setClass(button_, "qh-destructive", m.destructive);
    gtk_widget_set_sensitive(button_, m.enabled);
    setAccessible(button_, m.label, SemanticRole::MenuItem);
  }
  void focus() override {
    if (button_) gtk_widget_grab_focus(button_);
  }

 private:
  GtkWidget* button_ = nullptr;
  GtkWidget* content_ = nullptr;
};

}  // namespace

std::unique_ptr<Handle> makeOverlayHandle(PrimitiveElement& e, RendererContext& c) {
  switch (e.primitiveKind()) {
    case PrimitiveKind::Root: return std::make_unique<RootHandle>(e, c);
    case PrimitiveKind::ModalRoute: return std::make_unique<ModalRouteHandle>(e, c);
    case PrimitiveKind::FloatingMessage: return std::make_unique<FloatingMessageHandle>(e, c);
    case PrimitiveKind::MenuList: return std::make_unique<MenuListHandle>(e, c);
    case PrimitiveKind::MenuItem: return std::make_unique<MenuItemHandle>(e, c);
    default: return nullptr;
  }
}

}  // namespace engine::gtk
