/*
 * Checks that tokens kept through TokenStorage outlive the process that saved them, and that
 * values from the old preferences file are taken over. The first test seeds that file, saves new
 * tokens and then starts this same executable again, filtered to the second test, which reads them
 * back in a new process. An environment flag tells the two runs apart, and each test skips itself
 * in the other's run. The processes share the preferences path and the secret store, so the tokens
 * are cleared only after the child has ended.
 */
#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>

#include <fstream>

#include "core/storage/legacy_token_prefs.h"
#include "core/storage/plugin_secret_store.h"
#include "core/storage/token_storage.h"
#include "engine/async/main_loop.h"
#include "engine/embed/plugin_registrar.h"
#include "platform/prefs/preferences.h"
#include "plugins/secure_storage/secure_storage_plugin.h"

namespace hub {
namespace {

using engine::runUntilComplete;

constexpr const char* kChildFlag = "QH_KEYRING_SECOND_RUN";

// The child inherits QH_TEST_TMP with the rest of the environment, so both processes arrive at the
// same file.
std::string prefsPath() {
  const char* tmp = g_getenv("QH_TEST_TMP");
  std::string dir = std::string(tmp ? tmp : g_get_tmp_dir()) + "/keyring-prefs";
  g_mkdir_with_parents(dir.c_str(), 0700);
  return dir + "/preferences.json";
}

// What one start of the app does: the plug-in on its channel, TokenStorage
// over it with the preferences file for the legacy values.
struct AppStart {
  platform::prefs::Preferences prefs{prefsPath()};
  AppStart() {
    QhPluginRegistrar* registrar = qh_plugin_registrar_new(SECURE_STORAGE_PLUGIN_NAME, nullptr);
    secure_storage_plugin_register_with_registrar(registrar);
    g_object_unref(registrar);
    TokenStorage::use(std::make_shared<PluginSecretStore>(), std::make_shared<LegacyTokenPrefs>(prefs));
  }
};

// Looks only for a session bus address in the environment; it does not contact the service.
bool secretServiceRunning() { return g_getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr; }

// Runs this program again, as a new process, for one test.
int runSecondProcess(const char* test) {
  gchar* self = g_file_read_link("/proc/self/exe", nullptr);
  gchar* filter = g_strconcat("--gtest_filter=", test, nullptr);
  gchar* argv[] = {self, filter, nullptr};
  // g_environ_setenv takes over the list and may move it, so only the returned pointer is freed.
  // This process's own environment stays unchanged. The flag has to reach the child: a skipped
  // test also exits with 0.
  gchar** envp = g_environ_setenv(g_get_environ(), kChildFlag, "1", TRUE);
  gint status = -1;
  GError* error = nullptr;
  const bool spawned = g_spawn_sync(nullptr, argv, envp, G_SPAWN_CHILD_INHERITS_STDIN, nullptr, nullptr, nullptr,
                                    nullptr, &status, &error);
  g_strfreev(envp);
  g_free(filter);
  g_free(self);
  if (!spawned) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
    return -1;
  }
  // status is a raw wait status, not an exit code. A failed test or a death by signal both give 1,
  // while -1 means the child did not start.
  return g_spawn_check_wait_status(status, nullptr) ? 0 : 1;
}

TEST(KeyringRestart, SessionSurvivesARestartAndLegacyValuesMoveOnce) {
  if (g_getenv(kChildFlag)) GTEST_SKIP() << "first run only";
  ASSERT_TRUE(secretServiceRunning()) << "run under with_keyring.sh";
  g_remove(prefsPath().c_str());
  {
    platform::prefs::Preferences old(prefsPath());
    old.setString("refresh_token", "legacy-refresh");
    old.setInt("session_duration_days", 7);
  }
  {
    AppStart app;
    EXPECT_EQ(runUntilComplete(TokenStorage::getRefreshToken()), std::optional<std::string>("legacy-refresh"));
    // Opens the path anew instead of asking app.prefs, which belongs to the start under test.
    EXPECT_FALSE(platform::prefs::Preferences(prefsPath()).contains("refresh_token"));
    runUntilComplete(TokenStorage::saveTokens("fresh-access", 3600, "fresh-refresh", 30, true));
  }
  // A stale copy in the preferences must not win over the secret store.
  platform::prefs::Preferences(prefsPath()).setString("access_token", "stale-access");

  EXPECT_EQ(runSecondProcess("KeyringRestart.SecondRunFindsTheSession"), 0);

  AppStart again;
  runUntilComplete(TokenStorage::clearTokens());
  AppStart third;
  EXPECT_EQ(runUntilComplete(TokenStorage::getAccessToken()), std::nullopt);
  EXPECT_EQ(runUntilComplete(TokenStorage::getRefreshToken()), std::nullopt);
  platform::prefs::Preferences after(prefsPath());
  EXPECT_FALSE(after.contains("access_token"));
  EXPECT_FALSE(after.contains("session_duration_days"));
}

TEST(KeyringRestart, SecondRunFindsTheSession) {
  if (!g_getenv(kChildFlag)) GTEST_SKIP() << "started by the first run";
  AppStart app;
  EXPECT_EQ(runUntilComplete(TokenStorage::getAccessToken()), std::optional<std::string>("fresh-access"));
  EXPECT_EQ(runUntilComplete(TokenStorage::getRefreshToken()), std::optional<std::string>("fresh-refresh"));
  EXPECT_FALSE(runUntilComplete(TokenStorage::accessTokenNeedsRefresh()));
  EXPECT_FALSE(runUntilComplete(TokenStorage::isSessionExpired()));
  EXPECT_TRUE(runUntilComplete(TokenStorage::getSessionExpiresAt()).has_value());
  // The stale legacy copy was not returned, and left the preferences on first use.
  EXPECT_FALSE(app.prefs.contains("access_token"));
}

}  // namespace
}  // namespace hub
