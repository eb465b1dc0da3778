/*
 * Keeps one column and one label for the whole life of a field; each show() hands the column a
 * fresh list of children.
 */
#include "engine/gtk/field_frame.h"

#include <vector>

#include "engine/gtk/control_widgets.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/text_label.h"

namespace engine::gtk {

FieldFrame::FieldFrame(Handle& owner) {
  LayoutSpec col;
  col.kind = LayoutKind::Column;
  col.crossAxis = CrossAxisAlignment::Stretch;
  col.spacing = 4;
  column_ = layout_widget_new(col);
  // Held by the owner because show() leaves the label out of the column while its text is empty.
  label_ = owner.hold(text_label_new_shown(""));
  gtk_label_set_xalign(GTK_LABEL(label_), 0);
  addClass(label_, "qh-field-label");
}

void FieldFrame::show(const std::string& label, GtkWidget* input, GtkWidget* below) {
  setLabelText(label_, label);
  std::vector<GtkWidget*> parts;
  if (!label.empty()) parts.push_back(label_);
  parts.push_back(input);
  if (below) parts.push_back(below);
  layout_widget_set_children(column_, parts);
}

}  // namespace engine::gtk
