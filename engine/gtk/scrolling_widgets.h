#pragma once
// What the scrolling handles share: telling the element where a scroller is.

#include "engine/gtk/handle.h"

namespace engine::gtk {

inline void reportScroll(GtkAdjustment* a, Handle* h) {
  h->el->scrolled(gtk_adjustment_get_value(a),
                  std::max(0.0, gtk_adjustment_get_upper(a) - gtk_adjustment_get_page_size(a)),
                  gtk_adjustment_get_page_size(a));
}

}  // namespace engine::gtk
