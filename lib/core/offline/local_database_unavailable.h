#pragma once
// LocalDatabaseUnavailable: a local write was asked for while the device has
// no open local database (the app then works online only). The message is the
// one screens show after "Error: ".

#include <stdexcept>
#include <string>

namespace hub::offline {

inline constexpr const char* kLocalDatabaseUnavailableMessage = "Local database not supported on web";
inline constexpr const char* kOfflineCrmUnavailableMessage = "Offline CRM not available on web";

class LocalDatabaseUnavailable : public std::runtime_error {
 public:
  explicit LocalDatabaseUnavailable(const std::string& message = kLocalDatabaseUnavailableMessage)
      : std::runtime_error(message) {}
};

}  // namespace hub::offline
