// App bars: leading (or the back button), title, actions and the bottom row;
// a searching bar shows its search entry in place of the title.

#include "engine/gtk/chrome_handles.h"

#include <cmath>

#include "engine/gtk/chrome_widgets.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/sheet_handle.h"
#include "engine/gtk/text_label.h"
#include "engine/ui/error_boundary.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/text_editing_controller.h"

namespace engine::gtk {
namespace {

// Keeps one set of GTK widgets for the life of the bar and rearranges them as needed. update()
// applies the properties and setChildren() stores the slot children; both call arrange(), so a
// change to either reaches the layout.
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
    // arrange() moves the label and the entry in and out of titleSlot_, and a GTK container drops
    // its reference when a child leaves, so the handle holds these widgets itself.
    for (GtkWidget* w : {bar_, row_, titleLabel_, search_, titleSlot_}) {
      gtk_widget_show(w);
      hold(w);
    }
    addClass(widget(), "qh-app-bar");
    connect(search_, "changed", QH_CB(+[](GtkEditable* ed, AppBarHandle* h) {
              // update() writes to the entry too, and GTK reports that as a change; quiet_ keeps
              // such writes from being taken for typing.
              if (h->quiet_) return;
              std::string text = gtk_entry_get_text(GTK_ENTRY(ed));
              const auto& p = h->el->props<AppBarProps>();
              // The comparison leaves the controller alone when it already has this text, which
              // stops the entry and the controller from setting each other in turn.
              if (p.searchController && p.searchController->text() != text) p.searchController->setText(text);
              if (p.onSearchChanged) runHandler(*h->el, [&] { p.onSearchChanged(text); });
            }));
    connect(search_, "activate", QH_CB(+[](GtkEntry* en, AppBarHandle* h) {
              const auto& p = h->el->props<AppBarProps>();
              if (p.onSearchSubmitted) runHandler(*h->el, [&] { p.onSearchSubmitted(gtk_entry_get_text(en)); });
            }));
    connect(search_, "key-press-event", QH_CB(+[](GtkWidget*, GdkEventKey* ev, AppBarHandle* h) -> gboolean {
              // FALSE leaves other keys to the entry, which needs them for typing; TRUE ends the
              // handling of Escape here.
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
    s.color =
        p.background.value_or(el->theme().color("appBar.background", el->theme().color("surface", colors::white)));
    // An app bar that asks for no elevation gets the theme's.
    const double elevation = p.elevation > 0 ? p.elevation : el->theme().metric("appBar.elevation", 0);
    // An elevation of 0 leaves the bar without a shadow; 3 passes 6 as the shadow's third value.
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
      // The old value is put back afterwards rather than a plain false, so an enclosing quiet
      // section stays quiet. The text is written only when it differs, because setting it again
      // would move the cursor while the user types.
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
    // Focus is taken after arrange(), once the entry is in place, and only as searching begins;
    // taking it on each update would pull it away from other controls.
    if (p.searching && !wasSearching_) gtk_widget_grab_focus(search_);
    wasSearching_ = p.searching;
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    children_ = children;
    arrange();
  }

 private:
  // Lines up leading, title slot and actions, with the bottom child under the bar. While
  // searching, the entry takes the slot; otherwise a Title child comes before titleLabel_, the
  // fallback that shows titleText. Missing leading and bottom children are left out.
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

}  // namespace

std::unique_ptr<Handle> makeAppBarHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<AppBarHandle>(e, c);
}

}  // namespace engine::gtk
