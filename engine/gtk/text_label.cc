#include "engine/gtk/text_label.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/gtk/wrapped_text_width.h"

namespace engine::gtk {
namespace {

struct TextLabel {
  GtkLabel parent_instance;
  // An input window of its own while it listens for clicks (tappable spans).
  GdkWindow* input;
  gboolean listening;
};

struct TextLabelClass {
  GtkLabelClass parent_class;
};

G_DEFINE_TYPE(TextLabel, qh_text_label, GTK_TYPE_LABEL)
#define QH_TEXT_LABEL(o) (G_TYPE_CHECK_INSTANCE_CAST((o), qh_text_label_get_type(), TextLabel))

// Below the label's own window (a selectable label's), as an event box
// round the label would lie.
void create_input(GtkWidget* w) {
  TextLabel* self = QH_TEXT_LABEL(w);
  if (self->input || !gtk_widget_get_realized(w)) return;
  GtkAllocation a;
  gtk_widget_get_allocation(w, &a);
  GdkWindowAttr attrs = {};
  attrs.window_type = GDK_WINDOW_CHILD;
  attrs.wclass = GDK_INPUT_ONLY;
  attrs.x = a.x;
  attrs.y = a.y;
  attrs.width = a.width;
  attrs.height = a.height;
  attrs.event_mask = gtk_widget_get_events(w) | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK;
  self->input = gdk_window_new(gtk_widget_get_window(w), &attrs, GDK_WA_X | GDK_WA_Y);
  gtk_widget_register_window(w, self->input);
  gdk_window_lower(self->input);
  if (gtk_widget_get_mapped(w)) gdk_window_show(self->input);
}

void text_label_realize(GtkWidget* w) {
  GTK_WIDGET_CLASS(qh_text_label_parent_class)->realize(w);
  if (QH_TEXT_LABEL(w)->listening) create_input(w);
}

void text_label_unrealize(GtkWidget* w) {
  TextLabel* self = QH_TEXT_LABEL(w);
  if (self->input) {
    gtk_widget_unregister_window(w, self->input);
    gdk_window_destroy(self->input);
    self->input = nullptr;
  }
  GTK_WIDGET_CLASS(qh_text_label_parent_class)->unrealize(w);
}

void text_label_map(GtkWidget* w) {
  GTK_WIDGET_CLASS(qh_text_label_parent_class)->map(w);
  if (GdkWindow* input = QH_TEXT_LABEL(w)->input) gdk_window_show(input);
}

void text_label_unmap(GtkWidget* w) {
  if (GdkWindow* input = QH_TEXT_LABEL(w)->input) gdk_window_hide(input);
  GTK_WIDGET_CLASS(qh_text_label_parent_class)->unmap(w);
}

void text_label_size_allocate(GtkWidget* w, GtkAllocation* a) {
  GTK_WIDGET_CLASS(qh_text_label_parent_class)->size_allocate(w, a);
  if (GdkWindow* input = QH_TEXT_LABEL(w)->input) gdk_window_move_resize(input, a->x, a->y, a->width, a->height);
}

// The widest letter spacing in the layout, whether it comes from the
// label's own attributes or from the style sheet, in whole pixels.
int letter_spacing_slack(GtkWidget* w) {
  PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(w));
  PangoAttrList* attrs = layout ? pango_layout_get_attributes(layout) : nullptr;
  if (!attrs) return 0;
  int widest = 0;
  PangoAttrIterator* it = pango_attr_list_get_iterator(attrs);
  do {
    if (auto* a = reinterpret_cast<PangoAttrInt*>(pango_attr_iterator_get(it, PANGO_ATTR_LETTER_SPACING))) {
      widest = std::max(widest, std::abs(a->value));
    }
  } while (pango_attr_iterator_next(it));
  pango_attr_iterator_destroy(it);
  return PANGO_PIXELS_CEIL(widest);
}

void add_slack(GtkWidget* w, int* min, int* nat) {
  int slack = letter_spacing_slack(w);
  if (slack == 0) return;
  GtkLabel* l = GTK_LABEL(w);
  // A label that can neither ellipsize nor wrap shows its whole line at its
  // minimum width too.
  bool squeezable = gtk_label_get_ellipsize(l) != PANGO_ELLIPSIZE_NONE || gtk_label_get_line_wrap(l);
  if (!squeezable) *min += slack;
  *nat += slack;
}

// ---- a wrapping label's request, measured word by word ---------------------
//
// GtkLabel finds a wrapping label's minimum width by laying its whole text
// out at width 0, for its width request and again for its height request,
// which costs most of what building a list of texts costs. These measure as
// GtkLabel does, step for step, with the minimum taken word by word
// (wrapped_minimum_width), for the labels that measure is exact for: wrapped,
// not ellipsized, upright, with no width in characters, no padding of their
// own and nothing from the style sheet round the text. Others, and texts the
// word-by-word measure does not hold for, are measured by GtkLabel.

bool style_adds_nothing(GtkWidget* w) {
  GtkStyleContext* style = gtk_widget_get_style_context(w);
  const GtkStateFlags state = gtk_style_context_get_state(style);
  GtkBorder margin, border, padding;
  gtk_style_context_get_margin(style, state, &margin);
  gtk_style_context_get_border(style, state, &border);
  gtk_style_context_get_padding(style, state, &padding);
  int min_width = 0, min_height = 0;
  gtk_style_context_get(style, state, "min-width", &min_width, "min-height", &min_height, nullptr);
  for (const GtkBorder& b : {margin, border, padding})
    if (b.left || b.right || b.top || b.bottom) return false;
  return min_width == 0 && min_height == 0;
}

bool measured_by_words(GtkWidget* w) {
  GtkLabel* l = GTK_LABEL(w);
  if (!gtk_label_get_line_wrap(l) || gtk_label_get_ellipsize(l) != PANGO_ELLIPSIZE_NONE ||
      gtk_label_get_angle(l) != 0 || gtk_label_get_width_chars(l) > -1)
    return false;
  int xpad = 0, ypad = 0;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_misc_get_padding(GTK_MISC(w), &xpad, &ypad);
  G_GNUC_END_IGNORE_DEPRECATIONS
  return xpad == 0 && ypad == 0 && style_adds_nothing(w);
}

// The layout GtkLabel measures `width` with (a new reference): its own while
// it is unallocated or already that wide, else a copy. `existing`, a layout
// this returned before, is reused.
PangoLayout* measuring_layout(GtkWidget* w, PangoLayout* existing, int width) {
  PangoLayout* own = gtk_label_get_layout(GTK_LABEL(w));
  if (existing) {
    if (existing != own) {
      pango_layout_set_width(existing, width);
      return existing;
    }
    g_object_unref(existing);
  }
  if (pango_layout_get_width(own) == width) return PANGO_LAYOUT(g_object_ref(own));
  if (gtk_widget_get_allocated_width(w) <= 1) {
    pango_layout_set_width(own, width);
    return PANGO_LAYOUT(g_object_ref(own));
  }
  PangoRectangle r;
  pango_layout_get_extents(own, nullptr, &r);
  if ((width == -1 || r.width <= width) && !pango_layout_is_wrapped(own) && !pango_layout_is_ellipsized(own))
    return PANGO_LAYOUT(g_object_ref(own));
  PangoLayout* copy = pango_layout_copy(own);
  pango_layout_set_width(copy, width);
  return copy;
}

struct TextWidths {
  int min, nat;  // pixels
};

std::optional<TextWidths> text_widths(GtkWidget* w) {
  PangoLayout* layout = measuring_layout(w, nullptr, -1);
  PangoRectangle widest;
  pango_layout_get_extents(layout, nullptr, &widest);
  const std::optional<int> smallest = wrapped_minimum_width(layout);
  if (smallest) {
    // Wrapping labels keep to their widest number of characters.
    const int chars = gtk_label_get_max_width_chars(GTK_LABEL(w));
    const int char_width = chars > -1 ? approximate_char_width(pango_layout_get_context(layout)) : 0;
    if (chars > -1 && widest.width > char_width * chars) {
      layout = measuring_layout(w, layout, std::max(*smallest, char_width * chars));
      pango_layout_get_extents(layout, nullptr, &widest);
    }
  }
  g_object_unref(layout);
  if (!smallest) return std::nullopt;
  return TextWidths{PANGO_PIXELS_CEIL(std::min(*smallest, widest.width)), PANGO_PIXELS_CEIL(widest.width)};
}

void text_label_get_preferred_width(GtkWidget* w, int* min, int* nat) {
  std::optional<TextWidths> text = measured_by_words(w) ? text_widths(w) : std::nullopt;
  if (text) {
    *min = text->min;
    *nat = text->nat;
  } else {
    GTK_WIDGET_CLASS(qh_text_label_parent_class)->get_preferred_width(w, min, nat);
  }
  add_slack(w, min, nat);
}

// The height at the natural width, as GtkLabel gives it when no width is
// proposed.
void text_label_get_preferred_height_and_baseline_for_width(GtkWidget* w, int width, int* min, int* nat,
                                                            int* min_baseline, int* nat_baseline) {
  std::optional<TextWidths> text = width < 0 && measured_by_words(w) ? text_widths(w) : std::nullopt;
  if (!text) {
    GTK_WIDGET_CLASS(qh_text_label_parent_class)
        ->get_preferred_height_and_baseline_for_width(w, width, min, nat, min_baseline, nat_baseline);
    return;
  }
  PangoLayout* layout = measuring_layout(w, nullptr, text->nat * PANGO_SCALE);
  int height = 0;
  pango_layout_get_pixel_size(layout, nullptr, &height);
  *min = *nat = height;
  const int baseline = std::max(0, pango_layout_get_baseline(layout) / PANGO_SCALE);
  if (min_baseline) *min_baseline = baseline;
  if (nat_baseline) *nat_baseline = baseline;
  g_object_unref(layout);
}

void text_label_get_preferred_height(GtkWidget* w, int* min, int* nat) {
  text_label_get_preferred_height_and_baseline_for_width(w, -1, min, nat, nullptr, nullptr);
}

void text_label_get_preferred_width_for_height(GtkWidget* w, int height, int* min, int* nat) {
  GTK_WIDGET_CLASS(qh_text_label_parent_class)->get_preferred_width_for_height(w, height, min, nat);
  add_slack(w, min, nat);
}

void qh_text_label_class_init(TextLabelClass* klass) {
  auto* wc = GTK_WIDGET_CLASS(klass);
  wc->get_preferred_width = text_label_get_preferred_width;
  wc->get_preferred_width_for_height = text_label_get_preferred_width_for_height;
  wc->get_preferred_height = text_label_get_preferred_height;
  wc->get_preferred_height_and_baseline_for_width = text_label_get_preferred_height_and_baseline_for_width;
  wc->realize = text_label_realize;
  wc->unrealize = text_label_unrealize;
  wc->map = text_label_map;
  wc->unmap = text_label_unmap;
  wc->size_allocate = text_label_size_allocate;
  // Style sheets address it as the label it is.
  gtk_widget_class_set_css_name(wc, "label");
}

void qh_text_label_init(TextLabel*) {}

}  // namespace

GtkWidget* text_label_new(const std::string& text) {
  GtkWidget* w = GTK_WIDGET(g_object_new(qh_text_label_get_type(), nullptr));
  if (!text.empty()) gtk_label_set_text(GTK_LABEL(w), text.c_str());
  return w;
}

GtkWidget* text_label_new_shown(const std::string& text) {
  GtkWidget* l = text_label_new(text);
  gtk_widget_show(l);
  return l;
}

void text_label_listen(GtkWidget* label) {
  QH_TEXT_LABEL(label)->listening = TRUE;
  create_input(label);
}

bool is_text_label(GtkWidget* widget) { return G_TYPE_CHECK_INSTANCE_TYPE(widget, qh_text_label_get_type()); }

GtkWidget* text_label_within(GtkWidget* widget) {
  while (widget && !is_text_label(widget)) {
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* kids = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* only = kids && !kids->next ? GTK_WIDGET(kids->data) : nullptr;
    g_list_free(kids);
    widget = only;
  }
  return widget;
}

}  // namespace engine::gtk
