#pragma once
// The oversight page's tabs: one constant list that the tab bar, the tab
// views and the slug lookup all read.

#include <string>
#include <string_view>
#include <vector>

namespace hub::admin {

struct OversightTab {
  std::string slug;
  std::string label;
  std::string endpoint;
  bool canDeletePosts = false;
};

const std::vector<OversightTab>& oversightTabs();

// 0 when the slug is absent, empty or matches no tab exactly; otherwise the
// index of the first tab with that slug.
int oversightTabIndexForSlug(const std::string* slug);

}  // namespace hub::admin
