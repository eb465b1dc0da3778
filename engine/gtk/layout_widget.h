#pragma once
// LayoutWidget: one GTK container that lays its children out the way the
// engine's layout primitives describe (box with decoration, row and column
// with flexible children, stack with positioned children, wrap, grid, aspect
// ratio), so every screen gets the same sizing rules however it nests.

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/ui/primitives/layout.h"

namespace engine::gtk {

enum class LayoutKind { Pass, Box, Row, Column, Stack, Wrap, Grid, AspectRatio, Hidden };

struct LayoutSpec {
  LayoutKind kind = LayoutKind::Pass;
  // Box
  EdgeInsets padding, margin;
  std::optional<double> width, height, minWidth, maxWidth, minHeight, maxHeight;
  std::optional<Alignment> alignment;
  std::optional<Color> color;
  std::optional<Gradient> gradient;
  std::optional<BorderSide> border;
  BorderRadius radius;
  BoxShape shape = BoxShape::Rectangle;
  std::vector<Shadow> shadows;
  bool clip = false;
  // Row / Column
  MainAxisAlignment mainAxis = MainAxisAlignment::Start;
  CrossAxisAlignment crossAxis = CrossAxisAlignment::Center;
  double spacing = 0;
  bool fillMain = true;  // MainAxisSize::Max: take all the room the parent offers
  // Takes every width a column offers, not its natural width (a linear
  // progress bar spans the column it stands in).
  bool fillWidth = false;
  // Stack
  Alignment stackAlignment = Alignment::topLeft();
  bool stackExpand = false;
  std::optional<int> index;
  // Wrap (spacing is the gap inside a run)
  Axis wrapDirection = Axis::Horizontal;
  double runSpacing = 0;
  WrapAlignment wrapAlignment = WrapAlignment::Start;
  CrossAxisAlignment wrapCross = CrossAxisAlignment::Start;
  // Grid (children and builder are not kept)
  GridProps grid;
  // AspectRatio
  double ratio = 1.0;
  // How this widget sits in its parent.
  int flex = 0;  // > 0: shares a row's or column's free space
  FlexFit fit = FlexFit::Tight;
  std::optional<PositionedProps> positioned;
  // Called after each allocation with the size given (layout builders).
  std::function<void(int width, int height)> onAllocate;
  // Builds its content anew for any width, so asks for no minimum width: a
  // minimum taken from content built for a wider window (side margins that
  // centre it) would keep the window from ever getting narrower.
  bool anyWidth = false;
};

// A new layout widget, already shown.
GtkWidget* layout_widget_new(LayoutSpec rules = {});
// A layout widget of kind Pass with a window of its own, already shown. In
// GTK 3 a widget without a window is placed in the coordinates of the
// nearest window, so moving it lays out everything inside it again; inside
// a layer nothing moves when the layer does, only its window. The window
// covers what its children draw beyond the layer's area (a card's shadow).
GtkWidget* layout_widget_new_layer();
// Realizes a container with a window of its own at `area` (in its parent's
// window) that takes `events` besides the widget's own.
void realize_child_window(GtkWidget* widget, const GdkRectangle& area, int events);
bool is_layout_widget(GtkWidget* widget);
const LayoutSpec& layout_widget_spec(GtkWidget* widget);
void layout_widget_set_spec(GtkWidget* widget, LayoutSpec rules);
// Whether `widget` takes all the width it is offered rather than its natural
// width: a row of the "max" size whose flexible children or main-axis
// alignment need the room, seen through single-child wrappers.
bool layout_widget_fills_width(GtkWidget* widget);
// How far a layout builder at `widget`, allocated `own` along the axis, may
// grow, as the engine's box model offers it (kInfinity: unbounded).
double layout_widget_offered_extent(GtkWidget* widget, bool vertical, int own);
// Makes `children` the widget's children, in order (adds, removes, reorders).
void layout_widget_set_children(GtkWidget* widget, const std::vector<GtkWidget*>& children);

// Folding: a chain of single-child layouts (padding round a sized box round a
// decorated box round a column) drawn by one widget rather than a widget each.
// Level 0 is the widget's own layout; each further level lies inside the one
// before as its only child, and the widget's children are the last level's.
// Only boxes and pass-throughs hold a level inside; a level after 0 neither
// clips nor fades nor reaches out by negative margins (GTK draws those as
// widgets), and never carries what a parent reads (flex, position).
size_t layout_widget_level_count(GtkWidget* widget);
// Who asked for `level` (null for level 0 or a level not there).
void* layout_widget_level_owner(GtkWidget* widget, size_t level);
// Makes `level` (at most the count) a new pass-through level owned by
// `owner`, dropping the levels from there on and the widget's children.
void layout_widget_fold(GtkWidget* widget, size_t level, void* owner);
void layout_widget_set_level_spec(GtkWidget* widget, size_t level, LayoutSpec rules);
// Drops the levels from `level` on; the children stay.
void layout_widget_unfold(GtkWidget* widget, size_t level);
// Gives the levels after `level` and the children to `to` (levels 1 and on
// there), leaving `widget` with the levels before `level` and `to` as its
// only child.
void layout_widget_split(GtkWidget* widget, size_t level, GtkWidget* to);

// Paints a box decoration (shadows, fill or gradient, border) in `rect`.
void paint_decoration(cairo_t* cr, const LayoutSpec& rules, double x, double y, double w, double h);
// The same, always drawn shape by shape (what the cached pieces are made of).
void paint_decoration_uncached(cairo_t* cr, const LayoutSpec& rules, double x, double y, double w, double h);
// Adds a rounded-rectangle (or circle) path.
void rounded_rect_path(cairo_t* cr, double x, double y, double w, double h, const BorderRadius& r, BoxShape shape);

}  // namespace engine::gtk
