// Tab bars: a row of tab buttons with the selected one marked.

#include "engine/gtk/chrome_handles.h"

#include <cmath>

#include "engine/gtk/chrome_widgets.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/sheet_handle.h"
#include "engine/gtk/text_label.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/text_editing_controller.h"

namespace engine::gtk {
namespace {

// Keeps one box for its whole life and fills it with new buttons on each update, change of
// children or change of state. Pointers to single tabs therefore do not outlast a rebuild.
class TabBarHandle final : public Handle {
 public:
  TabBarHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    box_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_show(box_);
    addClass(box_, "qh-tab-bar");
    setAccessibleRole(box_, ATK_ROLE_PAGE_TAB_LIST);
    // Read once, at construction: the scrolled window becomes the handle's own widget, so a later
    // change of this prop does not add or remove it.
    if (e.props<TabBarProps>().scrollable) {
      GtkWidget* sw = gtk_scrolled_window_new(nullptr, nullptr);
      // Tabs scroll sideways only. With vertical scrolling off and the natural height passed on,
      // the bar stays as tall as its tabs.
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
    // GTK returns a fresh list, so the buttons can be destroyed while walking it; the list itself
    // must be freed afterwards.
    GList* old = gtk_container_get_children(GTK_CONTAINER(box_));
    for (GList* l = old; l; l = l->next) {
      GtkWidget* b = GTK_WIDGET(l->data);
      if (GtkWidget* inner = gtk_bin_get_child(GTK_BIN(b))) {
        // Destroying a button destroys what it holds. Children still in custom_ belong to the
        // element and are used again below, so they are taken out first.
        if (std::find(custom_.begin(), custom_.end(), inner) != custom_.end())
          gtk_container_remove(GTK_CONTAINER(b), inner);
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
        // Tabs without a child of their own get an icon and a label, either of which may be
        // missing.
        GtkWidget* content = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
        if (!t.icon.empty()) gtk_container_add(GTK_CONTAINER(content), iconLabel(t.icon, 20));
        if (!t.label.empty()) gtk_container_add(GTK_CONTAINER(content), text_label_new_shown(t.label));
        gtk_widget_set_halign(content, GTK_ALIGN_CENTER);
        gtk_container_add(GTK_CONTAINER(b), content);
      }
      // The button carries its position, which the click handler reads back to select the tab.
      g_object_set_data(G_OBJECT(b), "qh-index", GINT_TO_POINTER(static_cast<int>(i)));
      connect(b, "clicked", QH_CB(+[](GtkButton* b, Handle* h) {
                h->el->selectIndex(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(b), "qh-index")));
              }));
      // The element's labels may be fewer than the tabs; past their end the tab's own label names
      // it to assistive tools.
      std::string name = i < labels.size() ? labels[i] : t.label;
      setAccessible(b, name, SemanticRole::Tab);
      if (AtkObject* a = gtk_widget_get_accessible(b)) {
        (void)a;
      }
      // Fixed tabs share the spare width of the bar, while scrollable ones keep their natural
      // width and run past the edge.
      gtk_box_pack_start(GTK_BOX(box_), b, !p.scrollable, !p.scrollable, 0);
      gtk_widget_show_all(b);
    }
  }
  GtkWidget* box_;
  std::vector<GtkWidget*> custom_;
};

}  // namespace

std::unique_ptr<Handle> makeTabBarHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<TabBarHandle>(e, c);
}

}  // namespace engine::gtk
