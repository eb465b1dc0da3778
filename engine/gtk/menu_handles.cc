// Menus: the list of a menu and its items.

#include "engine/gtk/overlay_handles.h"

#include "engine/gtk/handle.h"
#include "engine/gtk/pointer_layer.h"
#include "engine/gtk/sheet_handle.h"
#include "engine/gtk/text_label.h"
#include "engine/ui/overlay.h"

namespace engine::gtk {
namespace {

// Provides the two parts of a menu: a vertical box that holds the entries, and the entries
// themselves, each either a divider or a button. The list styles itself once from the modal route
// it sits in and then only takes children. An item rebuilds its content from its entry on each
// update and reports clicks to the element as taps.
class MenuListHandle final : public Handle {
 public:
  MenuListHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    addClass(box_, "qh-menu");
    // A drop-down's menu has a look of its own in the theme.
    if (PrimitiveElement* route = e.ancestorPrimitive(PrimitiveKind::ModalRoute)) {
      const auto& r = route->props<ModalRouteProps>();
      // The order of the tests matters: openerAlive is asked before the anchor is dereferenced,
      // since the pointer alone does not tell whether its element still exists.
      if (r.anchor && r.openerAlive.alive() && r.anchor->primitiveKind() == PrimitiveKind::Dropdown)
        addClass(box_, "qh-dropdown-menu");
    }
    // At least 112 wide; -1 leaves the height to the content.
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
    // Divider or button is settled here once. For a divider button_ stays null, which is how
    // update and focus know to do nothing.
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
    // The list is GTK's copy of the children, so destroying them does not disturb the walk;
    // g_list_free then frees just the list nodes.
    for (GList* l = old; l; l = l->next) gtk_widget_destroy(GTK_WIDGET(l->data));
    g_list_free(old);
    if (!m.icon.empty()) gtk_container_add(GTK_CONTAINER(content_), iconLabel(m.icon, 20));
    GtkWidget* l = text_label_new_shown(m.label);
    gtk_label_set_xalign(GTK_LABEL(l), 0);
    // Expand and fill give the label all the width the icon leaves, and the xalign of 0 keeps its
    // text at the start of it.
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

std::unique_ptr<Handle> makeMenuListHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<MenuListHandle>(e, c);
}

std::unique_ptr<Handle> makeMenuItemHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<MenuItemHandle>(e, c);
}

}  // namespace engine::gtk
