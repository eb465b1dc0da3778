/*
 * Registers the application id and the names of the four override variables with platform::dirs in
 * one call; it looks up no directory itself.
 */
#include "core/config/app_directories.h"

#include "platform/dirs/user_dirs.h"

namespace hub {

void useAppDirectories() {
  platform::dirs::configure({.applicationId = kApplicationId,
                             .documentsVariable = "QH_DOCUMENTS_DIR",
                             .applicationSupportVariable = "QH_APP_SUPPORT_DIR",
                             .databaseVariable = "QH_DATABASE_DIR",
                             .configVariable = "QH_CONFIG_DIR"});
}

}  // namespace hub
