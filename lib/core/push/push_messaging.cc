/*
 * Connects the push plug-in's method channels to the app's message streams. Set-up first makes
 * sure a client app exists, then installs the event handler, and only after that asks the plug-in
 * for background and foreground delivery, so a handler is in place before messages are requested.
 * An exception in one step skips the steps after it.
 */
#include "core/push/push_messaging.h"

#include "core/push/default_firebase_options.h"
#include "engine/embed/method_channel.h"

namespace hub {
namespace {

// Set by both set-up and the background handler once initialisation succeeds; it is never reset,
// even when a later set-up step fails.
bool& readyFlag() {
  static bool ready = false;
  return ready;
}

engine::Task<void> ensureInitialised() {
  engine::MethodChannel channel(PushMessaging::kChannel);
  auto apps = co_await channel.invoke("apps");
  // A reply that is not an array counts as no app; an existing app is kept and not initialised
  // again.
  if (!apps.is_array() || apps.empty())
    co_await channel.invoke("initializeApp", DefaultFirebaseOptions::web().toJson());
  readyFlag() = true;
}

// Messages that arrive in the background only make sure the client is
// initialised; the message itself is not used and every error is dropped.
engine::Task<nlohmann::json> backgroundHandler(nlohmann::json) {
  try {
    co_await ensureInitialised();
  } catch (...) {
  }
  co_return nullptr;
}

}  // namespace

engine::Task<void> PushMessaging::setUp() {
  co_await ensureInitialised();
  // Registered once per process and never removed.
  engine::MethodChannel(kEventsChannel).setHandler([](engine::MethodCall call) -> engine::Task<nlohmann::json> {
    if (call.method == "onMessage") {
      pushMessageController().add(PushMessage::fromJson(call.args));
      co_return nullptr;
    }
    if (call.method == "onMessageOpenedApp") {
      pushOpenedMessageController().add(PushMessage::fromJson(call.args));
      co_return nullptr;
    }
    if (call.method == "onBackgroundMessage") co_return co_await backgroundHandler(call.args);
    co_return nullptr;
  });
  co_await engine::MethodChannel(kChannel).invoke("registerBackgroundHandler");
  co_await engine::MethodChannel(kChannel).invoke("subscribeForeground");
}

bool PushMessaging::ready() { return readyFlag(); }

engine::Task<std::optional<PushMessage>> PushMessaging::initialMessage() {
  auto m = co_await engine::MethodChannel(kChannel).invoke("getInitialMessage");
  if (m.is_null()) co_return std::nullopt;
  co_return PushMessage::fromJson(m);
}

}  // namespace hub
