/*
 * Measures passwords in UTF-8 characters through GLib: "ééééé" is ten bytes but five characters,
 * so short.
 */
#include "features/auth/data/password_rules.h"

#include <glib.h>

namespace hub::auth {

bool isShortPassword(const std::string& password) {
  return g_utf8_strlen(password.c_str(), gssize(password.size())) < kMinPasswordLength;
}

}  // namespace hub::auth
