#pragma once
// Clipboard access. The host installs a backend (the GTK clipboard); without
// one the text is kept in memory, which is what headless tests see.

#include <optional>
#include <string>

#include "engine/async/task.h"

namespace engine {

class ClipboardBackend {
 public:
  virtual ~ClipboardBackend() = default;
  virtual void setText(const std::string& text) = 0;
  virtual Task<std::optional<std::string>> getText() = 0;
};

namespace clipboard {
void setText(const std::string& text);
Task<std::optional<std::string>> getText();
// Not owned; null restores the in-memory clipboard.
void setBackend(ClipboardBackend* backend);
}  // namespace clipboard

}  // namespace engine
