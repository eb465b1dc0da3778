/*
 * Holds a text and its selection; the setters all end in setValue, which clamps, compares and then
 * notifies. Selection offsets count code points, not bytes.
 */
#include "engine/ui/text_editing_controller.h"

#include <algorithm>

namespace engine {

// Continuation bytes look like 10xxxxxx and are skipped, so a three-byte "né" counts 2.
int codePointCount(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

TextEditingController::TextEditingController(std::string text) {
  value_.text = std::move(text);
  value_.selection = TextSelection::collapsed(codePointCount(value_.text));
}

void TextEditingController::setText(std::string text) {
  TextEditValue v;
  v.text = std::move(text);
  v.selection = TextSelection::collapsed(codePointCount(v.text));
  setValue(std::move(v));
}

void TextEditingController::setSelection(TextSelection s) {
  TextEditValue v = value_;
  v.selection = s;
  setValue(std::move(v));
}

void TextEditingController::setValue(TextEditValue v) {
  int n = codePointCount(v.text);
  v.selection.base = std::clamp(v.selection.base, 0, n);
  v.selection.extent = std::clamp(v.selection.extent, 0, n);
  // Compared after clamping, so an out-of-range selection that lands on the current one notifies
  // nobody.
  if (v == value_) return;
  value_ = std::move(v);
  notifyListeners();
}

}  // namespace engine
