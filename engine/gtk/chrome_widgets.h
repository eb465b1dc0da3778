#pragma once
// What the chrome handles share: a slot of a row that takes the room left.

#include "engine/gtk/handle.h"

namespace engine::gtk {

inline GtkWidget* flexSlot(GtkWidget* child, int flex = 1, FlexFit fit = FlexFit::Tight) {
  LayoutSpec s;
  s.flex = flex;
  s.fit = fit;
  GtkWidget* w = layout_widget_new(s);
  if (child) layout_widget_set_children(w, {child});
  gtk_widget_show(w);
  return w;
}

}  // namespace engine::gtk
