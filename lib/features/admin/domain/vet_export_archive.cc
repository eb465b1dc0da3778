/*
 * Recognises a ZIP by its first four bytes, testing the length before indexing, and names an
 * export by the ten-character date prefix of the local ISO time.
 */
#include "features/admin/domain/vet_export_archive.h"

namespace hub::admin {

bool isZipArchive(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 0x03 && bytes[3] == 0x04;
}

std::string vetExportFileName(const platform::DateTime& now) {
  return "vet-contributions-" + now.toLocal().toIso8601().substr(0, 10) + ".zip";
}

}  // namespace hub::admin
