#pragma once
// Sets the click-to-chat address for one test and puts the old one back (the
// default build has none).

#include <string>

#include "core/config/app_config.h"

namespace hub::crm_leads::testing {

struct ClickToChat {
  explicit ClickToChat(const std::string& url) : old(AppConfig::clickToChatBaseUrl().value_or("")) {
    AppConfig::setClickToChatBaseUrl(url);
  }
  ~ClickToChat() { AppConfig::setClickToChatBaseUrl(old); }
  ClickToChat(const ClickToChat&) = delete;
  ClickToChat& operator=(const ClickToChat&) = delete;
  std::string old;
};

}  // namespace hub::crm_leads::testing
