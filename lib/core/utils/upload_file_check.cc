/*
 * Judges a file by its size and leading bytes, so its extension neither helps nor hurts.
 * checkUploadFile tests the size on disk, reads the file, then passes the bytes to uploadProblem
 * and raises any text it returns.
 */
#include "core/utils/upload_file_check.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cstring>
#include <stdexcept>

#include "core/utils/file_bytes.h"

namespace hub {
namespace {

bool startsWith(const std::vector<std::uint8_t>& bytes, const char* magic, size_t offset = 0) {
  // strlen stops at a zero byte, so a magic must not contain one.
  const size_t n = std::strlen(magic);
  return bytes.size() >= offset + n && std::memcmp(bytes.data() + offset, magic, n) == 0;
}

bool isImage(const std::vector<std::uint8_t>& b) {
  // WebP needs two matches: RIFF at 0 and WEBP at 8, past the four size bytes between them.
  return (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) || startsWith(b, "\x89PNG\r\n\x1a\n") ||
         startsWith(b, "GIF87a") || startsWith(b, "GIF89a") || (startsWith(b, "RIFF") && startsWith(b, "WEBP", 8)) ||
         startsWith(b, "BM");
}

std::string sizeText() { return std::to_string(kMaxUploadBytes / (1024 * 1024)) + " MB"; }

}  // namespace

std::string uploadProblem(const std::vector<std::uint8_t>& bytes, UploadKinds kinds) {
  if (bytes.empty()) return "The selected file is empty.";
  // Exactly 10485760 bytes still passes.
  if (bytes.size() > kMaxUploadBytes)
    return "The selected file is larger than " + sizeText() + ", the most the server accepts.";
  if (isImage(bytes)) return {};
  if (kinds == UploadKinds::imagesAndPdf) {
    if (startsWith(bytes, "%PDF-")) return {};
    return "The selected file is not an image (JPEG, PNG, WebP, GIF or BMP) or a PDF document.";
  }
  return "The selected file is not an image (JPEG, PNG, WebP, GIF or BMP).";
}

engine::Task<std::vector<std::uint8_t>> checkUploadFile(std::string path, UploadKinds kinds) {
  // Refuse a huge file before reading all of it into memory.
  GStatBuf st;
  if (g_stat(path.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_size) > kMaxUploadBytes)
    throw std::runtime_error("The selected file is larger than " + sizeText() + ", the most the server accepts.");
  // The bytes are measured again below, as stat may have failed or the file may have grown since.
  std::vector<std::uint8_t> bytes = readFileBytes(path);
  if (auto problem = uploadProblem(bytes, kinds); !problem.empty()) throw std::runtime_error(problem);
  co_return bytes;
}

}  // namespace hub
