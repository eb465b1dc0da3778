#pragma once
// TextLabel: the GtkLabel every text of the renderer is drawn with. Pango
// ellipsizes a letter-spaced line that is given exactly its own natural width
// (its measured extent leaves out spacing that its ellipsizing counts), so a
// label laid out at its natural width showed "Savi…" for "Saving". This
// label asks for that spacing on top of its natural width. A wrapping label
// takes its minimum width word by word (wrapped_text_width.h), not from its
// whole text laid out at width 0 as GtkLabel does.

#include <gtk/gtk.h>

#include <string>

namespace engine::gtk {

GtkWidget* text_label_new(const std::string& text = {});
// The same, already shown: ready to be put into a container.
GtkWidget* text_label_new_shown(const std::string& text);
// Gives the label button presses and releases from now on (its
// "button-press-event" and "button-release-event", in its own coordinates),
// through an input window of its own.
void text_label_listen(GtkWidget* label);
bool is_text_label(GtkWidget* widget);
// The text label a widget is or shows (through single-child holders), or null.
GtkWidget* text_label_within(GtkWidget* widget);

}  // namespace engine::gtk
