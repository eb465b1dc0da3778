#pragma once

// The benchmark process's own resident set, read from /proc/self/status.

#include <fstream>
#include <string>

namespace benchsupport {

// Peak (VmHWM) and current (VmRSS) resident set in KiB.
struct Rss {
  long peak = 0, now = 0;
};

inline Rss readRss() {
  Rss r;
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") status >> r.peak;
    if (key == "VmRSS:") status >> r.now;
  }
  return r;
}

}  // namespace benchsupport
