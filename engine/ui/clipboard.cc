/*
 * Routes text to the installed backend, else to process memory, which is nullopt until first set.
 */
#include "engine/ui/clipboard.h"

namespace engine::clipboard {

namespace {
ClipboardBackend* g_backend = nullptr;
std::optional<std::string> g_memory;
}  // namespace

void setText(const std::string& text) {
  if (g_backend) {
    g_backend->setText(text);
  } else {
    g_memory = text;
  }
}

Task<std::optional<std::string>> getText() {
  if (g_backend) return g_backend->getText();
  return ready(g_memory);
}

// The pointer is not owned; null switches back to g_memory.
void setBackend(ClipboardBackend* backend) { g_backend = backend; }

}  // namespace engine::clipboard
