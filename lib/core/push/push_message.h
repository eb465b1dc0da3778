#pragma once
// A push message as the app sees it, and the process-wide stream that the
// entry point feeds with foreground messages.

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/streams/stream.h"

namespace hub {

struct PushNotification {
  std::optional<std::string> title;
  std::optional<std::string> body;
};

struct PushMessage {
  // Text keys; the ones read are "action_url" and "notification_type".
  std::map<std::string, nlohmann::json> data;
  std::optional<PushNotification> notification;

  // {"data": {...}, "notification": {"title", "body"}} as a push client hands it over.
  static PushMessage fromJson(const nlohmann::json& json);
};

// Foreground messages (fed by the entry point's push set-up).
platform::StreamController<PushMessage>& pushMessageController();
// Messages whose notification the user opened while the app ran.
platform::StreamController<PushMessage>& pushOpenedMessageController();

}  // namespace hub
