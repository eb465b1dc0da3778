#include "engine/gtk/lazy_list_widget.h"

#include <algorithm>
#include <cmath>

#include "engine/gtk/layout_widget.h"
#include "engine/gtk/scrollable_state.h"

namespace engine::gtk {
namespace {

// Extents of measured items in two Fenwick trees (sum and count), so the
// position of any index is a logarithmic query and unmeasured items take the
// running average: no step of scrolling walks the whole list.
class ExtentIndex {
 public:
  void resize(int n) {
    known_.resize(size_t(std::max(0, n)), -1);
    rebuild();
  }
  int size() const { return int(known_.size()); }
  // Returns whether the extent changed.
  bool set(int i, double extent) {
    if (i < 0 || i >= size()) return false;
    double old = known_[size_t(i)];
    if (old == extent) return false;
    if (old < 0) {
      add(i, extent, 1);
    } else {
      add(i, extent - old, 0);
    }
    total_ += extent - std::max(0.0, old);
    sized_ += (extent > 0) - (old > 0);
    known_[size_t(i)] = extent;
    return true;
  }
  // Items that draw nothing say nothing of the size of the others.
  double average(double fallback) const { return sized_ > 0 ? total_ / sized_ : fallback; }
  // Start of item i (0 ≤ i ≤ size()).
  double position(int i, double estimate) const {
    double s = 0;
    int c = 0;
    for (int k = std::clamp(i, 0, size()); k > 0; k -= k & -k) {
      s += sum_[size_t(k)];
      c += cnt_[size_t(k)];
    }
    return s + (i - c) * estimate;
  }
  // The item covering `offset` (clamped to the list).
  int indexAt(double offset, double estimate) const {
    int lo = 0, hi = std::max(0, size() - 1);
    while (lo < hi) {
      int mid = (lo + hi + 1) / 2;
      if (position(mid, estimate) <= offset) {
        lo = mid;
      } else {
        hi = mid - 1;
      }
    }
    return lo;
  }

 private:
  void add(int i, double extent, int count) {
    for (int k = i + 1; k <= size(); k += k & -k) {
      sum_[size_t(k)] += extent;
      cnt_[size_t(k)] += count;
    }
  }
  void rebuild() {
    sum_.assign(known_.size() + 1, 0);
    cnt_.assign(known_.size() + 1, 0);
    total_ = 0;
    sized_ = 0;
    for (int i = 0; i < size(); ++i) {
      if (known_[size_t(i)] < 0) continue;
      add(i, known_[size_t(i)], 1);
      total_ += known_[size_t(i)];
      sized_ += known_[size_t(i)] > 0;
    }
  }
  std::vector<double> known_;
  std::vector<double> sum_;
  std::vector<int> cnt_;
  double total_ = 0;
  int sized_ = 0;  // measured items larger than nothing
};

struct Impl {
  LazyListSetup setup;
  ExtentIndex extents;
  int first = 0;
  std::vector<GtkWidget*> items;
  std::optional<ScrollableState> scroll;  // set in init
  std::pair<int, int> asked{-1, -1};
  bool atEnd = false;            // the user went to the far end: stay there while extents settle
  std::optional<double> wanted;  // an offset asked for beyond what the estimate held
  struct Pinned {
    int index;
    double alignment;
  };
  std::optional<Pinned> pinned;  // an item held in view while the items near it settle
  bool configuring = false;
  // A reversed list keeps its offset from the end edge, so the adjustment's
  // value follows when the content's extent changes above it.
  double offset = 0;
  // Grid geometry of the last allocation.
  int columns = 1;
  double cellWidth = 0, cellHeight = 0;

  double estimate() const { return extents.average(setup.itemExtent.value_or(48)); }
  GtkAdjustment* mainAdj() const { return scroll->adjustment(setup.horizontal ? 0 : 1); }
  double padStart() const {
    if (setup.reverse) return setup.horizontal ? setup.padding.right : setup.padding.bottom;
    return setup.horizontal ? setup.padding.left : setup.padding.top;
  }
  double padEnd() const {
    if (setup.reverse) return setup.horizontal ? setup.padding.left : setup.padding.top;
    return setup.horizontal ? setup.padding.right : setup.padding.bottom;
  }
  // Lists place items, grids rows of `columns` items: "units" below.
  int units() const { return setup.grid ? (setup.itemCount + columns - 1) / columns : setup.itemCount; }
  double stride() const { return cellHeight + setup.grid->mainAxisSpacing; }
  int unitAt(double at) const {
    if (!setup.grid) return extents.indexAt(at, estimate());
    if (units() == 0 || stride() <= 0) return 0;
    return std::clamp(int(std::floor(at / stride())), 0, units() - 1);
  }
  double content() const {
    if (setup.grid) {
      int rows = units();
      return padStart() + rows * cellHeight + std::max(0, rows - 1) * setup.grid->mainAxisSpacing + padEnd();
    }
    return padStart() + extents.position(setup.itemCount, estimate()) + padEnd();
  }
  // The offset showing item `index` with its start `alignment` of the free
  // room down a viewport of `viewport` (lists only; grids by their rows).
  double offsetShowing(int index, double alignment, double viewport) const {
    index = std::clamp(index, 0, std::max(0, setup.itemCount - 1));
    double start, extent;
    if (setup.grid) {
      start = index / columns * stride();
      extent = cellHeight;
    } else {
      const double est = estimate();
      start = extents.position(index, est);
      extent = extents.position(index + 1, est) - start;
    }
    // Reversed, offsets count from the end edge, and so does the room.
    const double fromStart = setup.reverse ? 1 - alignment : alignment;
    return padStart() + start - fromStart * (viewport - extent);
  }
  // Engine offset of an adjustment value (they differ when reversed).
  double offsetOf(GtkAdjustment* a) const {
    double v = gtk_adjustment_get_value(a);
    if (!setup.reverse) return v;
    return std::max(0.0, gtk_adjustment_get_upper(a) - gtk_adjustment_get_page_size(a) - v);
  }
};

struct LazyList {
  GtkContainer parent_instance;
  Impl* impl;
};
struct LazyListClass {
  GtkContainerClass parent_class;
};

G_DEFINE_TYPE_WITH_CODE(LazyList, qh_lazy_list, GTK_TYPE_CONTAINER, G_IMPLEMENT_INTERFACE(GTK_TYPE_SCROLLABLE, nullptr))
#define QH_LAZY_LIST(o) (G_TYPE_CHECK_INSTANCE_CAST((o), qh_lazy_list_get_type(), LazyList))

Impl* impl_of(GtkWidget* w) { return QH_LAZY_LIST(w)->impl; }

void adjustment_changed(GtkAdjustment* a, GtkWidget* w) {
  Impl* s = impl_of(w);
  if (s->configuring) return;
  if (a == s->mainAdj()) {
    double top = gtk_adjustment_get_upper(a) - gtk_adjustment_get_page_size(a);
    s->offset = s->offsetOf(a);
    s->atEnd = top > 0 && s->offset >= top - 0.5;
    s->pinned.reset();  // moved otherwise: the item is let go
  }
  gtk_widget_queue_allocate(w);
}

void lazy_set_property(GObject* o, guint id, const GValue* v, GParamSpec* ps) {
  if (!impl_of(GTK_WIDGET(o))->scroll->setProperty(id, v)) G_OBJECT_WARN_INVALID_PROPERTY_ID(o, id, ps);
}

void lazy_get_property(GObject* o, guint id, GValue* v, GParamSpec* ps) {
  if (!impl_of(GTK_WIDGET(o))->scroll->getProperty(id, v)) G_OBJECT_WARN_INVALID_PROPERTY_ID(o, id, ps);
}

// The cross-axis size of the widest built item.
void cross_measure(GtkWidget* w, int* min, int* nat) {
  Impl* s = impl_of(w);
  *min = *nat = 0;
  if (const auto& g = s->setup.grid) {
    int widest = 0;
    for (GtkWidget* c : s->items) {
      if (!c || !gtk_widget_get_visible(c)) continue;
      int m = 0, n = 0;
      gtk_widget_get_preferred_width(c, &m, &n);
      widest = std::max(widest, n);
    }
    int cols = g->crossAxisCount > 0 ? g->crossAxisCount : 1;
    double cell = g->crossAxisCount > 0 ? widest : std::max<double>(widest, g->maxCrossAxisExtent);
    *nat = int(cell * cols + g->crossAxisSpacing * (cols - 1) + s->setup.padding.horizontal());
    *min = int(s->setup.padding.horizontal());
    return;
  }
  for (GtkWidget* c : s->items) {
    if (!c || !gtk_widget_get_visible(c)) continue;
    int m = 0, n = 0;
    if (s->setup.horizontal) {
      gtk_widget_get_preferred_height(c, &m, &n);
    } else {
      gtk_widget_get_preferred_width(c, &m, &n);
    }
    *min = std::max(*min, m);
    *nat = std::max(*nat, n);
  }
  double pad = s->setup.horizontal ? s->setup.padding.vertical() : s->setup.padding.horizontal();
  *min += int(pad);
  *nat += int(pad);
}

void lazy_preferred_width(GtkWidget* w, int* min, int* nat) {
  if (impl_of(w)->setup.horizontal) {
    *min = *nat = 0;  // the scroller decides the viewport
  } else {
    cross_measure(w, min, nat);
  }
}
void lazy_preferred_height(GtkWidget* w, int* min, int* nat) {
  if (!impl_of(w)->setup.horizontal) {
    *min = *nat = 0;
  } else {
    cross_measure(w, min, nat);
  }
}

void lazy_realize(GtkWidget* w) {
  GtkAllocation a;
  gtk_widget_get_allocation(w, &a);
  // Scroll events must reach this window to bubble up to the scroller.
  // Children's windows are clipped by this one, so a half-hidden row never
  // catches clicks meant for what lies beside the list.
  realize_child_window(w, a, GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_TOUCH_MASK);
}

void lazy_size_allocate(GtkWidget* w, GtkAllocation* a) {
  gtk_widget_set_allocation(w, a);
  if (gtk_widget_get_realized(w)) gdk_window_move_resize(gtk_widget_get_window(w), a->x, a->y, a->width, a->height);
  Impl* s = impl_of(w);
  const bool hor = s->setup.horizontal;
  const EdgeInsets& pad = s->setup.padding;
  double viewport = hor ? a->width : a->height;
  int cross = std::max(0, int((hor ? a->height : a->width) - (hor ? pad.vertical() : pad.horizontal())));

  // Measure what is built (a grid's cells take the grid's geometry).
  std::vector<int> extent(s->items.size(), 0);
  bool remeasured = false;
  if (const auto& g = s->setup.grid) {
    s->columns = std::max(1, gridColumnCount(*g, cross));
    s->cellWidth = std::max(0.0, (cross - g->crossAxisSpacing * (s->columns - 1)) / s->columns);
    s->cellHeight =
        g->mainAxisExtent ? *g->mainAxisExtent : (g->childAspectRatio > 0 ? s->cellWidth / g->childAspectRatio : 0);
  } else {
    for (size_t k = 0; k < s->items.size(); ++k) {
      GtkWidget* c = s->items[k];
      if (!c || !gtk_widget_get_visible(c)) {
        remeasured |= s->extents.set(s->first + int(k), 0);  // an item that shows nothing takes no room
        continue;
      }
      int m = 0, n = 0;
      if (hor) {
        gtk_widget_get_preferred_width_for_height(c, cross, &m, &n);
      } else {
        gtk_widget_get_preferred_height_for_width(c, cross, &m, &n);
      }
      extent[k] = std::max(m, n);
      remeasured |= s->extents.set(s->first + int(k), extent[k]);
    }
  }

  GtkAdjustment* main = s->mainAdj();
  double total = s->content();
  double value = s->setup.reverse ? s->offset : (main ? gtk_adjustment_get_value(main) : 0);
  double top = std::max(0.0, total - viewport);
  if (s->atEnd) value = top;
  if (s->wanted) {
    value = *s->wanted;
    s->wanted.reset();
  }
  if (s->pinned) {
    value = s->offsetShowing(s->pinned->index, s->pinned->alignment, viewport);
    s->atEnd = false;
  }
  value = std::clamp(value, 0.0, top);
  s->offset = value;
  s->configuring = true;
  if (main) {
    gtk_adjustment_configure(main, s->setup.reverse ? top - value : value, 0, std::max(total, viewport), viewport * 0.1,
                             viewport * 0.9, viewport);
  }
  if (GtkAdjustment* other = s->scroll->adjustment(hor ? 1 : 0)) {
    double size = hor ? a->height : a->width;
    gtk_adjustment_configure(other, 0, 0, size, size * 0.1, size * 0.9, size);
  }
  s->configuring = false;

  double est = s->estimate();
  for (size_t k = 0; k < s->items.size(); ++k) {
    GtkWidget* c = s->items[k];
    if (!c || !gtk_widget_get_visible(c)) continue;
    int i = s->first + int(k);
    if (s->setup.grid) {
      const GridProps& g = *s->setup.grid;
      int row = i / s->columns, col = i % s->columns;
      GtkAllocation ca{int(std::lround(pad.left + col * (s->cellWidth + g.crossAxisSpacing))),
                       int(std::lround(s->padStart() + row * s->stride() - value)), int(std::lround(s->cellWidth)),
                       int(std::lround(s->cellHeight))};
      gtk_widget_size_allocate(c, &ca);
      continue;
    }
    double from = s->padStart() + s->extents.position(i, est) - value;
    // Reversed, the item's start edge is measured up (or left) from the end.
    int at = int(std::lround(s->setup.reverse ? viewport - from - extent[k] : from));
    GtkAllocation ca =
        hor ? GtkAllocation{at, int(pad.top), extent[k], cross} : GtkAllocation{int(pad.left), at, cross, extent[k]};
    gtk_widget_size_allocate(c, &ca);
  }

  // Ask for another window when the viewport (plus its margin) leaves this one.
  bool asking = false;
  if (s->setup.onRange && s->setup.itemCount > 0) {
    const int per = s->setup.grid ? s->columns : 1;
    auto items = [&](int unit) { return std::min(s->setup.itemCount, unit * per); };
    double from = value - s->padStart();
    int need0 = items(s->unitAt(from - s->setup.cacheExtent));
    int need1 = items(s->unitAt(from + viewport + s->setup.cacheExtent) + 1);
    int end = s->first + int(s->items.size());
    if (need0 < s->first || need1 > std::min(end, s->setup.itemCount) || s->items.empty()) {
      // Twice the margin, so scrolling on does not ask again at once.
      int want0 = items(s->unitAt(from - 2 * s->setup.cacheExtent));
      int want1 = items(s->unitAt(from + viewport + 2 * s->setup.cacheExtent) + 1);
      if (std::pair(want0, want1) != s->asked) {
        s->asked = {want0, want1};
        s->setup.onRange(want0, want1);
        asking = true;
      }
    }
  }
  // Settled: the item is built, and nothing near it changed its extent or
  // is still to be built.
  if (s->pinned) {
    const int i = std::clamp(s->pinned->index, 0, std::max(0, s->setup.itemCount - 1));
    const bool built = i >= s->first && i < s->first + int(s->items.size());
    if (built && !remeasured && !asking) s->pinned.reset();
  }
}

gboolean lazy_draw(GtkWidget* w, cairo_t* cr) {
  if (!gtk_cairo_should_draw_window(cr, gtk_widget_get_window(w))) return FALSE;
  for (GtkWidget* c : impl_of(w)->items) {
    if (c) gtk_container_propagate_draw(GTK_CONTAINER(w), c, cr);
  }
  return FALSE;
}

void lazy_add(GtkContainer* c, GtkWidget* child) {
  impl_of(GTK_WIDGET(c))->items.push_back(child);
  gtk_widget_set_parent(child, GTK_WIDGET(c));
}

// The slot stays (empty), so the items after it keep their indexes.
void lazy_remove(GtkContainer* c, GtkWidget* child) {
  auto& v = impl_of(GTK_WIDGET(c))->items;
  auto it = std::find(v.begin(), v.end(), child);
  if (it == v.end()) return;
  gtk_widget_unparent(child);
  *it = nullptr;
  gtk_widget_queue_resize(GTK_WIDGET(c));
}

void lazy_forall(GtkContainer* c, gboolean, GtkCallback cb, gpointer data) {
  auto copy = impl_of(GTK_WIDGET(c))->items;  // the callback may remove children
  for (GtkWidget* child : copy) {
    if (child) cb(child, data);
  }
}

// Tab onto an item at the viewport's edge brings it into view, which builds
// the items beyond it, so the keyboard walks the whole list.
void lazy_set_focus_child(GtkContainer* c, GtkWidget* child) {
  GTK_CONTAINER_CLASS(qh_lazy_list_parent_class)->set_focus_child(c, child);
  Impl* s = impl_of(GTK_WIDGET(c));
  GtkAdjustment* a = s->mainAdj();
  if (!child || !a) return;
  GtkAllocation ca;
  gtk_widget_get_allocation(child, &ca);
  double start = s->setup.horizontal ? ca.x : ca.y, size = s->setup.horizontal ? ca.width : ca.height;
  double page = gtk_adjustment_get_page_size(a), value = gtk_adjustment_get_value(a);
  if (start < 0) {
    gtk_adjustment_set_value(a, value + start);
  } else if (start + size > page) {
    gtk_adjustment_set_value(a, value + std::min(start, start + size - page));
  }
}

GtkSizeRequestMode lazy_request_mode(GtkWidget* w) {
  return impl_of(w)->setup.horizontal ? GTK_SIZE_REQUEST_WIDTH_FOR_HEIGHT : GTK_SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void lazy_dispose(GObject* o) {
  Impl* s = QH_LAZY_LIST(o)->impl;
  s->scroll->release();
  s->setup.onRange = nullptr;
  G_OBJECT_CLASS(qh_lazy_list_parent_class)->dispose(o);
}

void lazy_finalize(GObject* o) {
  delete QH_LAZY_LIST(o)->impl;
  G_OBJECT_CLASS(qh_lazy_list_parent_class)->finalize(o);
}

void qh_lazy_list_class_init(LazyListClass* klass) {
  GObjectClass* oc = G_OBJECT_CLASS(klass);
  oc->set_property = lazy_set_property;
  oc->get_property = lazy_get_property;
  oc->dispose = lazy_dispose;
  oc->finalize = lazy_finalize;
  ScrollableState::installProperties(oc);
  auto* wc = GTK_WIDGET_CLASS(klass);
  wc->get_preferred_width = lazy_preferred_width;
  wc->get_preferred_height = lazy_preferred_height;
  wc->get_request_mode = lazy_request_mode;
  wc->realize = lazy_realize;
  wc->size_allocate = lazy_size_allocate;
  wc->draw = lazy_draw;
  auto* cc = GTK_CONTAINER_CLASS(klass);
  cc->add = lazy_add;
  cc->remove = lazy_remove;
  cc->forall = lazy_forall;
  cc->set_focus_child = lazy_set_focus_child;
  gtk_widget_class_set_css_name(wc, "qh-lazy-list");
}

void qh_lazy_list_init(LazyList* self) {
  self->impl = new Impl();
  self->impl->scroll.emplace(GTK_WIDGET(self), G_CALLBACK(adjustment_changed));
  gtk_widget_set_has_window(GTK_WIDGET(self), TRUE);
}

}  // namespace

GtkWidget* lazy_list_new() { return GTK_WIDGET(g_object_new(qh_lazy_list_get_type(), nullptr)); }

void lazy_list_configure(GtkWidget* list, LazyListSetup setup) {
  Impl* s = impl_of(list);
  bool recount = setup.itemCount != s->extents.size();
  s->setup = std::move(setup);
  if (recount) {
    s->extents.resize(s->setup.itemCount);
    s->asked = {-1, -1};
  }
  gtk_widget_queue_resize(list);
}

void lazy_list_set_items(GtkWidget* list, int first, const std::vector<GtkWidget*>& items) {
  Impl* s = impl_of(list);
  for (GtkWidget* old : std::vector<GtkWidget*>(s->items)) {
    if (old && std::find(items.begin(), items.end(), old) == items.end())
      gtk_container_remove(GTK_CONTAINER(list), old);
  }
  for (GtkWidget* c : items) {
    if (!c) continue;
    GtkWidget* p = gtk_widget_get_parent(c);
    if (p == list) continue;
    if (p) gtk_container_remove(GTK_CONTAINER(p), c);
    gtk_widget_set_parent(c, list);
  }
  s->items = items;
  s->first = first;
  s->asked = {-1, -1};
  gtk_widget_queue_resize(list);
}

void lazy_list_scroll_to(GtkWidget* list, double offset) {
  Impl* s = impl_of(list);
  GtkAdjustment* a = s->mainAdj();
  if (!a) return;
  double top = std::max(0.0, gtk_adjustment_get_upper(a) - gtk_adjustment_get_page_size(a));
  // Before the first layout, or past the estimate so far: the next layout
  // takes it, once the content's extent is known.
  s->pinned.reset();
  if (offset > top) {
    s->wanted = offset;
    gtk_widget_queue_allocate(list);
  }
  double v = std::min(offset, top);
  gtk_adjustment_set_value(a, s->setup.reverse ? top - v : v);
}

void lazy_list_show_item(GtkWidget* list, int index, double alignment) {
  Impl* s = impl_of(list);
  if (s->setup.itemCount <= 0) return;
  s->pinned = Impl::Pinned{index, alignment};
  s->wanted.reset();
  gtk_widget_queue_allocate(list);
}

std::optional<double> lazy_list_item_offset(GtkWidget* list, int index, double alignment) {
  Impl* s = impl_of(list);
  GtkAdjustment* a = s->mainAdj();
  if (!a || s->setup.itemCount <= 0) return std::nullopt;
  const double viewport = gtk_adjustment_get_page_size(a);
  if (viewport <= 0) return std::nullopt;
  const double top = std::max(0.0, s->content() - viewport);
  return std::clamp(s->offsetShowing(index, alignment, viewport), 0.0, top);
}

double lazy_list_offset(GtkWidget* list) {
  Impl* s = impl_of(list);
  GtkAdjustment* a = s->mainAdj();
  return a ? s->offsetOf(a) : 0;
}

}  // namespace engine::gtk
