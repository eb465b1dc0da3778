/*
 * Parses push payloads leniently and holds the two process-wide streams that carry messages to
 * their listeners.
 */
#include "core/push/push_message.h"

namespace hub {

// Parts of the wrong type are skipped instead of raising: a non-object payload gives an empty
// message, and a numeric title stays unset while the body is still read.
PushMessage PushMessage::fromJson(const nlohmann::json& json) {
  PushMessage m;
  if (!json.is_object()) return m;
  if (auto it = json.find("data"); it != json.end() && it->is_object()) {
    for (const auto& [k, v] : it->items()) m.data[k] = v;
  }
  if (auto it = json.find("notification"); it != json.end() && it->is_object()) {
    // An empty notification object still sets the notification, with both texts absent.
    PushNotification n;
    if (auto t = it->find("title"); t != it->end() && t->is_string()) n.title = t->get<std::string>();
    if (auto b = it->find("body"); b != it->end() && b->is_string()) n.body = b->get<std::string>();
    m.notification = n;
  }
  return m;
}

platform::StreamController<PushMessage>& pushMessageController() {
  static auto* controller = new platform::StreamController<PushMessage>();  // lives as long as the process
  return *controller;
}

platform::StreamController<PushMessage>& pushOpenedMessageController() {
  static auto* controller = new platform::StreamController<PushMessage>();
  return *controller;
}

}  // namespace hub
