#pragma once
// Runs a test's scope with the process's time zone (TZ) set to `zone`, and
// restores the zone it had when the scope ends, so that a page or a rule can
// be checked east and west of UTC in one program.

#include <cstdlib>
#include <ctime>
#include <string>

namespace testsupport {

class TimeZoneScope {
 public:
  explicit TimeZoneScope(const char* zone) : had_(std::getenv("TZ") != nullptr) {
    if (had_) saved_ = std::getenv("TZ");
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZoneScope() {
    if (had_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  TimeZoneScope(const TimeZoneScope&) = delete;
  TimeZoneScope& operator=(const TimeZoneScope&) = delete;

 private:
  bool had_;
  std::string saved_;
};

}  // namespace testsupport
