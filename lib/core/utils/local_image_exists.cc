/*
 * Answers with one GLib file test; an empty path gives false.
 */
#include "core/utils/local_image_exists.h"

#include <glib.h>

namespace hub {

bool localImageExists(const std::string& path) {
  return !path.empty() && g_file_test(path.c_str(), G_FILE_TEST_EXISTS);
}

}  // namespace hub
