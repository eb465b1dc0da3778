#pragma once
// The vet contributions export: what a ZIP archive begins with, and the name
// it is suggested to be saved under.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/intl/date_time.h"

namespace hub::admin {

// Not empty and beginning with a ZIP local file header ("PK\x03\x04").
bool isZipArchive(const std::vector<std::uint8_t>& bytes);
// "vet-contributions-YYYY-MM-DD.zip", the local date of `now`.
std::string vetExportFileName(const platform::DateTime& now);

}  // namespace hub::admin
