// Navigation bars and rails: destinations with icons, labels and the
// selection indicator.

#include "engine/gtk/chrome_handles.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/gtk/chrome_widgets.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/sheet_handle.h"
#include "engine/gtk/text_label.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/text_editing_controller.h"

namespace engine::gtk {
namespace {

// Keeps one button per destination for as long as that position exists, and replaces only what is
// inside it. update() and setChildren() both end in rebuild(), which works out a Shown for each
// destination, compares it with the one the button last displayed and calls fill() where they
// differ. made_ and shown_ are parallel vectors, so whatever grows or shrinks one must do the same
// to the other.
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
    // The colour comes from the props first, then from the theme's entry for this kind of bar,
    // then from its surface colour, and white is the last resort.
    box.color = p.background.value_or(el->theme().color(
        rail_ ? "navigationRail.background" : "navigationBar.background", el->theme().color("surface", colors::white)));
    box.padding = rail_ ? EdgeInsets::symmetric(12, 8) : EdgeInsets::symmetric(8, 12);
    if (rail_) box.width = p.extended ? 256.0 : 80.0;
    if (!rail_) box.minHeight = el->theme().metric("navigationBar.height", 80);
    layout_widget_set_spec(widget(), box);
    // A theme change can alter icon sizes without any change in the props, so the items are
    // compared again on each update; those that come out equal are left alone.
    rebuild();
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    leading_ = slotWidget(children, Slot::Leading);
    trailing_ = slotWidget(children, Slot::Trailing);
    rebuild();
  }

 private:
  // What an item shows; its content is made anew only when this changes.
  struct Shown {
    std::string icon;
    double iconSize = 0;
    bool badge = false;
    std::string badgeText;
    std::string label;  // empty: none shown
    bool horizontal = false;
    bool selected = false;
    std::string tooltip;
    std::string name;  // what it says to assistive technology
    // The comparison decides whether fill() runs, so anything fill() reads has to be a field here,
    // or a change to it would not reach the screen.
    bool operator==(const Shown&) const = default;
  };

  // Needs i to be below destinations.size(). It only reads props and theme, so calling it has no
  // effect on the widgets.
  Shown shownFor(const NavigationProps& p, size_t i) const {
    const NavDestination& d = p.destinations[i];
    Shown s;
    // A p.selected outside the list, such as -1, matches no index and leaves every item
    // unselected.
    s.selected = static_cast<int>(i) == p.selected;
    s.icon = s.selected && !d.selectedIcon.empty() ? d.selectedIcon : d.icon;
    s.iconSize = el->theme().metric(std::string(rail_ ? "navigationRail" : "navigationBar") +
                                        (s.selected ? ".selectedIcon.size" : ".unselectedIcon.size"),
                                    24);
    // Badge text is enough to turn the badge on; showBadge without text gives a badge with an
    // empty label.
    s.badge = d.showBadge || !d.badge.empty();
    s.badgeText = d.badge;
    bool showLabel = p.labels == NavLabels::All || (p.labels == NavLabels::Selected && s.selected);
    if (showLabel) s.label = d.label;
    s.horizontal = rail_ && p.extended;
    s.tooltip = d.tooltip;
    // An item's tooltip, when it has one, is what it says to assistive
    // technology too (the rail without labels is icons only).
    s.name = d.tooltip.empty() ? d.label : d.tooltip;
    return s;
  }

  void rebuild() {
    const auto& p = el->props<NavigationProps>();
    // The items stay and only the content of those whose look changed is
    // made anew: an assistive technology keeps the items it has read, and
    // asks them again.
    while (made_.size() > p.destinations.size()) {
      // Items go from the end, so the survivors keep their positions. Going from five destinations
      // to three destroys items 4 and 3, while 0 to 2 still match the index stored on their
      // buttons.
      gtk_widget_destroy(made_.back());
      made_.pop_back();
      shown_.pop_back();
    }
    std::vector<GtkWidget*> kids;
    if (leading_) kids.push_back(leading_);
    for (size_t i = 0; i < p.destinations.size(); ++i) {
      Shown s = shownFor(p, i);
      // newItem() appends to made_ and shown_, and the loop runs upwards, so a new item always
      // lands at position i and shown_[i] below is valid.
      GtkWidget* b = i < made_.size() ? made_[i] : newItem(static_cast<int>(i));
      kids.push_back(b);
      // A new item has an empty optional here, which compares equal to nothing and so forces its
      // first fill().
      if (shown_[i] && *shown_[i] == s) continue;
      fill(b, s);
      shown_[i] = std::move(s);
    }
    if (trailing_) kids.push_back(trailing_);
    // Done even when no item was refilled, because the count, the leading widget or the trailing
    // widget may have changed.
    layout_widget_set_children(items_, kids);
  }

  void fill(GtkWidget* b, const Shown& s) {
    // A GtkBin holds a single child, so the old content has to go before the new one is added.
    if (GtkWidget* old = gtk_bin_get_child(GTK_BIN(b))) gtk_widget_destroy(old);
    setClass(b, "qh-selected", s.selected);
    GtkWidget* content = gtk_box_new(s.horizontal ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL, 4);
    LayoutSpec st;
    st.kind = LayoutKind::Stack;
    GtkWidget* iconStack = layout_widget_new(st);
    std::vector<GtkWidget*> iconKids{iconLabel(s.icon, s.iconSize)};
    if (s.badge) {
      GtkWidget* badge = text_label_new_shown(s.badgeText);
      addClass(badge, "qh-badge");
      LayoutSpec pos;
      // Pins the badge to the top right corner of the icon's stack. It is added after the icon, as
      // a second layer of that stack.
      pos.positioned = PositionedProps{.top = 0.0, .right = 0.0};
      GtkWidget* corner = layout_widget_new(pos);
      layout_widget_set_children(corner, {badge});
      iconKids.push_back(corner);
    }
    layout_widget_set_children(iconStack, iconKids);
    gtk_container_add(GTK_CONTAINER(content), iconStack);
    if (!s.label.empty()) gtk_container_add(GTK_CONTAINER(content), text_label_new_shown(s.label));
    gtk_container_add(GTK_CONTAINER(b), content);
    // The button is reused, so an empty tooltip has to be passed as null to clear one set by an
    // earlier fill().
    gtk_widget_set_tooltip_text(b, s.tooltip.empty() ? nullptr : s.tooltip.c_str());
    setAccessible(b, s.name, SemanticRole::Tab);
    // GTK 3 creates widgets hidden; this shows the fresh content along with the button.
    gtk_widget_show_all(b);
  }

  GtkWidget* newItem(int index) {
    GtkWidget* b = gtk_button_new();
    addClass(b, "qh-nav-item");
    // The callback is a captureless function, so the index travels on the button itself. It never
    // needs rewriting because items are added and removed only at the end.
    g_object_set_data(G_OBJECT(b), "qh-index", GINT_TO_POINTER(index));
    connect(b, "clicked", QH_CB(+[](GtkButton* b, Handle* h) {
              // Only reports the choice to the element. The highlight moves when a later rebuild()
              // finds a different p.selected.
              h->el->selectIndex(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(b), "qh-index")));
            }));
    made_.push_back(b);
    shown_.emplace_back();
    return b;
  }
  bool rail_;
  GtkWidget* items_;
  GtkWidget* leading_ = nullptr;
  GtkWidget* trailing_ = nullptr;
  std::vector<GtkWidget*> made_;
  std::vector<std::optional<Shown>> shown_;  // beside made_: what each item shows
};

}  // namespace

std::unique_ptr<Handle> makeNavigationHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<NavigationHandle>(e, c);
}

}  // namespace engine::gtk
