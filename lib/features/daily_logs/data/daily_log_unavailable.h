#pragma once
// DailyLogUnavailable: a daily log asked for by its server id could be neither
// fetched nor found on this device. Telling this apart from "no such log"
// keeps a page from offering an empty new log whose save would duplicate it.

#include <stdexcept>

namespace hub::daily_logs {

inline constexpr const char* kDailyLogUnavailableMessage =
    "This log is not saved on this device and the server cannot be reached";

class DailyLogUnavailable : public std::runtime_error {
 public:
  DailyLogUnavailable() : std::runtime_error(kDailyLogUnavailableMessage) {}
};

}  // namespace hub::daily_logs
