/*
 * Builds the tree of shells and pages from resolutions: appendResolution lays down a base chain,
 * and appendPushed adds one page for a pushed layer on top. Both walk the matched chain with a
 * cursor to the list being filled, stepping into a shell's nested list on meeting one. The base
 * must go in first, because a pushed page looks at the top of the tree to find the shells it can
 * share.
 */
#include "platform/routing/route_stack.h"

#include <cstdint>

namespace platform {
namespace {

// An unnamed shell is keyed by its address, which stays the same while the route table lives
// unmoved.
std::string shellKey(const RouteNode* node) {
  return "shell:" + (node->name.empty() ? std::to_string(reinterpret_cast<std::uintptr_t>(node)) : node->name);
}

StackItem errorItem(const Resolution& r, std::string key) {
  StackItem e;
  e.kind = StackItem::Kind::Error;
  e.key = std::move(key);
  e.state = r.state();
  return e;
}

}  // namespace

size_t pageCount(const Resolution& resolution) {
  size_t n = 0;
  for (const auto& step : resolution.match.chain)
    if (step.node->kind == RouteNode::Kind::Page && step.node->page) ++n;
  return n;
}

void appendResolution(std::vector<StackItem>& stack, const Resolution& r, size_t pages) {
  if (!r.ok() || pageCount(r) == 0) {
    stack.push_back(errorItem(r, "error:" + r.location));
    // A resolved chain without a page carries no error, so the text is filled in here.
    if (r.ok()) stack.back().state.error = "no page for location: " + r.location;
    return;
  }
  std::vector<StackItem>* cursor = &stack;
  size_t shown = 0;
  for (const auto& step : r.match.chain) {
    // Tested before the row is looked at, so a shell standing after the last shown page leaves no
    // empty frame.
    if (shown >= pages) break;
    if (step.node->kind == RouteNode::Kind::Shell) {
      StackItem s;
      s.kind = StackItem::Kind::Shell;
      s.key = shellKey(step.node);
      s.node = step.node;
      s.state = r.state();
      cursor->push_back(std::move(s));
      // Taken after the push, which may move the list's items. Later pushes go into the nested
      // list, so the pointer stays valid.
      cursor = &cursor->back().nested;
    } else if (step.node->page) {
      StackItem p;
      p.key = "page:" + step.matchedLocation;
      p.node = step.node;
      p.state = r.state(&step);
      cursor->push_back(std::move(p));
      ++shown;
    }
  }
}

void appendPushed(std::vector<StackItem>& stack, const Resolution& r, const std::string& key) {
  std::vector<StackItem>* cursor = &stack;
  if (!r.ok() || pageCount(r) == 0) {
    // The error page goes where the user is: inside the innermost shell on top.
    while (!cursor->empty() && cursor->back().kind == StackItem::Kind::Shell) cursor = &cursor->back().nested;
    cursor->push_back(errorItem(r, key));
    if (r.ok()) cursor->back().state.error = "no page for location: " + r.location;
    return;
  }
  const MatchStep* leaf = nullptr;
  for (const auto& step : r.match.chain)
    if (step.node->kind == RouteNode::Kind::Page && step.node->page) leaf = &step;
  for (const auto& step : r.match.chain) {
    if (&step == leaf) break;
    if (step.node->kind != RouteNode::Kind::Shell) continue;
    if (!cursor->empty() && cursor->back().kind == StackItem::Kind::Shell && cursor->back().node == step.node) {
      // The frame shows the location of its top page (a console frame marks it).
      cursor->back().state = r.state();
      cursor = &cursor->back().nested;
      continue;
    }
    StackItem s;
    s.kind = StackItem::Kind::Shell;
    // The push key keeps two frames of one shell apart, as in "shell:main:push:3" beside
    // "shell:main".
    s.key = shellKey(step.node) + ":" + key;
    s.node = step.node;
    s.state = r.state();
    cursor->push_back(std::move(s));
    cursor = &cursor->back().nested;
  }
  StackItem p;
  p.key = key;
  p.node = leaf->node;
  p.state = r.state(leaf);
  cursor->push_back(std::move(p));
}

// The pointer leads into the stack and is good until the stack next changes. A shell with nothing
// nested is itself the result.
const StackItem* topItem(const std::vector<StackItem>& stack) {
  const StackItem* top = nullptr;
  const std::vector<StackItem>* cursor = &stack;
  while (!cursor->empty()) {
    top = &cursor->back();
    if (top->kind != StackItem::Kind::Shell) break;
    cursor = &top->nested;
  }
  return top;
}

std::vector<std::string> describeStack(const std::vector<StackItem>& stack) {
  std::vector<std::string> out;
  for (const auto& item : stack) {
    if (item.kind == StackItem::Kind::Shell) {
      out.push_back(item.key + "[");
      for (auto& inner : describeStack(item.nested)) out.push_back(inner);
      out.push_back("]");
    } else {
      out.push_back(item.key);
    }
  }
  return out;
}

}  // namespace platform
