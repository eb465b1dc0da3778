#include "platform/crypto/uuid.h"

#include <glib.h>

namespace platform {

std::string uuidV4() {
  gchar* text = g_uuid_string_random();
  std::string out(text);
  g_free(text);
  return out;
}

}  // namespace platform
