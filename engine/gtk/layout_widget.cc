#include "engine/gtk/layout_widget.h"

#include <algorithm>
#include <cmath>

#include "engine/gtk/decoration_cache.h"
#include "engine/gtk/scroll_port_widget.h"
#include "engine/ui/geometry.h"

namespace engine::gtk {
namespace {

struct Measure {
  int min = 0;
  int nat = 0;
};

// A layout folded into the widget inside its level 0 (see layout_widget_fold).
struct Level {
  LayoutSpec rules;
  void* owner = nullptr;
  GtkAllocation area{};  // as given at the last allocation, in the widget's parent window
  // Its width as measured with the widget's, which GTK keeps until it asks
  // again: every height and allocation asks the width of the widget first.
  std::optional<Measure> width;
};

struct Layout {
  GtkContainer parent_instance;
  LayoutSpec* rules;           // level 0
  std::vector<Level>* nested;  // levels 1 and on, each inside the one before
  GtkAllocation area;          // level 0's, as given at the last allocation
  std::vector<GtkWidget*>* children;
  int last_width;
  int last_height;
  int wrap_height;     // the height a vertical wrap was last given
  guint remeasure;     // idle source asking the parents to measure again
  GtkBorder overflow;  // a layer's: how far its window reaches past its area
};

struct LayoutClass {
  GtkContainerClass parent_class;
};

G_DEFINE_TYPE(Layout, qh_layout, GTK_TYPE_CONTAINER)
#define QH_LAYOUT(o) (G_TYPE_CHECK_INSTANCE_CAST((o), qh_layout_get_type(), Layout))

size_t level_count(const Layout* self) { return 1 + self->nested->size(); }
const LayoutSpec& level_spec(const Layout* self, size_t i) {
  return i == 0 ? *self->rules : (*self->nested)[i - 1].rules;
}
const GtkAllocation& level_area(const Layout* self, size_t i) {
  return i == 0 ? self->area : (*self->nested)[i - 1].area;
}
bool innermost(const Layout* self, size_t i) { return i + 1 == level_count(self); }

const LayoutSpec* child_spec(GtkWidget* w) { return is_layout_widget(w) ? &layout_widget_spec(w) : nullptr; }
int flex_of(GtkWidget* w) {
  const LayoutSpec* s = child_spec(w);
  return s ? s->flex : 0;
}
bool is_positioned(GtkWidget* w) {
  const LayoutSpec* s = child_spec(w);
  return s && s->positioned.has_value();
}

// A child an indexed stack or a page view does not show stays mounted
// (child-visible off) but takes no part in measuring, placing or clipping
// until it is shown: the home shell's hidden tabs would otherwise be laid
// out with every change of the shown one.
bool shown_child(GtkWidget* c) { return gtk_widget_get_visible(c) && gtk_widget_get_child_visible(c); }

std::vector<GtkWidget*> visible_children(Layout* self) {
  std::vector<GtkWidget*> out;
  for (GtkWidget* c : *self->children) {
    if (shown_child(c)) out.push_back(c);
  }
  return out;
}

Measure width_of(GtkWidget* w) {
  Measure m;
  gtk_widget_get_preferred_width(w, &m.min, &m.nat);
  return m;
}
Measure height_for(GtkWidget* w, int width) {
  Measure m;
  gtk_widget_get_preferred_height_for_width(w, std::max(width, 0), &m.min, &m.nat);
  return m;
}

int clampi(double v, std::optional<double> lo, std::optional<double> hi) {
  if (hi && v > *hi) v = *hi;
  if (lo && v < *lo) v = *lo;
  return static_cast<int>(std::ceil(v));
}

// ---- row / column ----------------------------------------------------------

// Main-axis sizes for children of a row given `available` width.
std::vector<int> row_widths(const std::vector<GtkWidget*>& kids, const LayoutSpec& s, int available) {
  std::vector<int> widths(kids.size(), 0);
  int gaps = kids.empty() ? 0 : static_cast<int>(s.spacing * (kids.size() - 1));
  int fixed = 0, fixed_min = 0, total_flex = 0;
  for (size_t i = 0; i < kids.size(); ++i) {
    int f = flex_of(kids[i]);
    if (f > 0) {
      total_flex += f;
      continue;
    }
    Measure m = width_of(kids[i]);
    widths[i] = m.nat;
    fixed += m.nat;
    fixed_min += m.min;
  }
  int free_space = available - gaps - fixed;
  if (free_space < 0 && fixed > fixed_min) {
    // Too wide: shrink the fixed children toward their minimum, evenly.
    double k = std::clamp(double(available - gaps - fixed_min) / double(fixed - fixed_min), 0.0, 1.0);
    for (size_t i = 0; i < kids.size(); ++i) {
      if (flex_of(kids[i]) > 0) continue;
      Measure m = width_of(kids[i]);
      widths[i] = m.min + static_cast<int>((m.nat - m.min) * k);
    }
    free_space = 0;
  }
  if (total_flex > 0) {
    int share_left = std::max(free_space, 0);
    for (size_t i = 0; i < kids.size(); ++i) {
      int f = flex_of(kids[i]);
      if (f <= 0) continue;
      int share = static_cast<int>(double(std::max(free_space, 0)) * f / total_flex);
      share = std::min(share, share_left);
      share_left -= share;
      const LayoutSpec* cs = child_spec(kids[i]);
      widths[i] = cs->fit == FlexFit::Tight ? share : std::min(share, width_of(kids[i]).nat);
    }
  }
  return widths;
}

// Main-axis sizes for children of a column of `width` in `available` height.
std::vector<int> column_heights(const std::vector<GtkWidget*>& kids, const LayoutSpec& s,
                                const std::vector<int>& widths, int available) {
  std::vector<int> heights(kids.size(), 0);
  int gaps = kids.empty() ? 0 : static_cast<int>(s.spacing * (kids.size() - 1));
  int fixed = 0, total_flex = 0;
  for (size_t i = 0; i < kids.size(); ++i) {
    int f = flex_of(kids[i]);
    if (f > 0) {
      total_flex += f;
      continue;
    }
    heights[i] = height_for(kids[i], widths[i]).nat;
    fixed += heights[i];
  }
  int free_space = std::max(available - gaps - fixed, 0);
  int left = free_space;
  for (size_t i = 0; i < kids.size(); ++i) {
    int f = flex_of(kids[i]);
    if (f <= 0) continue;
    int share = std::min(static_cast<int>(double(free_space) * f / total_flex), left);
    left -= share;
    heights[i] =
        child_spec(kids[i])->fit == FlexFit::Tight ? share : std::min(share, height_for(kids[i], widths[i]).nat);
  }
  return heights;
}

// Whether a column's child takes the column's whole width even when the
// column does not stretch: a row of the "max" main-axis size, whose flexible
// children or main-axis alignment need the room (as declarative layouts have
// it), seen through the single-child wrappers around it.
bool fills_width_at(GtkWidget* w, size_t level);
bool fills_width(GtkWidget* w) { return is_layout_widget(w) && fills_width_at(w, 0); }
bool fills_width_at(GtkWidget* w, size_t level) {
  const LayoutSpec* s = &level_spec(QH_LAYOUT(w), level);
  if (s->fillWidth) return true;
  switch (s->kind) {
    case LayoutKind::Row: {
      if (!s->fillMain) return false;
      if (s->mainAxis != MainAxisAlignment::Start) return true;
      for (GtkWidget* c : visible_children(QH_LAYOUT(w))) {
        if (flex_of(c) > 0) return true;
      }
      return false;
    }
    case LayoutKind::Pass:
    case LayoutKind::Box: {
      if (s->width || s->maxWidth) return false;
      if (!innermost(QH_LAYOUT(w), level)) return fills_width_at(w, level + 1);
      auto kids = visible_children(QH_LAYOUT(w));
      return kids.size() == 1 && fills_width(kids[0]);
    }
    default: return false;
  }
}

std::vector<int> column_widths(const std::vector<GtkWidget*>& kids, const LayoutSpec& s, int width) {
  std::vector<int> widths;
  for (GtkWidget* k : kids) {
    const bool full = s.crossAxis == CrossAxisAlignment::Stretch || fills_width(k);
    widths.push_back(full ? width : std::min(width, width_of(k).nat));
  }
  return widths;
}

// Start offset and extra gap for the main axis.
void main_axis_placement(MainAxisAlignment a, int free_space, size_t n, double* start, double* between) {
  *start = 0;
  *between = 0;
  if (free_space <= 0 || n == 0) return;
  switch (a) {
    case MainAxisAlignment::Start: break;
    case MainAxisAlignment::End: *start = free_space; break;
    case MainAxisAlignment::Center: *start = free_space / 2.0; break;
    case MainAxisAlignment::SpaceBetween: *between = n > 1 ? double(free_space) / (n - 1) : 0; break;
    case MainAxisAlignment::SpaceAround:
      *between = double(free_space) / n;
      *start = *between / 2;
      break;
    case MainAxisAlignment::SpaceEvenly:
      *between = double(free_space) / (n + 1);
      *start = *between;
      break;
  }
}

double cross_offset(CrossAxisAlignment a, int space, int size) {
  switch (a) {
    case CrossAxisAlignment::End: return space - size;
    case CrossAxisAlignment::Center: return (space - size) / 2.0;
    default: return 0;
  }
}

// ---- wrap / grid -------------------------------------------------------------

// A run of a wrap: a line of a horizontal wrap, a column of a vertical one.
// `main` is its extent along the wrap's direction, `cross` across it.
struct Run {
  std::vector<size_t> items;
  int main = 0;
  int cross = 0;
};

// Each child's size (width, height) at its natural width, no wider than the
// wrap when it runs horizontally.
struct WrapItems {
  std::vector<int> widths, heights;
};

WrapItems wrap_items(const std::vector<GtkWidget*>& kids, const LayoutSpec& s, int width) {
  WrapItems it;
  for (GtkWidget* k : kids) {
    int w = width_of(k).nat;
    if (s.wrapDirection == Axis::Horizontal) w = std::min(w, std::max(width, 1));
    it.widths.push_back(w);
    it.heights.push_back(height_for(k, w).nat);
  }
  return it;
}

// Breaks the children into runs no longer than `limit` along the direction;
// a child that is longer than the limit still gets a run of its own.
std::vector<Run> wrap_runs(const LayoutSpec& s, const WrapItems& it, int limit) {
  const bool horizontal = s.wrapDirection == Axis::Horizontal;
  std::vector<Run> runs;
  Run current;
  for (size_t i = 0; i < it.widths.size(); ++i) {
    int along = horizontal ? it.widths[i] : it.heights[i];
    int across = horizontal ? it.heights[i] : it.widths[i];
    int needed = current.items.empty() ? along : current.main + static_cast<int>(s.spacing) + along;
    if (!current.items.empty() && needed > limit) {
      runs.push_back(current);
      current = Run();
      needed = along;
    }
    current.items.push_back(i);
    current.main = needed;
    current.cross = std::max(current.cross, across);
  }
  if (!current.items.empty()) runs.push_back(current);
  return runs;
}

int runs_cross_extent(const LayoutSpec& s, const std::vector<Run>& runs) {
  int total = 0;
  for (const Run& r : runs) total += r.cross;
  if (!runs.empty()) total += static_cast<int>(s.runSpacing * (runs.size() - 1));
  return total;
}

int single_run_extent(const LayoutSpec& s, const std::vector<int>& along) {
  int total = 0;
  for (int a : along) total += a;
  if (!along.empty()) total += static_cast<int>(s.spacing * (along.size() - 1));
  return total;
}

struct GridGeometry {
  int columns = 1;
  double cell_width = 0;
  double cell_height = 0;
  int rows = 0;
};

GridGeometry grid_geometry(const LayoutSpec& s, size_t count, int width) {
  GridGeometry g;
  double inner = std::max(0.0, width - s.grid.padding.horizontal());
  g.columns = std::max(1, gridColumnCount(s.grid, inner));
  g.cell_width = std::max(0.0, (inner - s.grid.crossAxisSpacing * (g.columns - 1)) / g.columns);
  g.cell_height = s.grid.mainAxisExtent ? *s.grid.mainAxisExtent
                                        : (s.grid.childAspectRatio > 0 ? g.cell_width / s.grid.childAspectRatio : 0);
  g.rows = static_cast<int>((count + g.columns - 1) / g.columns);
  return g;
}

// ---- measuring ---------------------------------------------------------------

// A box along one axis: its padding, fixed or bounded size and margin.
struct BoxAxis {
  double padding;
  std::optional<double> size, min, max;
  double margin;
};

BoxAxis box_width(const LayoutSpec& s) {
  return {s.padding.horizontal(), s.width, s.minWidth, s.maxWidth, s.margin.horizontal()};
}
BoxAxis box_height(const LayoutSpec& s) {
  return {s.padding.vertical(), s.height, s.minHeight, s.maxHeight, s.margin.vertical()};
}

// A box's extent round its content's `m`: padding, then a fixed size or the
// bounds (a maximum also caps the minimum), then the margin.
Measure around_box_content(Measure m, const BoxAxis& a) {
  int pad = static_cast<int>(a.padding);
  m.min += pad;
  m.nat += pad;
  if (a.size) m.min = m.nat = static_cast<int>(std::ceil(*a.size));
  m.min = clampi(m.min, a.min, a.max);
  m.nat = clampi(m.nat, a.min, a.max);
  if (a.max) m.min = std::min(m.min, m.nat);
  int margin = static_cast<int>(a.margin);
  m.min += margin;
  m.nat += margin;
  return m;
}

Measure level_width(Layout* self, size_t i);
Measure level_height_for(Layout* self, size_t i, int width);

Measure measure_width(Layout* self, size_t i) {
  const LayoutSpec& s = level_spec(self, i);
  if (!innermost(self, i)) {
    // A box or pass-through round the next level, as round a single child.
    Measure m = level_width(self, i + 1);
    if (s.kind == LayoutKind::Box) m = around_box_content(m, box_width(s));
    return m;
  }
  auto kids = visible_children(self);
  Measure m;
  switch (s.kind) {
    case LayoutKind::Hidden: return m;
    case LayoutKind::Row: {
      int gaps = kids.empty() ? 0 : static_cast<int>(s.spacing * (kids.size() - 1));
      m.min = m.nat = gaps;
      for (GtkWidget* k : kids) {
        Measure c = width_of(k);
        m.min += flex_of(k) > 0 ? 0 : c.min;
        m.nat += c.nat;
      }
      return m;
    }
    case LayoutKind::Wrap:
      if (s.wrapDirection == Axis::Vertical) {
        // Columns need the height the wrap was last given; before that, or
        // without a limit, everything stands in one column.
        WrapItems it = wrap_items(kids, s, 0);
        int limit = self->wrap_height > 0 ? self->wrap_height : G_MAXINT;
        m.min = m.nat = runs_cross_extent(s, wrap_runs(s, it, limit));
        return m;
      }
      for (GtkWidget* k : kids) {
        Measure c = width_of(k);
        m.min = std::max(m.min, c.min);
        m.nat += c.nat;
      }
      if (!kids.empty()) m.nat += static_cast<int>(s.spacing * (kids.size() - 1));
      return m;
    case LayoutKind::Grid: {
      int widest = 0;
      for (GtkWidget* k : kids) widest = std::max(widest, width_of(k).nat);
      int cols = s.grid.crossAxisCount > 0 ? s.grid.crossAxisCount : 1;
      double cell = s.grid.crossAxisCount > 0 ? widest : std::max<double>(widest, s.grid.maxCrossAxisExtent);
      m.nat = static_cast<int>(cell * cols + s.grid.crossAxisSpacing * (cols - 1) + s.grid.padding.horizontal());
      m.min = static_cast<int>(s.grid.padding.horizontal());
      return m;
    }
    default: {
      for (GtkWidget* k : kids) {
        if (s.kind == LayoutKind::Stack && is_positioned(k)) continue;
        Measure c = width_of(k);
        m.min = std::max(m.min, c.min);
        m.nat = std::max(m.nat, c.nat);
      }
      if (s.kind == LayoutKind::Box) m = around_box_content(m, box_width(s));
      return m;
    }
  }
}

// The width a box leaves its content when it is given `width` (as allocate's box_content).
int box_content_width(const LayoutSpec& s, int width) {
  width -= static_cast<int>(s.margin.horizontal());
  if (s.width) width = std::min<int>(width, static_cast<int>(*s.width));
  if (s.maxWidth) width = std::min<int>(width, static_cast<int>(*s.maxWidth));
  return width - static_cast<int>(s.padding.horizontal());
}

Measure measure_height(Layout* self, size_t i, int width) {
  const LayoutSpec& s = level_spec(self, i);
  if (!innermost(self, i)) {
    int cw = width;
    if (s.kind == LayoutKind::Box) {
      cw = box_content_width(s, cw);
      if (s.alignment) cw = std::min(cw, level_width(self, i + 1).nat);
    }
    Measure m = level_height_for(self, i + 1, cw);
    if (s.kind == LayoutKind::Box) m = around_box_content(m, box_height(s));
    return m;
  }
  auto kids = visible_children(self);
  Measure m;
  switch (s.kind) {
    case LayoutKind::Hidden: return m;
    case LayoutKind::Row: {
      auto widths = row_widths(kids, s, width);
      for (size_t i = 0; i < kids.size(); ++i) {
        Measure c = height_for(kids[i], widths[i]);
        m.min = std::max(m.min, c.min);
        m.nat = std::max(m.nat, c.nat);
      }
      return m;
    }
    case LayoutKind::Column: {
      auto widths = column_widths(kids, s, width);
      int gaps = kids.empty() ? 0 : static_cast<int>(s.spacing * (kids.size() - 1));
      m.min = m.nat = gaps;
      for (size_t i = 0; i < kids.size(); ++i) {
        Measure c = height_for(kids[i], widths[i]);
        m.min += flex_of(kids[i]) > 0 ? 0 : c.min;
        m.nat += c.nat;
      }
      return m;
    }
    case LayoutKind::Wrap: {
      WrapItems it = wrap_items(kids, s, width);
      if (s.wrapDirection == Axis::Vertical) {
        // Unbounded, a vertical wrap is one column; squeezed, it can fold
        // down to its tallest child.
        m.nat = single_run_extent(s, it.heights);
        for (int h : it.heights) m.min = std::max(m.min, h);
        return m;
      }
      m.min = m.nat = runs_cross_extent(s, wrap_runs(s, it, width));
      return m;
    }
    case LayoutKind::Grid: {
      GridGeometry g = grid_geometry(s, kids.size(), width);
      double h = s.grid.padding.vertical() + g.rows * g.cell_height + std::max(0, g.rows - 1) * s.grid.mainAxisSpacing;
      m.min = m.nat = static_cast<int>(std::ceil(h));
      return m;
    }
    case LayoutKind::AspectRatio: m.min = m.nat = s.ratio > 0 ? static_cast<int>(width / s.ratio) : 0; return m;
    default: {
      int inner = width;
      if (s.kind == LayoutKind::Box) inner = box_content_width(s, inner);
      for (GtkWidget* k : kids) {
        if (s.kind == LayoutKind::Stack && is_positioned(k)) continue;
        int cw = inner;
        if (s.kind == LayoutKind::Box && s.alignment) cw = std::min(inner, width_of(k).nat);
        Measure c = height_for(k, cw);
        m.min = std::max(m.min, c.min);
        m.nat = std::max(m.nat, c.nat);
      }
      if (s.kind == LayoutKind::Box) m = around_box_content(m, box_height(s));
      return m;
    }
  }
}

GtkAllocation rounded_allocation(double x, double y, double w, double h) {
  return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
          std::max(1, static_cast<int>(std::lround(w))), std::max(1, static_cast<int>(std::lround(h)))};
}

void place(GtkWidget* child, double x, double y, double w, double h) {
  GtkAllocation a = rounded_allocation(x, y, w, h);
  gtk_widget_size_allocate(child, &a);
}

// A box whose margins are negative reaches over its neighbours only to draw
// (a scroller that leaves its content's shadows room): a windowed child
// takes pointer input only inside the box's own area, so what lies beside
// still gets its clicks.
void limit_input_to(GtkWidget* child, const GtkAllocation& box, bool reaches) {
  GdkWindow* window = gtk_widget_get_has_window(child) ? gtk_widget_get_window(child) : nullptr;
  if (!window || !gtk_widget_get_realized(child)) return;
  static const char* const kLimited = "qh-input-limited";
  if (!reaches) {
    // Only undo a limit of ours: other widgets' shapes are their own.
    if (g_object_get_data(G_OBJECT(child), kLimited)) gdk_window_input_shape_combine_region(window, nullptr, 0, 0);
    g_object_set_data(G_OBJECT(child), kLimited, nullptr);
    return;
  }
  g_object_set_data(G_OBJECT(child), kLimited, GINT_TO_POINTER(1));
  GtkAllocation a;
  gtk_widget_get_allocation(child, &a);
  const cairo_rectangle_int_t own{box.x - a.x, box.y - a.y, box.width, box.height};
  cairo_region_t* region = cairo_region_create_rectangle(&own);
  gdk_window_input_shape_combine_region(window, region, 0, 0);
  cairo_region_destroy(region);
}

struct Rect {
  double x, y, w, h;
};

// A box's content: inside its margin, at most its set and maximum sizes, inside its padding.
Rect box_content(const LayoutSpec& s, double X, double Y, double W, double H) {
  double w = std::max(0.0, W - s.margin.horizontal()), h = std::max(0.0, H - s.margin.vertical());
  if (s.width) w = std::min(w, *s.width);
  if (s.height) h = std::min(h, *s.height);
  if (s.maxWidth) w = std::min(w, *s.maxWidth);
  if (s.maxHeight) h = std::min(h, *s.maxHeight);
  return {X + s.margin.left + s.padding.left, Y + s.margin.top + s.padding.top,
          std::max(0.0, w - s.padding.horizontal()), std::max(0.0, h - s.padding.vertical())};
}

Rect aligned_in(const Rect& in, const Alignment& a, double w, double h) {
  return {in.x + (in.w - w) * (a.x + 1) / 2, in.y + (in.h - h) * (a.y + 1) / 2, w, h};
}

void allocate(Layout* self, size_t i, const GtkAllocation& box);

// Places the level inside as place() places a child widget.
void place_level(Layout* self, size_t i, double x, double y, double w, double h) {
  allocate(self, i, rounded_allocation(x, y, w, h));
}

void allocate(Layout* self, size_t i, const GtkAllocation& box) {
  const LayoutSpec& s = level_spec(self, i);
  (i == 0 ? self->area : (*self->nested)[i - 1].area) = box;
  const double X = box.x, Y = box.y, W = box.width, H = box.height;
  if (!innermost(self, i)) {
    if (s.kind != LayoutKind::Box) {
      place_level(self, i + 1, X, Y, W, H);
      return;
    }
    const Rect in = box_content(s, X, Y, W, H);
    if (s.alignment) {
      double cw = std::min<double>(in.w, level_width(self, i + 1).nat);
      double ch = std::min<double>(in.h, level_height_for(self, i + 1, static_cast<int>(cw)).nat);
      const Rect r = aligned_in(in, *s.alignment, cw, ch);
      place_level(self, i + 1, r.x, r.y, r.w, r.h);
    } else {
      place_level(self, i + 1, in.x, in.y, in.w, in.h);
    }
    return;
  }
  auto kids = visible_children(self);
  switch (s.kind) {
    case LayoutKind::Hidden:
      for (GtkWidget* k : kids) place(k, X, Y, 1, 1);
      return;
    case LayoutKind::Row: {
      auto widths = row_widths(kids, s, box.width);
      int used = 0;
      for (int w : widths) used += w;
      used += kids.empty() ? 0 : static_cast<int>(s.spacing * (kids.size() - 1));
      double start, between;
      main_axis_placement(s.mainAxis, box.width - used, kids.size(), &start, &between);
      double x = X + start;
      for (size_t i = 0; i < kids.size(); ++i) {
        int h = s.crossAxis == CrossAxisAlignment::Stretch ? box.height
                                                           : std::min(box.height, height_for(kids[i], widths[i]).nat);
        place(kids[i], x, Y + cross_offset(s.crossAxis, box.height, h), widths[i], h);
        x += widths[i] + s.spacing + between;
      }
      return;
    }
    case LayoutKind::Column: {
      auto widths = column_widths(kids, s, box.width);
      auto heights = column_heights(kids, s, widths, box.height);
      int used = 0;
      for (int h : heights) used += h;
      used += kids.empty() ? 0 : static_cast<int>(s.spacing * (kids.size() - 1));
      double start, between;
      main_axis_placement(s.mainAxis, box.height - used, kids.size(), &start, &between);
      double y = Y + start;
      for (size_t i = 0; i < kids.size(); ++i) {
        place(kids[i], X + cross_offset(s.crossAxis, box.width, widths[i]), y, widths[i], heights[i]);
        y += heights[i] + s.spacing + between;
      }
      return;
    }
    case LayoutKind::Wrap: {
      const bool horizontal = s.wrapDirection == Axis::Horizontal;
      WrapItems it = wrap_items(kids, s, box.width);
      const int limit = horizontal ? box.width : box.height;
      auto runs = wrap_runs(s, it, limit);
      double across = 0;
      for (const Run& r : runs) {
        double start = 0, between = 0;
        main_axis_placement(static_cast<MainAxisAlignment>(s.wrapAlignment), limit - r.main, r.items.size(), &start,
                            &between);
        double along = start;
        for (size_t i : r.items) {
          double w = it.widths[i], h = it.heights[i];
          double& crossSize = horizontal ? h : w;
          double offset = 0;
          if (s.wrapCross == CrossAxisAlignment::Stretch) {
            crossSize = r.cross;
          } else {
            offset = cross_offset(s.wrapCross, r.cross, static_cast<int>(crossSize));
          }
          if (horizontal) {
            place(kids[i], X + along, Y + across + offset, w, h);
          } else {
            place(kids[i], X + across + offset, Y + along, w, h);
          }
          along += (horizontal ? it.widths[i] : it.heights[i]) + s.spacing + between;
        }
        across += r.cross + s.runSpacing;
      }
      return;
    }
    case LayoutKind::Grid: {
      GridGeometry g = grid_geometry(s, kids.size(), box.width);
      for (size_t i = 0; i < kids.size(); ++i) {
        int row = static_cast<int>(i) / g.columns, col = static_cast<int>(i) % g.columns;
        place(kids[i], X + s.grid.padding.left + col * (g.cell_width + s.grid.crossAxisSpacing),
              Y + s.grid.padding.top + row * (g.cell_height + s.grid.mainAxisSpacing), g.cell_width, g.cell_height);
      }
      return;
    }
    case LayoutKind::AspectRatio: {
      double w = W, h = s.ratio > 0 ? W / s.ratio : H;
      if (h > H) {
        h = H;
        w = H * s.ratio;
      }
      for (GtkWidget* k : kids) place(k, X + (W - w) / 2, Y + (H - h) / 2, w, h);
      return;
    }
    case LayoutKind::Stack: {
      for (GtkWidget* k : kids) {
        const LayoutSpec* cs = child_spec(k);
        if (cs && cs->positioned) {
          const PositionedProps& p = *cs->positioned;
          double w = p.width ? *p.width : (p.left && p.right ? W - *p.left - *p.right : width_of(k).nat);
          double h = p.height ? *p.height : (p.top && p.bottom ? H - *p.top - *p.bottom : height_for(k, w).nat);
          double x = p.left ? *p.left : (p.right ? W - *p.right - w : (W - w) * (s.stackAlignment.x + 1) / 2);
          double y = p.top ? *p.top : (p.bottom ? H - *p.bottom - h : (H - h) * (s.stackAlignment.y + 1) / 2);
          place(k, X + x, Y + y, w, h);
        } else if (s.stackExpand) {
          place(k, X, Y, W, H);
        } else {
          double w = std::min<double>(W, width_of(k).nat), h = std::min<double>(H, height_for(k, w).nat);
          place(k, X + (W - w) * (s.stackAlignment.x + 1) / 2, Y + (H - h) * (s.stackAlignment.y + 1) / 2, w, h);
        }
      }
      return;
    }
    case LayoutKind::Box: {
      const Rect in = box_content(s, X, Y, W, H);
      for (GtkWidget* k : kids) {
        if (s.alignment) {
          double cw = std::min<double>(in.w, width_of(k).nat), ch = std::min<double>(in.h, height_for(k, cw).nat);
          const Rect r = aligned_in(in, *s.alignment, cw, ch);
          place(k, r.x, r.y, r.w, r.h);
        } else {
          place(k, in.x, in.y, in.w, in.h);
        }
        const EdgeInsets& m = s.margin;
        limit_input_to(k, box, m.left < 0 || m.top < 0 || m.right < 0 || m.bottom < 0);
      }
      return;
    }
    case LayoutKind::Pass:
      for (GtkWidget* k : kids) place(k, X, Y, W, H);
      return;
  }
}

// ---- GtkWidget / GtkContainer overrides ----------------------------------------

// A level measured as GTK measures a child widget: the natural size at least
// the minimum, and a height asked for no less than the minimum width.
Measure level_width(Layout* self, size_t i) {
  if (i > 0 && (*self->nested)[i - 1].width) return *(*self->nested)[i - 1].width;
  Measure m = measure_width(self, i);
  if (level_spec(self, i).anyWidth) m.min = 0;
  m.nat = std::max(m.nat, m.min);
  if (i > 0) (*self->nested)[i - 1].width = m;
  return m;
}

void forget_level_widths(Layout* self) {
  for (Level& l : *self->nested) l.width.reset();
}
Measure level_height_for(Layout* self, size_t i, int width) {
  if (i > 0) width = std::max({width, 0, level_width(self, i).min});
  Measure m = measure_height(self, i, width);
  m.nat = std::max(m.nat, m.min);
  return m;
}

void layout_get_preferred_width(GtkWidget* w, int* min, int* nat) {
  forget_level_widths(QH_LAYOUT(w));  // GTK measures anew: so do the levels
  Measure m = level_width(QH_LAYOUT(w), 0);
  *min = m.min;
  *nat = m.nat;
}
void layout_get_preferred_height_for_width(GtkWidget* w, int width, int* min, int* nat) {
  Measure m = level_height_for(QH_LAYOUT(w), 0, width);
  *min = m.min;
  *nat = m.nat;
}
void layout_get_preferred_height(GtkWidget* w, int* min, int* nat) {
  int wmin, wnat;
  layout_get_preferred_width(w, &wmin, &wnat);
  layout_get_preferred_height_for_width(w, wnat, min, nat);
}
void layout_get_preferred_width_for_height(GtkWidget* w, int, int* min, int* nat) {
  layout_get_preferred_width(w, min, nat);
}
GtkSizeRequestMode layout_get_request_mode(GtkWidget*) { return GTK_SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

// A layer's window, in its parent's window: its area and the overflow round it.
GdkRectangle layer_rect(Layout* self, const GtkAllocation& a) {
  const GtkBorder& o = self->overflow;
  return {a.x - o.left, a.y - o.top, a.width + o.left + o.right, a.height + o.top + o.bottom};
}

// What the widget draws beyond its allocation: a box's shadows, and what its
// children draw beyond theirs. GTK cuts every widget's drawing to this area,
// which would cut a shadow square at the box's edges, corners and all.
void add_level_clip(Layout* self, size_t i, GdkRectangle& clip) {
  const LayoutSpec& s = level_spec(self, i);
  const GtkAllocation& a = level_area(self, i);
  gdk_rectangle_union(&clip, &a, &clip);
  if (s.kind == LayoutKind::Box) {
    for (const Shadow& sh : s.shadows) {
      const double grow = std::max(0.0, sh.spread + sh.blur / 2);
      const int left = static_cast<int>(std::floor(sh.offset.x - grow));
      const int top = static_cast<int>(std::floor(sh.offset.y - grow));
      const int right = static_cast<int>(std::ceil(sh.offset.x + grow));
      const int bottom = static_cast<int>(std::ceil(sh.offset.y + grow));
      GdkRectangle r{a.x + left, a.y + top, a.width - left + right, a.height - top + bottom};
      gdk_rectangle_union(&clip, &r, &clip);
    }
  }
  const bool clips = (s.kind == LayoutKind::Box || s.kind == LayoutKind::Stack) && s.clip;
  if (clips) return;
  if (!innermost(self, i)) {
    add_level_clip(self, i + 1, clip);
    return;
  }
  {
    for (GtkWidget* c : *self->children) {
      if (!shown_child(c)) continue;
      GtkAllocation cc;
      if (is_layout_widget(c) && gtk_widget_get_has_window(c)) {
        gtk_widget_get_allocation(c, &cc);
        cc = layer_rect(QH_LAYOUT(c), cc);
      } else {
        // Any other child, windowed ones too (a scroller that reaches past
        // this box to leave its content's shadows room), draws in its clip.
        gtk_widget_get_clip(c, &cc);
      }
      gdk_rectangle_union(&clip, &cc, &clip);
    }
  }
}

void update_clip(GtkWidget* w, Layout* self, const GtkAllocation& a) {
  GdkRectangle clip = a;
  add_level_clip(self, 0, clip);
  gtk_widget_set_clip(w, &clip);
}

// A layer places its children in its window, whose origin lies `overflow`
// before its own: moved, it moves the window and its children keep the
// places they had, which GTK then leaves as they are.
void layer_size_allocate(GtkWidget* w, Layout* self, const GtkAllocation& a) {
  auto inner = [&] { return GtkAllocation{self->overflow.left, self->overflow.top, a.width, a.height}; };
  allocate(self, 0, inner());
  // How far the children draw past the layer's area; a change (the first
  // allocation, a shadow that grew) places them once more.
  GdkRectangle drawn = inner();
  for (GtkWidget* c : *self->children) {
    if (!shown_child(c) || gtk_widget_get_has_window(c)) continue;
    GtkAllocation cc;
    gtk_widget_get_clip(c, &cc);
    gdk_rectangle_union(&drawn, &cc, &drawn);
  }
  const GtkAllocation was = inner();
  const GtkBorder need{gint16(was.x - drawn.x), gint16(drawn.x + drawn.width - was.x - was.width),
                       gint16(was.y - drawn.y), gint16(drawn.y + drawn.height - was.y - was.height)};
  if (need.left != self->overflow.left || need.top != self->overflow.top || need.right != self->overflow.right ||
      need.bottom != self->overflow.bottom) {
    self->overflow = need;
    allocate(self, 0, inner());
  }
  const GdkRectangle r = layer_rect(self, a);
  if (gtk_widget_get_realized(w)) gdk_window_move_resize(gtk_widget_get_window(w), r.x, r.y, r.width, r.height);
  // GTK reads a windowed widget's clip from the window's origin, as if that
  // were the widget's: the whole window, so nothing the children draw in it
  // is cut.
  GtkAllocation clip{a.x, a.y, r.width, r.height};
  gtk_widget_set_clip(w, &clip);
}

void layout_size_allocate(GtkWidget* w, GtkAllocation* a) {
  gtk_widget_set_allocation(w, a);
  Layout* self = QH_LAYOUT(w);
  if (gtk_widget_get_has_window(w)) {
    layer_size_allocate(w, self, *a);
    return;
  }
  if (self->rules->kind == LayoutKind::Wrap && self->rules->wrapDirection == Axis::Vertical &&
      a->height != self->wrap_height) {
    // How many columns a vertical wrap needs follows from the height it got,
    // which its parent knew only after asking for its width: measure again
    // once this allocation is over.
    self->wrap_height = a->height;
    if (!self->remeasure) {
      self->remeasure = g_idle_add_full(
          G_PRIORITY_HIGH_IDLE,
          +[](gpointer data) -> gboolean {
            Layout* l = QH_LAYOUT(data);
            l->remeasure = 0;
            gtk_widget_queue_resize(GTK_WIDGET(l));
            return G_SOURCE_REMOVE;
          },
          self, nullptr);
    }
  }
  allocate(self, 0, *a);
  update_clip(w, self, *a);
  if (self->rules->onAllocate && (a->width != self->last_width || a->height != self->last_height)) {
    self->last_width = a->width;
    self->last_height = a->height;
    self->rules->onAllocate(a->width, a->height);
  }
}

// Whether everything the children draw stays inside the box and off its
// rounded corners, so that clipping to the box's rectangle cuts the same.
// The levels inside `level` that paint count as children do.
bool children_clear_corners(GtkWidget* w, Layout* self, size_t level, double x, double y, double bw, double bh,
                            const LayoutSpec& s) {
  if (s.shape != BoxShape::Rectangle) return false;
  GtkAllocation own;
  gtk_widget_get_allocation(w, &own);
  const BorderRadius& r = s.radius;
  std::vector<GtkAllocation> drawn;
  for (size_t j = level + 1; j < level_count(self); ++j) {
    const LayoutSpec& in = level_spec(self, j);
    if (!in.shadows.empty()) return false;
    if (in.color || in.gradient || in.border) drawn.push_back(level_area(self, j));
  }
  for (GtkWidget* c : *self->children) {
    if (!shown_child(c)) continue;
    if (gtk_widget_get_has_window(c)) return false;
    GtkAllocation a;
    gtk_widget_get_clip(c, &a);
    drawn.push_back(a);
  }
  for (const GtkAllocation& a : drawn) {
    const double l = a.x - own.x, t = a.y - own.y, rt = l + a.width, b = t + a.height;
    if (l < x || t < y || rt > x + bw || b > y + bh) return false;
    auto meets = [&](double cl, double ct, double cr, double cb) { return l < cr && rt > cl && t < cb && b > ct; };
    if (meets(x, y, x + r.topLeft, y + r.topLeft) || meets(x + bw - r.topRight, y, x + bw, y + r.topRight) ||
        meets(x, y + bh - r.bottomLeft, x + r.bottomLeft, y + bh) ||
        meets(x + bw - r.bottomRight, y + bh - r.bottomRight, x + bw, y + bh))
      return false;
  }
  return true;
}

// Paints level `i` (its decoration, what lies inside, its clip and border),
// the levels inside it drawn at the places their last allocation gave them.
void draw_level(GtkWidget* w, Layout* self, size_t i, cairo_t* cr) {
  const LayoutSpec& s = level_spec(self, i);
  if (s.kind == LayoutKind::Hidden) return;
  double ox = 0, oy = 0;
  int W = gtk_widget_get_allocated_width(w), H = gtk_widget_get_allocated_height(w);
  if (i > 0) {
    const GtkAllocation& a = level_area(self, i);
    ox = a.x - self->area.x;
    oy = a.y - self->area.y;
    W = a.width;
    H = a.height;
  }
  double x = ox, y = oy, bw = W, bh = H;
  if (s.kind == LayoutKind::Box) {
    x = ox + s.margin.left;
    y = oy + s.margin.top;
    bw = std::max(0.0, W - s.margin.horizontal());
    bh = std::max(0.0, H - s.margin.vertical());
    if (s.width) bw = std::min(bw, *s.width);
    if (s.height) bh = std::min(bh, *s.height);
    if (s.maxWidth) bw = std::min(bw, *s.maxWidth);
    if (s.maxHeight) bh = std::min(bh, *s.maxHeight);
    paint_decoration(cr, s, x, y, bw, bh);
  }
  cairo_save(cr);
  if (s.kind == LayoutKind::Box && s.clip) {
    // A rectangle is a cheap clip; a rounded one makes a mask that every
    // drawing under it is composited through.
    if (children_clear_corners(w, self, i, x, y, bw, bh, s)) {
      cairo_rectangle(cr, x, y, bw, bh);
    } else {
      rounded_rect_path(cr, x, y, bw, bh, s.radius, s.shape);
    }
    cairo_clip(cr);
  } else if (s.kind == LayoutKind::Stack && s.clip) {
    cairo_rectangle(cr, ox, oy, W, H);
    cairo_clip(cr);
  }
  if (!innermost(self, i)) {
    draw_level(w, self, i + 1, cr);
  } else {
    for (GtkWidget* c : *self->children) gtk_container_propagate_draw(GTK_CONTAINER(w), c, cr);
  }
  cairo_restore(cr);
  if (s.kind == LayoutKind::Box && s.border && s.clip) {
    // The border goes over clipped content, as it would on a card.
    LayoutSpec border_only;
    border_only.border = s.border;
    border_only.radius = s.radius;
    border_only.shape = s.shape;
    paint_decoration(cr, border_only, x, y, bw, bh);
  }
}

gboolean layout_draw(GtkWidget* w, cairo_t* cr) {
  draw_level(w, QH_LAYOUT(w), 0, cr);
  return FALSE;
}

void layout_realize(GtkWidget* w) {
  if (!gtk_widget_get_has_window(w)) {
    GTK_WIDGET_CLASS(qh_layout_parent_class)->realize(w);
    return;
  }
  GtkAllocation a;
  gtk_widget_get_allocation(w, &a);
  // The events of the layer's margins and of its children's input windows
  // come to the layer and go up through the widgets over it, as they went
  // to the windows of those widgets before.
  realize_child_window(w, layer_rect(QH_LAYOUT(w), a),
                       GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                           GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK |
                           GDK_TOUCH_MASK);
}

void layout_add(GtkContainer* c, GtkWidget* child) {
  Layout* self = QH_LAYOUT(c);
  self->children->push_back(child);
  gtk_widget_set_parent(child, GTK_WIDGET(c));
}
void layout_remove(GtkContainer* c, GtkWidget* child) {
  Layout* self = QH_LAYOUT(c);
  auto& v = *self->children;
  auto it = std::find(v.begin(), v.end(), child);
  if (it == v.end()) return;
  bool was_visible = gtk_widget_get_visible(child);
  gtk_widget_unparent(child);
  v.erase(it);
  if (was_visible) gtk_widget_queue_resize(GTK_WIDGET(c));
}
void layout_forall(GtkContainer* c, gboolean, GtkCallback cb, gpointer data) {
  auto copy = *QH_LAYOUT(c)->children;  // the callback may remove children
  for (GtkWidget* child : copy) cb(child, data);
}

void qh_layout_finalize(GObject* o) {
  Layout* self = QH_LAYOUT(o);
  if (self->remeasure) g_source_remove(self->remeasure);
  delete self->rules;
  delete self->nested;
  delete self->children;
  G_OBJECT_CLASS(qh_layout_parent_class)->finalize(o);
}

void qh_layout_class_init(LayoutClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = qh_layout_finalize;
  auto* wc = GTK_WIDGET_CLASS(klass);
  wc->get_preferred_width = layout_get_preferred_width;
  wc->get_preferred_height = layout_get_preferred_height;
  wc->get_preferred_height_for_width = layout_get_preferred_height_for_width;
  wc->get_preferred_width_for_height = layout_get_preferred_width_for_height;
  wc->get_request_mode = layout_get_request_mode;
  wc->size_allocate = layout_size_allocate;
  wc->draw = layout_draw;
  wc->realize = layout_realize;
  auto* cc = GTK_CONTAINER_CLASS(klass);
  cc->add = layout_add;
  cc->remove = layout_remove;
  cc->forall = layout_forall;
  gtk_widget_class_set_css_name(wc, "qh-layout");
}

void qh_layout_init(Layout* self) {
  self->rules = new LayoutSpec();
  self->nested = new std::vector<Level>();
  self->area = GtkAllocation{0, 0, 0, 0};
  self->children = new std::vector<GtkWidget*>();
  self->last_width = -1;
  self->last_height = -1;
  self->wrap_height = -1;
  self->remeasure = 0;
  self->overflow = GtkBorder{0, 0, 0, 0};
  gtk_widget_set_has_window(GTK_WIDGET(self), FALSE);
}

void cairo_color(cairo_t* cr, Color c) {
  cairo_set_source_rgba(cr, c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0, c.opacity());
}

}  // namespace

GtkWidget* layout_widget_new(LayoutSpec rules) {
  GtkWidget* w = GTK_WIDGET(g_object_new(qh_layout_get_type(), nullptr));
  *QH_LAYOUT(w)->rules = std::move(rules);
  // Shown from the start: a layout is structure, and what it hides it hides
  // by its kind (Hidden), never by GTK visibility. An inner layout a handle
  // forgot to show dropped its whole content (a list tile's texts).
  gtk_widget_show(w);
  return w;
}

void realize_child_window(GtkWidget* w, const GdkRectangle& area, int events) {
  GdkWindowAttr attrs{};
  attrs.window_type = GDK_WINDOW_CHILD;
  attrs.x = area.x;
  attrs.y = area.y;
  attrs.width = area.width;
  attrs.height = area.height;
  attrs.wclass = GDK_INPUT_OUTPUT;
  attrs.visual = gtk_widget_get_visual(w);
  attrs.event_mask = gtk_widget_get_events(w) | GDK_EXPOSURE_MASK | events;
  GdkWindow* window = gdk_window_new(gtk_widget_get_parent_window(w), &attrs, GDK_WA_X | GDK_WA_Y | GDK_WA_VISUAL);
  gtk_widget_set_window(w, window);
  gtk_widget_register_window(w, window);
  gtk_widget_set_realized(w, TRUE);
}

GtkWidget* layout_widget_new_layer() {
  GtkWidget* w = layout_widget_new();
  gtk_widget_set_has_window(w, TRUE);
  return w;
}

bool layout_widget_fills_width(GtkWidget* widget) { return fills_width(widget); }

// Walks up from the widget while its parents hand it their whole area (single
// child wrappers, event boxes, viewports): a column lays a child out at its
// natural height with no bound (a row: width), a scroller along its axis
// gives no bound, and a parent that places the child loosely (an aligning
// box, a column across, a stack) offers its own room. Anything else gave the
// widget what it was allocated.
double layout_widget_offered_extent(GtkWidget* widget, bool vertical, int own) {
  double inset = 0;  // paddings and margins of the wrappers passed
  GtkWidget* child = widget;
  for (GtkWidget* p = gtk_widget_get_parent(widget); p; child = p, p = gtk_widget_get_parent(p)) {
    if (GTK_IS_VIEWPORT(p) || is_scroll_port(p) || GTK_IS_EVENT_BOX(p)) continue;
    if (GTK_IS_SCROLLED_WINDOW(p)) {
      GtkPolicyType h = GTK_POLICY_NEVER, v = GTK_POLICY_NEVER;
      gtk_scrolled_window_get_policy(GTK_SCROLLED_WINDOW(p), &h, &v);
      return (vertical ? v : h) != GTK_POLICY_NEVER ? kInfinity : own;
    }
    if (!is_layout_widget(p)) return own;
    // Its levels from the innermost out, each the parent of the one inside.
    Layout* lp = QH_LAYOUT(p);
    for (size_t j = level_count(lp); j-- > 0;) {
      const bool inner = !innermost(lp, j);  // the child is the level inside
      const LayoutSpec& s = level_spec(lp, j);
      const GtkAllocation& area = level_area(lp, j);
      const double extent = j > 0 ? (vertical ? area.height : area.width)
                                  : (vertical ? gtk_widget_get_allocated_height(p) : gtk_widget_get_allocated_width(p));
      const double room = extent - inset;
      const bool along = (s.kind == LayoutKind::Column) == vertical;
      switch (s.kind) {
        case LayoutKind::Pass: continue;
        case LayoutKind::Row:
        case LayoutKind::Column:
          if (along) return !inner && flex_of(child) > 0 ? own : kInfinity;
          if (s.crossAxis == CrossAxisAlignment::Stretch ||
              (!vertical && (inner ? fills_width_at(p, j + 1) : fills_width(child))))
            return own;
          return std::max<double>(own, room);
        case LayoutKind::Box: {
          const BoxAxis a = vertical ? box_height(s) : box_width(s);
          if (a.size || a.max) return own;
          inset += a.padding + a.margin;
          if (s.alignment) return std::max<double>(own, room - a.padding - a.margin);
          continue;
        }
        case LayoutKind::Stack:
          if (!inner && is_positioned(child)) return own;
          if (s.stackExpand) continue;
          return std::max<double>(own, room);
        default: return own;
      }
    }
  }
  return own;
}

bool is_layout_widget(GtkWidget* widget) { return G_TYPE_CHECK_INSTANCE_TYPE(widget, qh_layout_get_type()); }

const LayoutSpec& layout_widget_spec(GtkWidget* widget) { return *QH_LAYOUT(widget)->rules; }

namespace {

bool same_position(const std::optional<PositionedProps>& a, const std::optional<PositionedProps>& b) {
  if (!a || !b) return !a == !b;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom &&
         a->width == b->width && a->height == b->height;
}

bool same_grid(const GridProps& a, const GridProps& b) {
  return a.crossAxisCount == b.crossAxisCount && a.maxCrossAxisExtent == b.maxCrossAxisExtent &&
         a.childAspectRatio == b.childAspectRatio && a.mainAxisExtent == b.mainAxisExtent &&
         a.mainAxisSpacing == b.mainAxisSpacing && a.crossAxisSpacing == b.crossAxisSpacing && a.padding == b.padding &&
         a.scrollable == b.scrollable;
}

// Whether two specs measure, place and paint alike (a layout builder's
// callback is a new one on every rebuild and counts by its presence only).
bool same_layout(const LayoutSpec& a, const LayoutSpec& b) {
  return a.kind == b.kind && a.padding == b.padding && a.margin == b.margin && a.width == b.width &&
         a.height == b.height && a.minWidth == b.minWidth && a.maxWidth == b.maxWidth && a.minHeight == b.minHeight &&
         a.maxHeight == b.maxHeight && a.alignment == b.alignment && a.color == b.color && a.gradient == b.gradient &&
         a.border == b.border && a.radius == b.radius && a.shape == b.shape && a.shadows == b.shadows &&
         a.clip == b.clip && a.mainAxis == b.mainAxis && a.crossAxis == b.crossAxis && a.spacing == b.spacing &&
         a.fillMain == b.fillMain && a.fillWidth == b.fillWidth && a.stackAlignment == b.stackAlignment &&
         a.stackExpand == b.stackExpand && a.index == b.index && a.wrapDirection == b.wrapDirection &&
         a.runSpacing == b.runSpacing && a.wrapAlignment == b.wrapAlignment && a.wrapCross == b.wrapCross &&
         same_grid(a.grid, b.grid) && a.ratio == b.ratio && a.flex == b.flex && a.fit == b.fit &&
         same_position(a.positioned, b.positioned) && bool(a.onAllocate) == bool(b.onAllocate) &&
         a.anyWidth == b.anyWidth;
}

}  // namespace

void layout_widget_set_spec(GtkWidget* widget, LayoutSpec rules) {
  Layout* self = QH_LAYOUT(widget);
  const bool same = same_layout(*self->rules, rules);
  *self->rules = std::move(rules);
  // A layout builder hears its size again at the next allocation, if any.
  self->last_width = self->last_height = -1;
  // A rebuild that changed nothing here measures and paints nothing anew.
  if (same) return;
  forget_level_widths(QH_LAYOUT(widget));
  gtk_widget_queue_resize(widget);
  if (GtkWidget* parent = gtk_widget_get_parent(widget)) gtk_widget_queue_resize(parent);
}

size_t layout_widget_level_count(GtkWidget* widget) { return level_count(QH_LAYOUT(widget)); }

void* layout_widget_level_owner(GtkWidget* widget, size_t level) {
  Layout* self = QH_LAYOUT(widget);
  return level > 0 && level < level_count(self) ? (*self->nested)[level - 1].owner : nullptr;
}

void layout_widget_fold(GtkWidget* widget, size_t level, void* owner) {
  g_return_if_fail(level > 0 && level <= level_count(QH_LAYOUT(widget)));
  Layout* self = QH_LAYOUT(widget);
  self->nested->resize(level - 1);
  self->nested->push_back(Level{.owner = owner});
  layout_widget_set_children(widget, {});
  forget_level_widths(QH_LAYOUT(widget));
  gtk_widget_queue_resize(widget);
}

void layout_widget_set_level_spec(GtkWidget* widget, size_t level, LayoutSpec rules) {
  if (level == 0) {
    layout_widget_set_spec(widget, std::move(rules));
    return;
  }
  Layout* self = QH_LAYOUT(widget);
  g_return_if_fail(level < level_count(self));
  LayoutSpec& now = (*self->nested)[level - 1].rules;
  const bool same = same_layout(now, rules);
  now = std::move(rules);
  if (same) return;
  forget_level_widths(self);
  gtk_widget_queue_resize(widget);
}

void layout_widget_unfold(GtkWidget* widget, size_t level) {
  Layout* self = QH_LAYOUT(widget);
  if (level == 0 || level >= level_count(self)) return;
  self->nested->resize(level - 1);
  forget_level_widths(QH_LAYOUT(widget));
  gtk_widget_queue_resize(widget);
}

void layout_widget_split(GtkWidget* widget, size_t level, GtkWidget* to) {
  Layout* self = QH_LAYOUT(widget);
  Layout* into = QH_LAYOUT(to);
  g_return_if_fail(level > 0 && level < level_count(self));
  into->nested->assign(std::make_move_iterator(self->nested->begin() + level),
                       std::make_move_iterator(self->nested->end()));
  self->nested->resize(level - 1);
  const std::vector<GtkWidget*> kids = *self->children;
  for (GtkWidget* k : kids) g_object_ref(k);  // while they move
  layout_widget_set_children(widget, {to});
  layout_widget_set_children(to, kids);
  for (GtkWidget* k : kids) g_object_unref(k);
}

void layout_widget_set_children(GtkWidget* widget, const std::vector<GtkWidget*>& children) {
  Layout* self = QH_LAYOUT(widget);
  if (*self->children == children) return;
  for (GtkWidget* old : std::vector<GtkWidget*>(*self->children)) {
    if (std::find(children.begin(), children.end(), old) == children.end()) {
      gtk_container_remove(GTK_CONTAINER(widget), old);
    }
  }
  for (GtkWidget* c : children) {
    GtkWidget* p = gtk_widget_get_parent(c);
    if (p == widget) continue;
    if (p) gtk_container_remove(GTK_CONTAINER(p), c);
    gtk_container_add(GTK_CONTAINER(widget), c);
  }
  *self->children = children;  // the order asked for
  forget_level_widths(QH_LAYOUT(widget));
  gtk_widget_queue_resize(widget);
}

void rounded_rect_path(cairo_t* cr, double x, double y, double w, double h, const BorderRadius& r, BoxShape shape) {
  cairo_new_path(cr);
  if (shape == BoxShape::Circle) {
    cairo_arc(cr, x + w / 2, y + h / 2, std::min(w, h) / 2, 0, 2 * G_PI);
    return;
  }
  auto lim = [&](double v) { return std::max(0.0, std::min(v, std::min(w, h) / 2)); };
  double tl = lim(r.topLeft), tr = lim(r.topRight), br = lim(r.bottomRight), bl = lim(r.bottomLeft);
  cairo_move_to(cr, x + tl, y);
  cairo_line_to(cr, x + w - tr, y);
  if (tr > 0) cairo_arc(cr, x + w - tr, y + tr, tr, -G_PI / 2, 0);
  cairo_line_to(cr, x + w, y + h - br);
  if (br > 0) cairo_arc(cr, x + w - br, y + h - br, br, 0, G_PI / 2);
  cairo_line_to(cr, x + bl, y + h);
  if (bl > 0) cairo_arc(cr, x + bl, y + h - bl, bl, G_PI / 2, G_PI);
  cairo_line_to(cr, x, y + tl);
  if (tl > 0) cairo_arc(cr, x + tl, y + tl, tl, G_PI, 3 * G_PI / 2);
  cairo_close_path(cr);
}

void paint_decoration_uncached(cairo_t* cr, const LayoutSpec& s, double x, double y, double w, double h) {
  if (w <= 0 || h <= 0) return;
  cairo_save(cr);
  // Shadows: the blur approximated by stacked translucent outlines.
  for (const Shadow& sh : s.shadows) {
    int steps = std::max(1, static_cast<int>(sh.blur / 2));
    for (int i = steps; i >= 1; --i) {
      double grow = sh.spread + sh.blur * i / steps / 2;
      BorderRadius r = s.radius;
      r.topLeft += grow;
      r.topRight += grow;
      r.bottomLeft += grow;
      r.bottomRight += grow;
      rounded_rect_path(cr, x + sh.offset.x - grow, y + sh.offset.y - grow, w + 2 * grow, h + 2 * grow, r, s.shape);
      cairo_color(cr, sh.color.withAlpha(sh.color.alpha() / (steps + 1)));
      cairo_fill(cr);
    }
  }
  rounded_rect_path(cr, x, y, w, h, s.radius, s.shape);
  if (s.gradient && !s.gradient->colors.empty()) {
    const Gradient& g = *s.gradient;
    cairo_pattern_t* p;
    if (g.type == Gradient::Type::Linear) {
      p = cairo_pattern_create_linear(x + (g.begin.x + 1) / 2 * w, y + (g.begin.y + 1) / 2 * h,
                                      x + (g.end.x + 1) / 2 * w, y + (g.end.y + 1) / 2 * h);
    } else {
      double cx = x + (g.center.x + 1) / 2 * w, cy = y + (g.center.y + 1) / 2 * h;
      p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, g.radius * std::min(w, h));
    }
    size_t n = g.colors.size();
    for (size_t i = 0; i < n; ++i) {
      double stop = i < g.stops.size() ? g.stops[i] : (n > 1 ? double(i) / (n - 1) : 0);
      Color c = g.colors[i];
      cairo_pattern_add_color_stop_rgba(p, stop, c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0, c.opacity());
    }
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
  } else if (s.color) {
    cairo_color(cr, *s.color);
    cairo_fill_preserve(cr);
  }
  if (s.border && s.border->width > 0) {
    cairo_new_path(cr);
    double half = s.border->width / 2;
    BorderRadius r = s.radius;
    rounded_rect_path(cr, x + half, y + half, w - 2 * half, h - 2 * half, r, s.shape);
    cairo_color(cr, s.border->color);
    cairo_set_line_width(cr, s.border->width);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  cairo_restore(cr);
}

void paint_decoration(cairo_t* cr, const LayoutSpec& s, double x, double y, double w, double h) {
  if (w <= 0 || h <= 0) return;
  // A box that only pads or sizes paints nothing, and blitting the nine
  // empty pieces of its cached look cost as much as painting a card.
  if (!s.color && !s.gradient && !(s.border && s.border->width > 0) && s.shadows.empty()) return;
  if (!paint_cached_decoration(cr, s, x, y, w, h, paint_decoration_uncached))
    paint_decoration_uncached(cr, s, x, y, w, h);
}

}  // namespace engine::gtk
