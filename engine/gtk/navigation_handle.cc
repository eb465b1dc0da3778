// Navigation bars and rails: destinations with icons, labels and the
// selection indicator.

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
    hold(items_);
  }
  void update() override {
    const auto& p = el->props<NavigationProps>();
    LayoutSpec box;
    box.kind = LayoutKind::Box;
    box.color = p.background.value_or(el->theme().color(
        rail_ ? "navigationRail.background" : "navigationBar.background", el->theme().color("surface", colors::white)));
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
    // The items stay and only their content is made anew: an assistive
    // technology keeps the items it has read, and asks them again.
    while (made_.size() > p.destinations.size()) {
      gtk_widget_destroy(made_.back());
      made_.pop_back();
    }
    std::vector<GtkWidget*> kids;
    if (leading_) kids.push_back(leading_);
    for (size_t i = 0; i < p.destinations.size(); ++i) {
      const NavDestination& d = p.destinations[i];
      bool selected = static_cast<int>(i) == p.selected;
      GtkWidget* b = i < made_.size() ? made_[i] : newItem(static_cast<int>(i));
      if (GtkWidget* old = gtk_bin_get_child(GTK_BIN(b))) gtk_widget_destroy(old);
      setClass(b, "qh-selected", selected);
      GtkWidget* content = gtk_box_new(rail_ && p.extended ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL, 4);
      LayoutSpec st;
      st.kind = LayoutKind::Stack;
      GtkWidget* iconStack = layout_widget_new(st);
      const double iconSize = el->theme().metric(std::string(rail_ ? "navigationRail" : "navigationBar") +
                                                     (selected ? ".selectedIcon.size" : ".unselectedIcon.size"),
                                                 24);
      std::vector<GtkWidget*> iconKids{
          iconLabel(selected && !d.selectedIcon.empty() ? d.selectedIcon : d.icon, iconSize)};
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
      // An item's tooltip, when it has one, is what it says to assistive
      // technology too (the rail without labels is icons only).
      setAccessible(b, d.tooltip.empty() ? d.label : d.tooltip, SemanticRole::Tab);
      gtk_widget_show_all(b);
      kids.push_back(b);
    }
    if (trailing_) kids.push_back(trailing_);
    layout_widget_set_children(items_, kids);
  }

  GtkWidget* newItem(int index) {
    GtkWidget* b = gtk_button_new();
    addClass(b, "qh-nav-item");
    g_object_set_data(G_OBJECT(b), "qh-index", GINT_TO_POINTER(index));
    connect(b, "clicked", QH_CB(+[](GtkButton* b, Handle* h) {
              h->el->selectIndex(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(b), "qh-index")));
            }));
    made_.push_back(b);
    return b;
  }
  bool rail_;
  GtkWidget* items_;
  GtkWidget* leading_ = nullptr;
  GtkWidget* trailing_ = nullptr;
  std::vector<GtkWidget*> made_;
};

}  // namespace

std::unique_ptr<Handle> makeNavigationHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<NavigationHandle>(e, c);
}

}  // namespace engine::gtk
