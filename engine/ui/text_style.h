#pragma once
// TextStyle: every field optional so that a style can be laid over another
// (a primitive's own style over the theme's default).

#include <optional>
#include <string>

#include "engine/ui/color.h"

namespace engine {

enum class TextDecoration { None, Underline, LineThrough };

struct TextStyle {
  std::optional<double> fontSize;
  std::optional<int> fontWeight;  // 100..900
  std::optional<Color> color;
  std::optional<double> letterSpacing;
  std::optional<double> height;  // line height as a multiple of the font size
  std::optional<std::string> fontFamily;
  std::optional<bool> italic;
  std::optional<TextDecoration> decoration;

  // Fields set in `over` win.
  TextStyle merged(const TextStyle& over) const {
    TextStyle r = *this;
    if (over.fontSize) r.fontSize = over.fontSize;
    if (over.fontWeight) r.fontWeight = over.fontWeight;
    if (over.color) r.color = over.color;
    if (over.letterSpacing) r.letterSpacing = over.letterSpacing;
    if (over.height) r.height = over.height;
    if (over.fontFamily) r.fontFamily = over.fontFamily;
    if (over.italic) r.italic = over.italic;
    if (over.decoration) r.decoration = over.decoration;
    return r;
  }
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

}  // namespace engine
