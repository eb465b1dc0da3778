/*
 * Holds what the handle families share: ownership of an element's widget and signal connections,
 * placing child widgets in containers, and conversions from engine styles, roles and keys to their
 * GTK counterparts and back. A handle keeps a strong reference to its widget, and the
 * child-placing helpers depend on this, since they take a widget out of one container before
 * adding it to another. Signal callbacks receive the handle as their data, so its destructor cuts
 * the connections before it lets go of the widgets.
 */
#include "engine/gtk/handle.h"

#include <algorithm>

#include "engine/gtk/icon_font.h"

namespace engine::gtk {

Handle::~Handle() {
  // The order matters. Coroutines are ended and signals cut first, so that nothing set off by
  // removing the widget below can call into a half-destroyed handle.
  endLife();
  for (auto& [obj, id] : connections_) {
    // A destroyed widget may already have dropped its handlers. The reference held in connections_
    // keeps the instance valid for this check.
    if (g_signal_handler_is_connected(obj.get(), id)) g_signal_handler_disconnect(obj.get(), id);
  }
  connections_.clear();
  kept_.clear();
  if (outer_) {
    // The parent has its own reference and would go on showing the widget after ours is released.
    if (GtkWidget* parent = gtk_widget_get_parent(outer_.get()))
      gtk_container_remove(GTK_CONTAINER(parent), outer_.get());
    outer_.reset();
  }
}

void Handle::setWidget(GtkWidget* w) {
  // A new widget starts with a floating reference. Sinking makes it a real one and adopt takes it
  // over without adding another, so the widget survives removal from any container.
  outer_ = GObjectPtr<GtkWidget>::adopt(GTK_WIDGET(g_object_ref_sink(w)));
  gtk_widget_show(outer_.get());
}

gulong Handle::connect(gpointer instance, const char* signal, GCallback callback, bool after) {
  gulong id = after ? g_signal_connect_after(instance, signal, callback, this)
                    : g_signal_connect(instance, signal, callback, this);
  // Shares a reference to the instance, so the pointer is still good when the destructor
  // disconnects.
  connections_.emplace_back(GObjectPtr<GObject>::share(G_OBJECT(instance)), id);
  return id;
}

void Handle::keep(GObject* object) { kept_.push_back(GObjectPtr<GObject>::adopt(object)); }

GtkWidget* Handle::hold(GtkWidget* widget) {
  kept_.push_back(GObjectPtr<GObject>::adopt(G_OBJECT(g_object_ref_sink(widget))));
  return widget;
}

void Handle::setChildren(const std::vector<RenderChild>& children) {
  // A layout widget takes each child that has a widget, while a bin takes the first child alone
  // and is emptied when that child has none. Other containers are left untouched, so a handle
  // built on one needs its own override.
  if (is_layout_widget(outer_.get())) {
    std::vector<GtkWidget*> ws;
    for (const auto& c : children) {
      if (GtkWidget* w = widgetOf(c.element)) ws.push_back(w);
    }
    layout_widget_set_children(outer_.get(), ws);
  } else if (GTK_IS_BIN(outer_.get())) {
    setBinChild(outer_.get(), children.empty() ? nullptr : widgetOf(children.front().element));
  }
}

void Handle::focus() {
  if (outer_ && gtk_widget_get_can_focus(outer_.get())) {
    gtk_widget_grab_focus(outer_.get());
  } else if (outer_) {
    // The widget cannot take focus itself, so focus moves to the first descendant that can, as
    // pressing Tab would.
    gtk_widget_child_focus(outer_.get(), GTK_DIR_TAB_FORWARD);
  }
}

// The cast relies on GtkRenderer::create, which gives elements no other type of handle. A missing
// handle stays null.
Handle* handleOf(const PrimitiveElement* e) { return e ? static_cast<Handle*>(e->handle()) : nullptr; }

GtkWidget* widgetOf(const PrimitiveElement* e) {
  Handle* h = handleOf(e);
  return h ? h->widget() : nullptr;
}

// Children without a widget are left out, so a position in the result need not match a position in
// children.
std::vector<GtkWidget*> slotWidgets(const std::vector<RenderChild>& children, Slot slot) {
  std::vector<GtkWidget*> out;
  for (const auto& c : children) {
    if (c.slot != slot) continue;
    if (GtkWidget* w = widgetOf(c.element)) out.push_back(w);
  }
  return out;
}

GtkWidget* slotWidget(const std::vector<RenderChild>& children, Slot slot) {
  auto ws = slotWidgets(children, slot);
  return ws.empty() ? nullptr : ws.front();
}

void setBinChild(GtkWidget* bin, GtkWidget* child) {
  GtkWidget* current = gtk_bin_get_child(GTK_BIN(bin));
  // Removing and adding the same child again would unmap it and could lose its keyboard focus.
  if (current == child) return;
  if (current) gtk_container_remove(GTK_CONTAINER(bin), current);
  if (child) {
    // GTK refuses a child that still has a parent. The old container drops its reference here, so
    // the caller must hold one, as Handle does for its widget.
    if (GtkWidget* p = gtk_widget_get_parent(child)) gtk_container_remove(GTK_CONTAINER(p), child);
    gtk_container_add(GTK_CONTAINER(bin), child);
  }
}

// Works in two passes: drop what is no longer wanted, then add and order the rest, so widgets that
// stay are not taken out. With A, B, C in the box and C, A wanted, B is removed, C moves to
// position 0 and A ends at position 1.
void setBoxChildren(GtkWidget* box, const std::vector<GtkWidget*>& children, bool expand_last) {
  // GTK returns a copy of the list, which makes it possible to remove children while walking it.
  // The copy's cells must be freed, but not the widgets.
  GList* current = gtk_container_get_children(GTK_CONTAINER(box));
  for (GList* l = current; l; l = l->next) {
    auto* w = GTK_WIDGET(l->data);
    if (std::find(children.begin(), children.end(), w) == children.end()) gtk_container_remove(GTK_CONTAINER(box), w);
  }
  g_list_free(current);
  for (size_t i = 0; i < children.size(); ++i) {
    GtkWidget* c = children[i];
    GtkWidget* p = gtk_widget_get_parent(c);
    bool expand = expand_last && i + 1 == children.size();
    if (p != box) {
      if (p) gtk_container_remove(GTK_CONTAINER(p), c);
      gtk_box_pack_start(GTK_BOX(box), c, expand, expand, 0);
    }
    gtk_box_reorder_child(GTK_BOX(box), c, static_cast<int>(i));
  }
}

void addClass(GtkWidget* w, const char* cls) { gtk_style_context_add_class(gtk_widget_get_style_context(w), cls); }

void setClass(GtkWidget* w, const char* cls, bool on) {
  GtkStyleContext* sc = gtk_widget_get_style_context(w);
  if (on) {
    gtk_style_context_add_class(sc, cls);
  } else {
    gtk_style_context_remove_class(sc, cls);
  }
}

AtkRole atkRoleFor(SemanticRole role) {
  switch (role) {
    case SemanticRole::Button: return ATK_ROLE_PUSH_BUTTON;
    case SemanticRole::Link: return ATK_ROLE_LINK;
    case SemanticRole::Header: return ATK_ROLE_HEADING;
    case SemanticRole::Image: return ATK_ROLE_IMAGE;
    case SemanticRole::TextField: return ATK_ROLE_ENTRY;
    case SemanticRole::Checkbox: return ATK_ROLE_CHECK_BOX;
    case SemanticRole::Switch: return ATK_ROLE_TOGGLE_BUTTON;
    case SemanticRole::Radio: return ATK_ROLE_RADIO_BUTTON;
    case SemanticRole::Tab: return ATK_ROLE_PAGE_TAB;
    case SemanticRole::Slider: return ATK_ROLE_SLIDER;
    case SemanticRole::ProgressBar: return ATK_ROLE_PROGRESS_BAR;
    case SemanticRole::List: return ATK_ROLE_LIST;
    case SemanticRole::ListItem: return ATK_ROLE_LIST_ITEM;
    case SemanticRole::Dialog: return ATK_ROLE_DIALOG;
    case SemanticRole::Menu: return ATK_ROLE_MENU;
    case SemanticRole::MenuItem: return ATK_ROLE_MENU_ITEM;
    case SemanticRole::Alert: return ATK_ROLE_ALERT;
    case SemanticRole::Group: return ATK_ROLE_PANEL;
    case SemanticRole::None: break;
  }
  // Means that the engine names no role; setAccessible then leaves the widget's own role in place.
  return ATK_ROLE_INVALID;
}

void setAccessible(GtkWidget* w, const std::string& name, SemanticRole role) {
  if (!w) return;
  AtkObject* a = gtk_widget_get_accessible(w);
  if (!a) return;
  // An empty name leaves the present one alone, so passing an empty string does not clear a name
  // set earlier.
  if (!name.empty()) atk_object_set_name(a, name.c_str());
  AtkRole r = atkRoleFor(role);
  if (r != ATK_ROLE_INVALID) atk_object_set_role(a, r);
}

void setAccessibleRole(GtkWidget* w, AtkRole role) {
  if (AtkObject* a = gtk_widget_get_accessible(w)) atk_object_set_role(a, role);
}

// Fields that are not set add no attribute, so the label keeps what the style sheet gives it. The
// caller owns the returned list and must unref it; the list owns the attributes inserted into it.
PangoAttrList* textAttributes(const TextStyle& s) {
  PangoAttrList* list = pango_attr_list_new();
  // Absolute sizes are counted in units of 1/1024 of a pixel, so a font size of 14 becomes 14336.
  if (s.fontSize)
    pango_attr_list_insert(list, pango_attr_size_new_absolute(static_cast<int>(*s.fontSize * PANGO_SCALE)));
  if (s.fontWeight) pango_attr_list_insert(list, pango_attr_weight_new(static_cast<PangoWeight>(*s.fontWeight)));
  if (s.color) {
    Color c = *s.color;
    // Pango channels have 16 bits. Multiplying by 257 maps 0 to 255 exactly onto 0 to 65535: 255
    // gives 65535 and 128 gives 32896.
    pango_attr_list_insert(list, pango_attr_foreground_new(c.red() * 257, c.green() * 257, c.blue() * 257));
    if (c.alpha() < 255) pango_attr_list_insert(list, pango_attr_foreground_alpha_new(c.alpha() * 257));
  }
  if (s.letterSpacing) {
    pango_attr_list_insert(list, pango_attr_letter_spacing_new(static_cast<int>(*s.letterSpacing * PANGO_SCALE)));
  }
  if (s.fontFamily) pango_attr_list_insert(list, pango_attr_family_new(s.fontFamily->c_str()));
  if (s.italic && *s.italic) pango_attr_list_insert(list, pango_attr_style_new(PANGO_STYLE_ITALIC));
  if (s.decoration == TextDecoration::Underline)
    pango_attr_list_insert(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (s.decoration == TextDecoration::LineThrough) pango_attr_list_insert(list, pango_attr_strikethrough_new(TRUE));
  // The height is a multiple of the font size and means nothing without one. A height of 1.5 at
  // size 14 gives 21 pixels, or 21504 Pango units.
  if (s.height && s.fontSize) {
    pango_attr_list_insert(
        list, pango_attr_line_height_new_absolute(static_cast<int>(*s.height * *s.fontSize * PANGO_SCALE)));
  }
  return list;
}

std::string iconText(const std::string& name) {
  std::uint32_t cp = iconCodepoint(name);
  // Zero stands for an unknown name, which yields empty text and so a blank label.
  if (!cp) return {};
  char buf[8] = {};
  int n = g_unichar_to_utf8(cp, buf);
  // g_unichar_to_utf8 does not write a terminator, so the length it returns sets the end of the
  // string.
  return std::string(buf, static_cast<size_t>(n));
}

void setIconLabel(GtkWidget* label, const std::string& name, double size, std::optional<Color> color) {
  gtk_label_set_text(GTK_LABEL(label), iconText(name).c_str());
  TextStyle s;
  s.fontSize = size;
  s.fontFamily = kIconFontFamily;
  s.color = color;
  PangoAttrList* attrs = textAttributes(s);
  // The glyph box is the icon's size whatever the font's line metrics say.
  pango_attr_list_insert(attrs, pango_attr_line_height_new_absolute(static_cast<int>(size * PANGO_SCALE)));
  gtk_label_set_attributes(GTK_LABEL(label), attrs);
  // The label has taken its own reference, so this one is released.
  pango_attr_list_unref(attrs);
  gtk_widget_set_size_request(label, static_cast<int>(size), static_cast<int>(size));
  // Lets the style sheet colour icons apart from text (list tiles, app bars).
  addClass(label, "qh-glyph");
  setAccessibleRole(label, ATK_ROLE_ICON);
}

// The label is returned with its floating reference, which the container it is added to, or
// Handle::hold, takes over.
GtkWidget* iconLabel(const std::string& name, double size, std::optional<Color> color) {
  GtkWidget* l = gtk_label_new(nullptr);
  setIconLabel(l, name, size, color);
  gtk_widget_show(l);
  return l;
}

KeyEvent keyEventFrom(const GdkEventKey* event) {
  KeyEvent k;
  k.ctrl = event->state & GDK_CONTROL_MASK;
  k.shift = event->state & GDK_SHIFT_MASK;
  k.alt = event->state & GDK_MOD1_MASK;
  switch (event->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter: k.key = "Enter"; break;
    case GDK_KEY_Escape: k.key = "Escape"; break;
    case GDK_KEY_Tab:
    // Shift+Tab usually arrives as this separate key. It is reported as Tab, with the shift flag
    // telling the two apart.
    case GDK_KEY_ISO_Left_Tab: k.key = "Tab"; break;
    case GDK_KEY_Up: k.key = "ArrowUp"; break;
    case GDK_KEY_Down: k.key = "ArrowDown"; break;
    case GDK_KEY_Left: k.key = "ArrowLeft"; break;
    case GDK_KEY_Right: k.key = "ArrowRight"; break;
    case GDK_KEY_BackSpace: k.key = "Backspace"; break;
    case GDK_KEY_Delete: k.key = "Delete"; break;
    case GDK_KEY_space: k.key = " "; break;
    case GDK_KEY_Home: k.key = "Home"; break;
    case GDK_KEY_End: k.key = "End"; break;
    case GDK_KEY_Page_Up: k.key = "PageUp"; break;
    case GDK_KEY_Page_Down: k.key = "PageDown"; break;
    // Function keys come first and are numbered from their distance to F1, so F5 is 4 + 1. Other
    // keys become their lower-case character: Shift+A gives "a" with shift set. Keys without a
    // character fall back to their GDK name, and the key stays empty if there is none.
    default: {
      if (event->keyval >= GDK_KEY_F1 && event->keyval <= GDK_KEY_F12) {
        k.key = "F" + std::to_string(event->keyval - GDK_KEY_F1 + 1);
      } else if (guint32 uc = gdk_keyval_to_unicode(gdk_keyval_to_lower(event->keyval))) {
        char buf[8] = {};
        int n = g_unichar_to_utf8(uc, buf);
        k.key.assign(buf, static_cast<size_t>(n));
      } else if (const char* name = gdk_keyval_name(event->keyval)) {
        k.key = name;
      }
    }
  }
  return k;
}

void cairoColor(cairo_t* cr, Color c) {
  // Cairo expects channels from 0 to 1, so 51 becomes 0.2. This just sets the source; the caller
  // still has to fill, stroke or paint.
  cairo_set_source_rgba(cr, c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0, c.opacity());
}

}  // namespace engine::gtk
