#pragma once
// TextEditingController: the text and selection of a text field. Setting the
// text moves the cursor to its end; listeners hear every change.

#include <string>

#include "engine/ui/listenable.h"
#include "engine/ui/primitives/controls.h"

namespace engine {

class TextEditingController : public ChangeNotifier {
 public:
  explicit TextEditingController(std::string text = {});

  const std::string& text() const { return value_.text; }
  const TextSelection& selection() const { return value_.selection; }
  const TextEditValue& value() const { return value_; }

  void setText(std::string text);      // cursor to the end
  void setSelection(TextSelection s);  // clamped to the text
  void setValue(TextEditValue v);
  void clear() { setText({}); }

 private:
  TextEditValue value_;
};

// Number of Unicode code points in UTF-8 text.
int codePointCount(const std::string& utf8);

}  // namespace engine
