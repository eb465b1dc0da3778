#pragma once
// The pages a router shows, as a tree: pages, shells (a frame around a nested
// stack of their own) and the error page. Keys give each page its identity
// across changes, so a page that stays keeps its state.

#include <string>
#include <vector>

#include "platform/routing/route.h"
#include "platform/routing/route_resolver.h"

namespace platform {

struct StackItem {
  enum class Kind { Page, Shell, Error };
  Kind kind = Kind::Page;
  std::string key;
  const RouteNode* node = nullptr;  // Page and Shell
  RouteState state;                 // Error: state.error holds the text
  std::vector<StackItem> nested;    // Shell
};

// The pages of a resolution: every page row of its chain, outermost first,
// inside the shells they stand in; only the first `pageCount` pages (a base
// stack that was popped). An unresolved location gives one error page.
void appendResolution(std::vector<StackItem>& stack, const Resolution& resolution, size_t pageCount);
// A pushed resolution adds only its own page, on top, inside its shells —
// reusing the top shell when it is the same one.
void appendPushed(std::vector<StackItem>& stack, const Resolution& resolution, const std::string& key);
// How many page rows (rows with a page) a resolution's chain has.
size_t pageCount(const Resolution& resolution);
// Depth-first last page of the tree (what is on screen), or null.
const StackItem* topItem(const std::vector<StackItem>& stack);
// The keys of the visible path, outermost first, for tests and logs:
// {"shell:main", "/ai-tools", "/ai-tools/farms/4/health-scan"} style.
std::vector<std::string> describeStack(const std::vector<StackItem>& stack);

}  // namespace platform
