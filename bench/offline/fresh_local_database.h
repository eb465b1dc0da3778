#pragma once
// A new, empty local database for each benchmark round, in a directory of
// its own under the system's temporary folder.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/offline_entity_registry.h"
#include "core/config/app_directories.h"
#include "core/offline/local_database.h"
#include "core/offline/offline_entities.h"
#include "engine/async/main_loop.h"

namespace bench {

inline void openFreshLocalDatabase(const std::string& name) {
  namespace fs = std::filesystem;
  static int run = 0;
  engine::runUntilComplete(hub::offline::LocalDatabase::closeForTesting());
  const fs::path dir =
      fs::temp_directory_path() / ("qh-" + name + "-" + std::to_string(getpid())) / std::to_string(run++);
  fs::remove_all(dir);
  fs::create_directories(dir);
  setenv("QH_DATABASE_DIR", dir.c_str(), 1);
  hub::useAppDirectories();
  hub::offline::installApplicationOfflineRegistry();
  engine::runUntilComplete(hub::offline::LocalDatabase::initialize());
  if (!hub::offline::LocalDatabase::isReady())
    throw std::runtime_error(hub::offline::LocalDatabase::lastError().value_or("no database"));
}

}  // namespace bench
