#pragma once
// Saving bytes where the user chooses: the desktop's save dialog, then the
// bytes written into the chosen folder under the chosen name (an existing
// file is never replaced, see saveBytesToFile). Nothing is written when the
// user cancels.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.h"

namespace hub {

struct SaveAsOptions {
  std::string title;
  std::string suggestedName;
  std::string typeLabel;
  std::vector<std::string> extensions;  // none: any file
};

// The path written, or none when the user cancelled. Raises the file system's error.
engine::Task<std::optional<std::string>> saveBytesAs(std::vector<std::uint8_t> bytes, SaveAsOptions options);

}  // namespace hub
