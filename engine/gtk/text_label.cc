#include "engine/gtk/text_label.h"

#include <algorithm>
#include <cstdlib>

namespace engine::gtk {
namespace {

struct TextLabel {
  GtkLabel parent_instance;
};

struct TextLabelClass {
  GtkLabelClass parent_class;
};

G_DEFINE_TYPE(TextLabel, qh_text_label, GTK_TYPE_LABEL)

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

void text_label_get_preferred_width(GtkWidget* w, int* min, int* nat) {
  GTK_WIDGET_CLASS(qh_text_label_parent_class)->get_preferred_width(w, min, nat);
  add_slack(w, min, nat);
}

void text_label_get_preferred_width_for_height(GtkWidget* w, int height, int* min, int* nat) {
  GTK_WIDGET_CLASS(qh_text_label_parent_class)->get_preferred_width_for_height(w, height, min, nat);
  add_slack(w, min, nat);
}

void qh_text_label_class_init(TextLabelClass* klass) {
  auto* wc = GTK_WIDGET_CLASS(klass);
  wc->get_preferred_width = text_label_get_preferred_width;
  wc->get_preferred_width_for_height = text_label_get_preferred_width_for_height;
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
