/*
 * Decides a CSV file's encoding from its bytes and returns the text as UTF-8. Byte-order marks are
 * tested first; otherwise one scan records the first stray byte and whether any multi-byte UTF-8
 * occurs, and those two facts choose between keeping, converting and refusing the text.
 */
#include "platform/csv/csv_text.h"

#include <glib.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/csv/csv_reader.h"

namespace platform {
namespace {

constexpr const char* kSaveAsUtf8 = " Save it as CSV UTF-8 and choose it again.";

// Windows-1252 at 0x80…0x9F; the five bytes it leaves undefined keep their
// own number, as the other single-byte code pages do.
constexpr char32_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string fromWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (const char byte : bytes) {
    const auto b = static_cast<std::uint8_t>(byte);
    // Only 0x80 to 0x9F need the table: 0x80 becomes U+20AC, while 0xE9 is already U+00E9.
    const char32_t c = b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : char32_t(b);
    char units[6];
    out.append(units, static_cast<std::size_t>(g_unichar_to_utf8(static_cast<gunichar>(c), units)));
  }
  return out;
}

std::string fromUtf16(std::string_view bytes, const char* encoding) {
  GError* error = nullptr;
  gsize written = 0;
  std::unique_ptr<gchar, decltype(&g_free)> text(
      g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8", encoding, nullptr, &written, &error),
      &g_free);
  if (!text) {
    g_clear_error(&error);
    throw CsvTextError(std::string("The file is marked as UTF-16 text but does not read as such.") + kSaveAsUtf8);
  }
  // The explicit length keeps text that contains NUL characters whole.
  return std::string(text.get(), written);
}

struct Utf8Scan {
  std::optional<std::size_t> firstStray;  // offset of the first byte that is not UTF-8
  bool multiByte = false;                 // a valid sequence of two bytes or more
};

Utf8Scan scanUtf8(std::string_view bytes) {
  Utf8Scan scan;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const gchar* end = nullptr;
    const gchar* start = bytes.data() + at;
    const bool valid = g_utf8_validate(start, static_cast<gssize>(bytes.size() - at), &end);
    // Looks only at the stretch that validated, so a stray high byte does not count as multi-byte
    // text.
    for (const gchar* p = start; p < end && !scan.multiByte; ++p)
      scan.multiByte = static_cast<std::uint8_t>(*p) >= 0x80;
    if (valid) break;
    at = static_cast<std::size_t>(end - bytes.data());
    if (!scan.firstStray) scan.firstStray = at;
    // Scanning resumes after the stray byte, because a valid sequence may still follow. In the
    // bytes "caf", E9, space, C3 A9 the stray is at offset 3 and the later pair sets multiByte, so
    // the file is refused.
    ++at;
  }
  return scan;
}

}  // namespace

std::string csvTextFromBytes(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return fromUtf16(bytes.substr(2), "UTF-16LE");
  if (bytes.starts_with("\xFE\xFF")) return fromUtf16(bytes.substr(2), "UTF-16BE");
  const bool marked = bytes.starts_with("\xEF\xBB\xBF");
  if (marked) bytes.remove_prefix(3);
  const Utf8Scan scan = scanUtf8(bytes);
  if (!scan.firstStray) return std::string(bytes);
  // A UTF-8 mark rules out Windows-1252 even when no multi-byte sequence was found.
  if (!scan.multiByte && !marked) return fromWindows1252(bytes);
  throw CsvTextError(csvLineProblem(csvLineAt(bytes, *scan.firstStray), "holds a byte that is not UTF-8 text.") +
                     kSaveAsUtf8);
}

}  // namespace platform
