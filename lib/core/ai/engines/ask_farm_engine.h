#pragma once
// AskFarmEngine: answers a free-text question about a farm from its newest
// cached logs by a handful of keywords. Not a language model: every answer
// is one of a few fixed forms.

#include <string>
#include <vector>

#include "core/offline/local_daily_farm_log.h"

namespace hub::ai {

struct AskFarmResult {
  static constexpr const char* kDisclaimer = "Computed from your device records, not a cloud LLM.";

  std::string answer;
  // ["daily_farm_logs"] for an answer computed from logs.
  std::vector<std::string> sources;
  std::string disclaimer = kDisclaimer;
};

class AskFarmEngine {
 public:
  static constexpr std::size_t kRecentRows = 90;

  // `logs` of one farm in any order; only the newest 90 rows count.
  AskFarmResult ask(const std::vector<offline::LocalDailyFarmLog>& logs, const std::string& question) const;
};

}  // namespace hub::ai
