#pragma once
// The route table: rows with path patterns, their child rows, and shells.
//
// A row's pattern is absolute at the top level ("/farms/:id") and relative
// under a parent ("history" under "farms/:id/health-scan"). ":name" segments
// are path parameters. A row shows a page (what the page is, is up to the
// view: a PageSpec subclass) and/or redirects. A shell has no path: it frames
// the pages of its rows around a nested page stack of its own.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What a router resolves a location to, handed to page builders and redirects.
struct RouteState {
  std::string location;                                // the full location: path and query
  std::string path;                                    // "/farms/12/tasks"
  std::string matchedLocation;                         // the part of the path the row (page) stands for
  std::string pattern;                                 // the row's full pattern, "/farms/:id/tasks"
  std::map<std::string, std::string> pathParameters;   // percent-decoded
  std::map<std::string, std::string> queryParameters;  // percent-decoded
  std::optional<std::string> error;                    // not-found / routing error text

  const std::string* pathParameter(const std::string& name) const {
    auto it = pathParameters.find(name);
    return it == pathParameters.end() ? nullptr : &it->second;
  }
  const std::string* queryParameter(const std::string& name) const {
    auto it = queryParameters.find(name);
    return it == queryParameters.end() ? nullptr : &it->second;
  }
};

// Opaque to the resolver; the view casts to its own subclasses.
struct PageSpec {
  virtual ~PageSpec() = default;
};
struct ShellSpec {
  virtual ~ShellSpec() = default;
};

using RouteRedirect = std::function<std::optional<std::string>(const RouteState&)>;

struct RouteNode {
  enum class Kind { Page, Shell };
  Kind kind = Kind::Page;
  std::string path;                        // Page rows only
  std::shared_ptr<const PageSpec> page;    // may be null for a redirect-only row
  std::shared_ptr<const ShellSpec> shell;  // Shell only
  RouteRedirect redirect;                  // route-level; Page rows only
  std::vector<RouteNode> routes;           // children
  std::string name;                        // for diagnostics and tests
};

inline RouteNode route(std::string path, std::shared_ptr<const PageSpec> page, std::vector<RouteNode> children = {}) {
  RouteNode n;
  n.path = std::move(path);
  n.page = std::move(page);
  n.routes = std::move(children);
  return n;
}
inline RouteNode redirectRoute(std::string path, RouteRedirect redirect, std::vector<RouteNode> children = {}) {
  RouteNode n;
  n.path = std::move(path);
  n.redirect = std::move(redirect);
  n.routes = std::move(children);
  return n;
}
inline RouteNode shellRoute(std::shared_ptr<const ShellSpec> shell, std::vector<RouteNode> children) {
  RouteNode n;
  n.kind = RouteNode::Kind::Shell;
  n.shell = std::move(shell);
  n.routes = std::move(children);
  return n;
}

}  // namespace platform
