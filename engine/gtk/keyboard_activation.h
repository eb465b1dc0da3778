#pragma once
// Regions that act on a tap (list rows, tappable cards and tiles) are
// reached with Tab and pressed with Enter or Space like buttons, and their
// accessibles offer a button's press action, so keyboard users, screen
// readers and desktop automation can drive every list.

#include <gtk/gtk.h>

#include <string>

#include "engine/ui/decoration.h"

namespace engine {
class PrimitiveElement;
}

namespace engine::gtk {

class Handle;

// A windowless event box whose accessible has the action a button has
// ("click"); it taps the element once the region is connected below and
// while it takes taps.
GtkWidget* press_region_new();

// Connects the keys and the focus ring of `region` (a widget of `handle`);
// Enter and Space tap the handle's element while the region itself holds
// the focus (a key a focused field inside it does not take is no tap).
void connectKeyboardActivation(Handle& handle, GtkWidget* region, BorderRadius ringRadius = {});
// Takes part in the Tab order while the element takes taps; the accessible
// name is `label`, or what the region shows.
void setKeyboardActivatable(Handle& handle, GtkWidget* region, bool activatable, const std::string& label);
void setFocusRingRadius(GtkWidget* region, BorderRadius radius);

// The texts a region shows, in reading order, joined by spaces; regions and
// controls inside it that have names of their own are left out.
std::string shownLabel(const PrimitiveElement& element);

}  // namespace engine::gtk
