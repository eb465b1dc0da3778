#include "engine/gtk/wrapped_text_width.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

namespace engine::gtk {
namespace {

// Both maps are read for every text measured; they are dropped whole when
// full (a screen's texts fill a few hundred entries).
constexpr size_t kMaxEntries = 4096;

template <typename Map>
void make_room(Map& map) {
  if (map.size() >= kMaxEntries) map.clear();
}

// What shapes a text besides its own attributes: the context's font,
// language, direction, resolution and font options.
std::string context_key(PangoContext* c) {
  std::string key;
  char* font = pango_font_description_to_string(pango_context_get_font_description(c));
  key += font;
  g_free(font);
  key += '|';
  key += pango_language_to_string(pango_context_get_language(c));
  key += '|' + std::to_string(pango_context_get_base_dir(c)) + ',' + std::to_string(pango_context_get_base_gravity(c)) +
         ',' + std::to_string(pango_context_get_gravity_hint(c)) + ',' +
         std::to_string(pango_context_get_round_glyph_positions(c)) + ',' +
         std::to_string(pango_cairo_context_get_resolution(c));
  if (const cairo_font_options_t* o = pango_cairo_context_get_font_options(c))
    key += ',' + std::to_string(cairo_font_options_hash(o));
  key += '|' + std::to_string(reinterpret_cast<std::uintptr_t>(pango_context_get_font_map(c)));
  return key;
}

// Whether every attribute covers the whole text: a word then takes them as
// they are.
bool attributes_uniform(PangoAttrList* attrs, int length) {
  if (!attrs) return true;
  PangoAttrIterator* it = pango_attr_list_get_iterator(attrs);
  int start = 0, end = 0;
  pango_attr_iterator_range(it, &start, &end);
  pango_attr_iterator_destroy(it);
  return start == 0 && end >= length;
}

// Whether each of the text's lines is one run: one font, script and
// direction, which a word laid out alone keeps.
bool lines_single_run(PangoLayout* layout) {
  for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
    auto* line = static_cast<PangoLayoutLine*>(l->data);
    if (line->runs && line->runs->next) return false;
  }
  return true;
}

}  // namespace

std::optional<int> wrapped_minimum_width(PangoLayout* layout) {
  const char* text = pango_layout_get_text(layout);
  const int length = static_cast<int>(std::strlen(text));
  if (length == 0 || std::strchr(text, '\t') || pango_layout_get_tabs(layout) || pango_layout_get_indent(layout) != 0)
    return std::nullopt;
  PangoAttrList* attrs = pango_layout_get_attributes(layout);
  if (!attributes_uniform(attrs, length) || !lines_single_run(layout)) return std::nullopt;

  static std::unordered_map<std::string, int> words;
  std::string key = context_key(pango_layout_get_context(layout));
  key += '|' + std::to_string(pango_layout_get_wrap(layout)) + '|';
  if (attrs) {
    char* a = pango_attr_list_to_string(attrs);
    key += a;
    g_free(a);
  }
  if (const PangoFontDescription* own = pango_layout_get_font_description(layout)) {
    char* f = pango_font_description_to_string(own);
    key += f;
    g_free(f);
  }
  key += '\x1f';
  const size_t prefix = key.size();

  int n = 0;
  const PangoLogAttr* breaks = pango_layout_get_log_attrs_readonly(layout, &n);
  const int chars = n - 1;
  PangoLayout* alone = nullptr;
  int widest = 0;
  const char* word = text;
  const bool byChar = pango_layout_get_wrap(layout) != PANGO_WRAP_WORD;
  for (int at = 0; at < chars;) {
    int end = at + 1;
    while (end < chars && !breaks[end].is_line_break) ++end;
    const char* next = g_utf8_offset_to_pointer(word, end - at);
    // A line that wraps after white space draws its last white character
    // with no width, and wrapped by character every white character ends
    // a line of its own; a paragraph's last line keeps its white space.
    int shown = end;
    if (end < chars && !breaks[end].is_mandatory_break) {
      if (breaks[shown - 1].is_white) --shown;
      while (byChar && shown > at && breaks[shown - 1].is_white) --shown;
    }
    if (shown == at) {
      word = next;
      at = end;
      continue;
    }
    key.resize(prefix);
    key.append(word, static_cast<const char*>(g_utf8_offset_to_pointer(word, shown - at)));
    auto found = words.find(key);
    if (found == words.end()) {
      if (!alone) {
        alone = pango_layout_copy(layout);
        pango_layout_set_width(alone, 0);
      }
      pango_layout_set_text(alone, key.data() + prefix, static_cast<int>(key.size() - prefix));
      PangoRectangle logical;
      pango_layout_get_extents(alone, nullptr, &logical);
      make_room(words);
      found = words.emplace(key, logical.width).first;
    }
    widest = std::max(widest, found->second);
    word = next;
    at = end;
  }
  if (alone) g_object_unref(alone);
  return widest;
}

int approximate_char_width(PangoContext* context) {
  static std::unordered_map<std::string, int> widths;
  std::string key = context_key(context);
  auto found = widths.find(key);
  if (found != widths.end()) return found->second;
  PangoFontMetrics* metrics = pango_context_get_metrics(context, pango_context_get_font_description(context),
                                                        pango_context_get_language(context));
  const int width = std::max(pango_font_metrics_get_approximate_char_width(metrics),
                             pango_font_metrics_get_approximate_digit_width(metrics));
  pango_font_metrics_unref(metrics);
  make_room(widths);
  widths.emplace(key, width);
  return width;
}

}  // namespace engine::gtk
