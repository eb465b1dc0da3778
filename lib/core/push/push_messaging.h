#pragma once
// The cloud push-messaging client, reached through a plug-in channel when the
// runner registers one. This desktop registers none, so set-up fails at its
// first step and the app runs without push messages.

#include <optional>

#include "core/push/push_message.h"
#include "engine/async/task.h"

namespace hub {

class PushMessaging {
 public:
  static constexpr const char* kChannel = "quorvel_hub/push_messaging";
  // The app's side: the plug-in delivers foreground messages ("onMessage")
  // and background ones ("onBackgroundMessage") here.
  static constexpr const char* kEventsChannel = "quorvel_hub/push_messaging/events";

  // Start-up step 3: initialise the default app when none exists, register
  // the background handler, forward foreground messages to
  // pushMessageController(). Raises on the first failure; the caller ignores it.
  static engine::Task<void> setUp();

  // Whether the client has at least one initialised app.
  static bool ready();
  // The message whose notification launched the app, if any.
  static engine::Task<std::optional<PushMessage>> initialMessage();
};

}  // namespace hub
