#pragma once
// The frame text fields and drop-downs share: a column of the field's label
// (shown only when it has text), its input and the line under it (helper,
// error or counter; shown only when the field has something to say there).

#include <gtk/gtk.h>

#include <string>

namespace engine::gtk {

class Handle;

class FieldFrame {
 public:
  // Makes the column (the handle's widget, to be given to setWidget) and the
  // label, which `owner` keeps.
  explicit FieldFrame(Handle& owner);
  FieldFrame(const FieldFrame&) = delete;
  FieldFrame& operator=(const FieldFrame&) = delete;

  GtkWidget* column() const { return column_; }
  // Shows `label` above `input` and, when not null, `below` under it.
  void show(const std::string& label, GtkWidget* input, GtkWidget* below);

 private:
  GtkWidget* column_;
  GtkWidget* label_;
};

}  // namespace engine::gtk
