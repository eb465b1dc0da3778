#pragma once
// What the console's file tests share: the file selector's "save" answering
// a chosen path (none: cancelled) and the smallest PNG a viewer can decode.

#include <glib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/embed/messenger.h"

namespace hub::admin::testing {

// The file selector's "save" answers `target` (none: cancelled); `asked`
// counts the saves asked for, other calls are not counted.
struct SaveChooser {
  std::optional<std::string> target;
  int asked = 0;
  engine::Messenger::ScopedHandler handler{"quorvel_hub/file_selector",
                                           [this](engine::MethodCall call) -> engine::Task<nlohmann::json> {
                                             if (call.method != "save") co_return nlohmann::json();
                                             ++asked;
                                             if (!target) co_return nlohmann::json();
                                             co_return nlohmann::json(*target);
                                           }};
};

// A one-pixel PNG.
inline std::string onePixelPng() {
  gsize size = 0;
  guchar* raw = g_base64_decode(
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==", &size);
  std::string out(reinterpret_cast<char*>(raw), size);
  g_free(raw);
  return out;
}

}  // namespace hub::admin::testing
