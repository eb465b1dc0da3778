#pragma once
// The options of the cloud push-messaging client. Every value is a
// deployment setting of the push service, fixed at build time (CMake cache
// variables QH_PUSH_API_KEY, QH_PUSH_APP_ID, QH_PUSH_SENDER_ID,
// QH_PUSH_PROJECT_ID, QH_PUSH_AUTH_DOMAIN, QH_PUSH_STORAGE_BUCKET) rather
// than written into the source. The API key is a credential: never log it.

#include <string>

#include <nlohmann/json.hpp>

namespace hub {

struct FirebaseOptions {
  std::string apiKey;
  std::string appId;
  std::string messagingSenderId;
  std::string projectId;
  std::string authDomain;
  std::string storageBucket;

  nlohmann::json toJson() const;
};

class DefaultFirebaseOptions {
 public:
  static FirebaseOptions web();
};

}  // namespace hub
