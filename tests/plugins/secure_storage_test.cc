/*
 * Tests the secure storage channel in two settings, chosen by withoutSecretService. With a Secret
 * Service, the same round trip runs and the keyring is then read directly, past the plug-in.
 * Without one, the round trip must still work from memory, while the log and the files on disk are
 * searched for the secret. In each run one of these two tests is skipped, and the refusal test
 * runs in both.
 */
#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <string>
#include <vector>

#include "engine/base/lazy_library.h"
#include "tests/plugins/plugin_fixture.h"

namespace plugin_tests {
namespace {

using nlohmann::json;

// The lookup below finds the item only if this schema name and the attribute "key" match what the
// plug-in stored. The null name ends the attribute list.
const SecretSchema kSchema = {"com.quorvel.hub",
                              SECRET_SCHEMA_NONE,
                              {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}};

// Opened at run time as the plug-in does, so this program does not link
// libsecret and one run can hand the plug-in a libsecret without functions.
#define KEYRING_CHECK_FUNCTIONS(X) X(secret_password_lookup_sync) X(secret_password_free)

// The function list is expanded twice, here into members and in keyringCheck into the code that
// binds them, so a new function is added only to the list.
struct KeyringCheckFunctions {
  KEYRING_CHECK_FUNCTIONS(QH_LAZY_FUNCTION)
};

KeyringCheckFunctions keyringCheck() {
  KeyringCheckFunctions t;
  engine::LazyLibrary lib("libsecret-1.so.0");
  KEYRING_CHECK_FUNCTIONS(QH_LAZY_BIND)
  return t;
}

// Shared by both settings. It starts with deleteAll because entries left from before would spoil
// the exact readAll comparison: three writes to two keys must leave two entries, with access_token
// at "tok-789". It also leaves the store empty.
void roundTrip() {
  call(SECURE_STORAGE_CHANNEL, "deleteAll");
  call(SECURE_STORAGE_CHANNEL, "write", {{"key", "access_token"}, {"value", "tok-123"}});
  call(SECURE_STORAGE_CHANNEL, "write", {{"key", "refresh_token"}, {"value", "ref-456"}});
  call(SECURE_STORAGE_CHANNEL, "write", {{"key", "access_token"}, {"value", "tok-789"}});  // replaces
  EXPECT_EQ(call(SECURE_STORAGE_CHANNEL, "read", {{"key", "access_token"}}), "tok-789");
  EXPECT_EQ(call(SECURE_STORAGE_CHANNEL, "read", {{"key", "missing"}}), nullptr);
  EXPECT_EQ(call(SECURE_STORAGE_CHANNEL, "readAll"), (json{{"access_token", "tok-789"}, {"refresh_token", "ref-456"}}));
  call(SECURE_STORAGE_CHANNEL, "delete", {{"key", "access_token"}});
  call(SECURE_STORAGE_CHANNEL, "delete", {{"key", "never_written"}});  // not an error
  EXPECT_EQ(call(SECURE_STORAGE_CHANNEL, "read", {{"key", "access_token"}}), nullptr);
  call(SECURE_STORAGE_CHANNEL, "deleteAll");
  EXPECT_EQ(call(SECURE_STORAGE_CHANNEL, "readAll"), json::object());
}

TEST(SecureStorage, RoundTripsSecretsThroughTheSecretService) {
  if (withoutSecretService()) GTEST_SKIP() << "this run has no Secret Service";
  PluginView view;
  roundTrip();
  // The secret really sits in the keyring under our schema.
  call(SECURE_STORAGE_CHANNEL, "write", {{"key", "session_duration_days"}, {"value", "30"}});
  KeyringCheckFunctions secret = keyringCheck();
  GError* error = nullptr;
  gchar* stored =
      secret.secret_password_lookup_sync(&kSchema, nullptr, &error, "key", "session_duration_days", nullptr);
  // The message after << is evaluated only when the check fails, so a null error is not
  // dereferenced. A lookup that finds nothing reports no error and returns null, hence the second
  // check.
  ASSERT_EQ(error, nullptr) << error->message;
  ASSERT_NE(stored, nullptr);
  EXPECT_STREQ(stored, "30");
  secret.secret_password_free(stored);
  call(SECURE_STORAGE_CHANNEL, "deleteAll");
}

TEST(SecureStorage, RefusesCallsWithoutAKeyOrValue) {
  PluginView view;
  EXPECT_EQ(errorCode(SECURE_STORAGE_CHANNEL, "read", json::object()), "invalid_argument");
  EXPECT_EQ(errorCode(SECURE_STORAGE_CHANNEL, "write", {{"key", "k"}}), "invalid_argument");
  EXPECT_EQ(errorCode(SECURE_STORAGE_CHANNEL, "write", {{"key", "k"}, {"value", 3}}), "invalid_argument");
}

// Collects log messages for later checks. GLib hands the object back as the data pointer, so it
// must outlive the installed handler.
struct LogCapture {
  std::vector<std::string> lines;
  static void handler(const gchar*, GLogLevelFlags, const gchar* message, gpointer data) {
    static_cast<LogCapture*>(data)->lines.push_back(message);
  }
};

// Searches the files below dir for needle. A folder or file that cannot be read counts as not
// containing it, so false also covers a missing folder.
bool treeContains(const std::string& dir, const std::string& needle) {
  GDir* d = g_dir_open(dir.c_str(), 0, nullptr);
  if (!d) return false;
  bool found = false;
  while (const gchar* name = g_dir_read_name(d)) {
    std::string path = dir + "/" + name;
    if (g_file_test(path.c_str(), G_FILE_TEST_IS_DIR)) {
      found = found || treeContains(path, needle);
    } else {
      gchar* text = nullptr;
      gsize length = 0;
      if (g_file_get_contents(path.c_str(), &text, &length, nullptr)) {
        // Built with the length, so a zero byte in a binary file does not end the search early.
        found = found || std::string(text, length).find(needle) != std::string::npos;
        g_free(text);
      }
    }
  }
  g_dir_close(d);
  return found;
}

TEST(SecureStorage, WithoutSecretServiceKeepsSecretsInMemoryAndSaysSoOnce) {
  if (!withoutSecretService()) GTEST_SKIP() << "this run has a Secret Service";
  LogCapture log;
  // Installed before the plug-ins are registered, so that their first messages are caught as well.
  guint handler = g_log_set_handler(nullptr, G_LOG_LEVEL_MASK, LogCapture::handler, &log);
  {
    // The inner block destroys the view while the handler is still in place, so messages logged
    // during teardown are collected too.
    PluginView view;
    roundTrip();
    call(SECURE_STORAGE_CHANNEL, "write", {{"key", "access_token"}, {"value", "s3cr3t-value"}});
    EXPECT_EQ(call(SECURE_STORAGE_CHANNEL, "read", {{"key", "access_token"}}), "s3cr3t-value");
  }
  g_log_remove_handler(nullptr, handler);
  int notices = 0;
  // Each captured line is checked against both secrets, while only the notice is counted; the many
  // calls above must produce it exactly once.
  for (const auto& line : log.lines) {
    if (line.find("kept in memory") != std::string::npos) ++notices;
    EXPECT_EQ(line.find("s3cr3t-value"), std::string::npos) << line;
    EXPECT_EQ(line.find("tok-789"), std::string::npos) << line;
  }
  EXPECT_EQ(notices, 1);
  const char* scratch = g_getenv("QH_TEST_TMP");
  // Without the variable no scratch folder is known and this search is left out; the user data
  // folder is searched either way.
  if (scratch) {
    EXPECT_FALSE(treeContains(scratch, "s3cr3t-value"));
  }
  EXPECT_FALSE(treeContains(g_get_user_data_dir(), "s3cr3t-value"));
}

}  // namespace
}  // namespace plugin_tests
