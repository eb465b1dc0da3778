#pragma once
// LazyList: the scrollable viewport of a long list. It holds only the items
// near the viewport, places each at the position its index gives (measured
// extents where known, an estimate elsewhere) and asks for another window of
// items when the viewport leaves the built one, so a jump to the far end of
// ten thousand rows builds a screenful, not the rows in between.

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/ui/geometry.h"
#include "engine/ui/primitives/layout.h"

namespace engine::gtk {

struct LazyListSetup {
  bool horizontal = false;
  int itemCount = 0;
  std::optional<double> itemExtent;  // estimate before any item was measured
  EdgeInsets padding;
  // How far beyond the viewport items are kept built, on each side.
  double cacheExtent = 250;
  // A vertical grid: the items are its cells, in rows laid out by these
  // props (their padding is `padding` above; children and builder unused).
  std::optional<GridProps> grid;
  // Item 0 sits at the end edge (bottom, or right when horizontal) and later
  // items stack towards the start; offset 0 is that end.
  bool reverse = false;
  // Asks for items [first, end) to be built.
  std::function<void(int first, int end)> onRange;
};

// Implements GtkScrollable: put it straight into a GtkScrolledWindow.
GtkWidget* lazy_list_new();
void lazy_list_configure(GtkWidget* list, LazyListSetup setup);
// The built items: `items[k]` shows item `first + k` (null: it shows nothing).
void lazy_list_set_items(GtkWidget* list, int first, const std::vector<GtkWidget*>& items);
// Scrolls the viewport to `offset` along the main axis (clamped to the
// content once it is laid out). Offsets count from the list's start, which
// for a reversed list is its end edge.
void lazy_list_scroll_to(GtkWidget* list, double offset);
// The scroll offset as `lazy_list_scroll_to` takes it.
double lazy_list_offset(GtkWidget* list);
// Keeps item `index` with its start `alignment` of the free room down the
// viewport (0: at the start edge, 1: its end at the end edge) while the
// items around it are built and measured, until their extents settle or
// the offset is moved otherwise (the user, `lazy_list_scroll_to`).
void lazy_list_show_item(GtkWidget* list, int index, double alignment);
// The offset `lazy_list_show_item` would give now (items not measured yet
// count at the average); none before the first layout.
std::optional<double> lazy_list_item_offset(GtkWidget* list, int index, double alignment);

}  // namespace engine::gtk
