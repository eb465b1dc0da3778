#include "tests/support/app_harness/app_harness.h"

#include <glib.h>
#include <gtest/gtest.h>

#include "core/config/app_config.h"
#include "core/storage/token_storage.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "platform/state/ui/provider_scope.h"
#include "shared/providers/auth_provider.h"

namespace testsupport {
namespace {

// One scratch folder per test program (QH_TEST_TMP is set by CTest), so that
// the preferences the app reads never come from the developer's own.
void useScratchFolders() {
  static const bool once = [] {
    const char* tmp = g_getenv("QH_TEST_TMP");
    const std::string root = std::string(tmp ? tmp : g_get_tmp_dir()) + "/app";
    g_setenv("QH_CONFIG_DIR", (root + "/config").c_str(), TRUE);
    g_setenv("QH_DATABASE_DIR", (root + "/databases").c_str(), TRUE);
    g_setenv("QH_APP_SUPPORT_DIR", (root + "/support").c_str(), TRUE);
    g_setenv("QH_DOCUMENTS_DIR", (root + "/documents").c_str(), TRUE);
    return true;
  }();
  (void)once;
}

}  // namespace

AppHarness::AppHarness() { prepare(std::nullopt); }

AppHarness::AppHarness(std::string role) { prepare(std::move(role)); }

AppHarness::~AppHarness() {
  tester.mount(engine::SizedBox(std::nullopt, std::nullopt));  // pages go before the container they read
  hub::TokenStorage::use(nullptr, nullptr);
}

void AppHarness::prepare(std::optional<std::string> role) {
  useScratchFolders();
  hub::AppConfig::setRuntimeBaseUrl(server.baseUrl());
  secrets_ = std::make_shared<hub::test_support::MemorySecrets>();
  hub::TokenStorage::use(secrets_, std::make_shared<hub::test_support::MemoryPrefs>());
  container_ = std::make_unique<platform::ProviderContainer>();
  if (!role) return;
  engine::runUntilComplete(hub::TokenStorage::saveTokens("harness-access", 3600, "harness-refresh", 30, true));
  container_->notifier(hub::authProvider).setSignedIn(hub::UserModel{.id = 1, .fullName = "Test User", .role = *role});
}

void AppHarness::show(engine::Node page) {
  const auto& themes = hub::theme::AppTheme::defaultTheme();
  tester.mount(engine::make<platform::ProviderScope>(*container_, hub::theme::themed(themes.lightTheme, std::move(page))));
  tester.pump();
}

void AppHarness::waitForText(const std::string& text) {
  tester.pumpUntil([&] { return tester.exists(engine::byText(text)); });
  if (!tester.exists(engine::byText(text))) ADD_FAILURE() << "\"" << text << "\" never showed:\n" << tester.dump();
}

std::size_t AppHarness::requestsTo(const std::string& method, const std::string& path) const {
  return server.requestsTo(method, "/api/v1" + path).size();
}

}  // namespace testsupport
