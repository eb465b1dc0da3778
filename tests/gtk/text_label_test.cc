// A text label asks for the sizes a GtkLabel with the same text, attributes
// and wrapping asks for (plus its letter spacing on top of its natural
// width), whichever way it measures them.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/gtk/text_label.h"

namespace gtk_tests {
namespace {

// Builds labels in pairs, one from text_label_new() and one plain GtkLabel, and compares the five
// numbers that sizesOf() reads back from each. Both go through the same gtk_label_* setters, so
// the custom label has to be a GtkLabel too. The first test sends a grid of styles, wrap modes,
// alignments and texts through shape() and measures the pairs twice: once after they are shown,
// and again after they have been allocated and given a longer text. The second test sets
// ellipsizing and line limits, which shape() leaves alone.
struct Style {
  int weight;
  double size;
  double spacing;
  bool italic;
};

// The defaulted comparison covers all five fields, so one EXPECT_EQ on two Sizes checks widths,
// heights and baseline together.
struct Sizes {
  int minWidth, natWidth, minHeight, natHeight, baseline;
  bool operator==(const Sizes&) const = default;
};

// GoogleTest finds this operator through the namespace of Sizes and prints a mismatch as readable
// numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Sizes& s) {
  return os << "width " << s.minWidth << ".." << s.natWidth << ", height " << s.minHeight << ".." << s.natHeight
            << ", baseline " << s.baseline;
}

Sizes sizesOf(GtkWidget* label) {
  Sizes s{};
  gtk_widget_get_preferred_width(label, &s.minWidth, &s.natWidth);
  int unused = 0;
  // A width of -1 means that no width is given. The baseline kept is the one for the minimum
  // height; the one for the natural height goes into unused.
  gtk_widget_get_preferred_height_and_baseline_for_width(label, -1, &s.minHeight, &s.natHeight, &s.baseline, &unused);
  return s;
}

void shape(GtkWidget* label, const std::string& text, const Style& style, PangoWrapMode mode, int align, bool partial) {
  GtkLabel* l = GTK_LABEL(label);
  gtk_label_set_text(l, text.c_str());
  PangoAttrList* attrs = pango_attr_list_new();
  // Inserting hands the attribute over to the list, so it is not freed here. Absolute sizes are in
  // Pango units: 12 becomes 12 * 1024 = 12288.
  pango_attr_list_insert(attrs, pango_attr_size_new_absolute(static_cast<int>(style.size * PANGO_SCALE)));
  pango_attr_list_insert(attrs, pango_attr_weight_new(static_cast<PangoWeight>(style.weight)));
  // Without spacing the attribute is left out altogether, and expectSame() then finds none to add.
  // A spacing of 0.35 is cut to 358 units, and -1.0 becomes -1024.
  if (style.spacing != 0)
    pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(static_cast<int>(style.spacing * PANGO_SCALE)));
  if (style.italic) pango_attr_list_insert(attrs, pango_attr_style_new(PANGO_STYLE_ITALIC));
  if (partial) {
    // A bold span over the first two bytes, as a rich text has.
    PangoAttribute* bold = pango_attr_weight_new(PANGO_WEIGHT_HEAVY);
    bold->start_index = 0;
    // The end index is exclusive and counts UTF-8 bytes, so the span covers two letters of "Page"
    // but just the first letter of "Ünïcödé".
    bold->end_index = 2;
    pango_attr_list_insert(attrs, bold);
  }
  gtk_label_set_attributes(l, attrs);
  // The label holds its own reference to the list, so this drops just the one made here.
  pango_attr_list_unref(attrs);
  gtk_label_set_line_wrap(l, TRUE);
  gtk_label_set_line_wrap_mode(l, mode);
  gtk_label_set_max_width_chars(l, 80);
  gtk_label_set_justify(l, align == 0 ? GTK_JUSTIFY_LEFT : align == 1 ? GTK_JUSTIFY_CENTER : GTK_JUSTIFY_RIGHT);
  // Maps 0, 1 and 2 to 0, 0.5 and 1, in step with the justification chosen above.
  gtk_label_set_xalign(l, align * 0.5f);
}

TEST(TextLabel, WrappingTextAsksForWhatGtkLabelAsksFor) {
  const std::vector<std::string> texts = {
      "Mon, 15 Dec 2026",
      "123 eggs",
      "12.5 kg feed",
      "Page 12 of 46",
      "W",
      " ",
      "  leading",
      "trailing  ",
      "a-b-c x/y/z e.g. done.",
      "i  i",
      "a  b   c",
      "fi fl ffi AVAWAYA To",
      "Ünïcödé straße, L'été, −12 °C, 100%",
      "Supercalifragilisticexpialidocious",
      "a first line\nand a longer second line",
      "Start logging eggs, feed, and observations to see them here—by date and by group.",
      "A text far longer than eighty characters, which a wrapping label keeps to its widest number of characters "
      "per line however wide it could be.",
      "Ферма «Ранок»: 1 250 несучок, корм 12,5 т",
      "Ελληνικά κείμενα και λέξεις",
      "(12) [34] 56%",
      "a\r\nb then \r a longer one",
      "first\n\n  indented\n",
      // Measured by GtkLabel itself: fonts mixed in a line, tabs, right-to-left.
      "emoji 🐔🥚 ok",
      "tab\there",
      "مرحبا بالعالم",
      "שלום עולם 123",
      "English then مرحبا",
  };
  const std::vector<Style> styles = {
      {400, 12, 0, false}, {700, 15, 0, false}, {600, 12, 0.35, false}, {800, 36, -1.0, false}, {400, 12, 0, true}};
  // A scroller keeps the window small however tall its hundreds of labels are.
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 600, 400);
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(scroller), box);
  gtk_container_add(GTK_CONTAINER(window), scroller);
  // Borrowed pointers: the box owns the labels, and they stay valid until the window is destroyed
  // at the end of the test.
  std::vector<std::pair<GtkWidget*, GtkWidget*>> pairs;
  for (const Style& style : styles)
    for (PangoWrapMode mode : {PANGO_WRAP_WORD_CHAR, PANGO_WRAP_WORD})
      for (int align = 0; align < 3; ++align)
        for (bool partial : {false, true})
          for (const std::string& text : texts) {
            // The bold span is tried with left alignment alone. That leaves four combinations of
            // alignment and span, so 5 styles * 2 wrap modes * 4 * 27 texts make 1080 pairs.
            if (partial && align > 0) continue;
            GtkWidget* ours = engine::gtk::text_label_new();
            GtkWidget* theirs = gtk_label_new(nullptr);
            shape(ours, text, style, mode, align, partial);
            shape(theirs, text, style, mode, align, partial);
            for (GtkWidget* l : {ours, theirs}) gtk_box_pack_start(GTK_BOX(box), l, FALSE, FALSE, 0);
            pairs.emplace_back(ours, theirs);
          }
  gtk_widget_show_all(window);
  auto expectSame = [&](const char* when) {
    for (auto [ours, theirs] : pairs) {
      Sizes expected = sizesOf(theirs);
      // The letter spacing a label asks for on top of its natural width.
      PangoAttrIterator* it = pango_attr_list_get_iterator(gtk_label_get_attributes(GTK_LABEL(theirs)));
      // A new iterator stands on the range that starts at byte 0, and shape() spaces the whole
      // text, so one look is enough. The absolute value is rounded up to whole pixels: 358 units
      // add 1 px, and so do -1024.
      if (auto* a = reinterpret_cast<PangoAttrInt*>(pango_attr_iterator_get(it, PANGO_ATTR_LETTER_SPACING)))
        expected.natWidth += PANGO_PIXELS_CEIL(std::abs(a->value));
      // The attribute belongs to the list and the iterator to the caller, so only the iterator is
      // freed.
      pango_attr_iterator_destroy(it);
      EXPECT_EQ(sizesOf(ours), expected) << when << ": \"" << gtk_label_get_text(GTK_LABEL(theirs)) << "\"";
    }
  };
  expectSame("new");
  // Allocated labels measure copies of their layouts.
  while (gtk_events_pending()) gtk_main_iteration();
  for (auto [ours, theirs] : pairs) {
    // GTK starts a widget at a width of 1, so a larger one proves that the allocation has taken
    // place.
    ASSERT_GT(gtk_widget_get_allocated_width(ours), 1);
    // The text is copied first because gtk_label_get_text() returns the label's own buffer, which
    // gtk_label_set_text() replaces.
    const std::string text = std::string(gtk_label_get_text(GTK_LABEL(theirs))) + " and more";
    for (GtkWidget* l : {ours, theirs}) gtk_label_set_text(GTK_LABEL(l), text.c_str());
  }
  expectSame("allocated");
  gtk_widget_destroy(window);
}

TEST(TextLabel, EllipsizedAndSingleLineTextsAskForWhatGtkLabelAsksFor) {
  GtkWidget* window = gtk_offscreen_window_new();
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  struct Case {
    const char* text;
    bool wrap;
    PangoEllipsizeMode ellipsize;
    int lines;
  };
  // A line count of -1 sets no limit. The limit of 2 is paired with both wrapping and ellipsizing,
  // since GtkLabel applies it only when both are on.
  const Case cases[] = {{"Plain text with ellipsis that goes on", false, PANGO_ELLIPSIZE_END, -1},
                        {"Two lines at most, then an ellipsis at the end of the second", true, PANGO_ELLIPSIZE_END, 2},
                        {"One line, never cut", false, PANGO_ELLIPSIZE_NONE, -1}};
  for (const Case& c : cases) {
    GtkWidget* ours = engine::gtk::text_label_new(c.text);
    GtkWidget* theirs = gtk_label_new(c.text);
    for (GtkWidget* l : {ours, theirs}) {
      gtk_label_set_line_wrap(GTK_LABEL(l), c.wrap);
      gtk_label_set_line_wrap_mode(GTK_LABEL(l), PANGO_WRAP_WORD_CHAR);
      gtk_label_set_ellipsize(GTK_LABEL(l), c.ellipsize);
      gtk_label_set_lines(GTK_LABEL(l), c.lines);
      gtk_box_pack_start(GTK_BOX(box), l, FALSE, FALSE, 0);
    }
    // Repeated for each case because the two labels just packed are still hidden.
    gtk_widget_show_all(window);
    // No letter spacing is set in these cases, so the sizes are compared without the correction
    // that expectSame() makes.
    EXPECT_EQ(sizesOf(ours), sizesOf(theirs)) << c.text;
  }
  gtk_widget_destroy(window);
}

}  // namespace
}  // namespace gtk_tests
