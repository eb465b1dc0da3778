#pragma once
// What a picked file must be before it is uploaded: not empty, not larger
// than the server accepts, and by its content an image (or, where documents
// are allowed, a PDF). A file that fails gets a clear message and nothing is
// sent.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/async/task.h"

namespace hub {

enum class UploadKinds { imagesOnly, imagesAndPdf };

// The largest upload the server takes.
inline constexpr std::size_t kMaxUploadBytes = 10 * 1024 * 1024;

// The problem with `bytes` for an upload of `kinds`, or "" when there is none.
std::string uploadProblem(const std::vector<std::uint8_t>& bytes, UploadKinds kinds);

// Reads the file and returns its bytes; raises std::runtime_error with the
// problem's text (or the file system's) otherwise.
engine::Task<std::vector<std::uint8_t>> checkUploadFile(std::string path, UploadKinds kinds);

}  // namespace hub
