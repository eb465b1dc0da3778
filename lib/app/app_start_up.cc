#include "app/app_start_up.h"

#include <utility>

#include "app/offline_entity_registry.h"
#include "app/quorvel_hub_app.h"
#include "core/ai/initialize_gemma.h"
#include "core/config/api_base_url_notifier.h"
#include "core/config/app_directories.h"
#include "core/images/app_image_loader.h"
#include "core/offline/local_database.h"
#include "core/push/push_messaging.h"
#include "core/storage/legacy_token_prefs.h"
#include "core/storage/plugin_secret_store.h"
#include "core/storage/token_storage.h"
#include "engine/embed/app_presentation.h"
#include "engine/embed/messenger.h"
#include "features/onboarding/data/onboarding_registry.h"
#include "platform/prefs/preferences.h"
#include "platform/state/ui/provider_scope.h"

namespace hub {
namespace {
platform::ProviderContainer* container = nullptr;
}

platform::ProviderContainer* appContainer() { return container; }

engine::Task<void> runStartUp(std::function<void(engine::Node)> runApp) {
  // The engine has prepared its bindings before the entry point runs. The
  // application's name and its one locale come first, before any worker
  // thread exists (the locale is process-wide). The session lives in the
  // secure-storage plug-in; the plain preferences are consulted only for
  // values an earlier version left there.
  engine::presentApplication({.title = kAppTitle, .supportedLocales = {kAppLocale}});
  useAppDirectories();
  TokenStorage::use(std::make_shared<PluginSecretStore>(),
                    std::make_shared<LegacyTokenPrefs>(platform::prefs::Preferences::shared()));

  co_await ai::initializeGemmaIfSupported();

  // No push-messaging plug-in on this desktop: the app runs without push
  // messages, and nothing is shown or logged. Without a handler on its channel
  // the set-up's first call would only fail; it is not made, so that the
  // start throws nothing (an exception's unwinding maps in pages of the
  // library's unwind tables that nothing else reads).
  if (engine::Messenger::instance().hasHandler(PushMessaging::kChannel)) {
    try {
      co_await PushMessaging::setUp();
    } catch (...) {
    }
  }

  // Opened before the first screen, with the entities its tables and the
  // sync come from; a failure is logged inside and the app then works online
  // only.
  offline::installApplicationOfflineRegistry();
  co_await offline::LocalDatabase::initialize();
  co_await ApiBaseUrlNotifier::loadIntoAppConfig();
  installAppImageLoader();
  // Known before the router's first redirect.
  co_await onboarding::OnboardingRegistry::load();

  // The app starts once and keeps its container; a later start (each test
  // of the start-up) replaces it, and the one replaced served a tree that
  // is gone.
  delete std::exchange(container, new platform::ProviderContainer());
  runApp(engine::make<platform::ProviderScope>(*container, engine::make<QuorvelHubApp>()));
}

}  // namespace hub
