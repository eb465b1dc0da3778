#pragma once
// Each test gets its own database directory under the scratch folder and
// starts with the local database closed and nobody signed in.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/offline_entity_registry.h"
#include "core/config/app_directories.h"
#include "core/offline/local_database.h"
#include "core/offline/local_owner.h"
#include "core/offline/offline_entities.h"
#include "engine/async/main_loop.h"
#include "platform/sqlite/database.h"

namespace hub::offline::testing {

using engine::runUntilComplete;
namespace fs = std::filesystem;

class LocalStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* root = std::getenv("QH_TEST_TMP");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ =
        fs::path(root ? root : fs::temp_directory_path().string()) / "offline" / info->test_suite_name() / info->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setenv("QH_DATABASE_DIR", dir_.c_str(), 1);
    useAppDirectories();
    installApplicationOfflineRegistry();
    runUntilComplete(LocalDatabase::closeForTesting());
    LocalOwner::signOut();
  }

  void TearDown() override {
    LocalDatabase::setUpgradeStepHookForTesting({});
    runUntilComplete(LocalDatabase::closeForTesting());
    LocalOwner::signOut();
  }

  std::string databasePath() const { return (dir_ / LocalDatabase::kFileName).string(); }

  // Opens the local database and fails the test when that does not work.
  std::shared_ptr<platform::sqlite::Database> openLocal() {
    runUntilComplete(LocalDatabase::initialize());
    EXPECT_TRUE(LocalDatabase::isReady()) << LocalDatabase::lastError().value_or("");
    return LocalDatabase::databaseIfReady();
  }

  platform::sqlite::Rows sql(const std::string& statement, platform::sqlite::Args args = {}) {
    return runUntilComplete(LocalDatabase::database()->rawQuery(statement, std::move(args)));
  }

  fs::path dir_;
};

}  // namespace hub::offline::testing
