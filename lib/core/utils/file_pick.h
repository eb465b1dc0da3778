#pragma once
// Choosing one local file of given extensions with the desktop's file
// chooser. The size comes from the file system before anything is read, so a
// caller can refuse a huge file without loading it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.h"

namespace hub {

struct PickedFile {
  std::string path;
  std::string name;
  // None when the file system cannot tell (the read then says why).
  std::optional<std::uint64_t> size;
};

// The chosen file, or none when the user cancelled. `mimeTypes` ("audio/*")
// narrow the chooser beside the extensions; neither given: any file. A
// `title` names the chooser's window.
engine::Task<std::optional<PickedFile>> pickOneFile(std::string typeLabel, std::vector<std::string> extensions,
                                                    std::vector<std::string> mimeTypes = {}, std::string title = {});

}  // namespace hub
