/*
 * Walks the route table depth first, gathers a candidate for a chain of rows that covers the whole
 * location, and picks the winner by comparing literal flags segment by segment. Candidates are
 * passed down by copy, so a failed branch leaves no steps or parameters behind. The winning chain
 * points into the caller's route table, which must outlive the result. stateFor then turns a match
 * into the state for a page or a redirect.
 */
#include "platform/routing/route_match.h"

namespace platform {
namespace {

// Empty pieces are dropped, so "/farms/", "farms" and "//farms" give the same single segment, and
// "/" gives none.
std::vector<std::string> patternSegments(std::string_view pattern) {
  std::vector<std::string> out;
  std::string current;
  for (char c : pattern) {
    if (c == '/') {
      if (!current.empty()) out.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) out.push_back(std::move(current));
  return out;
}

// A path with a leading "/" stands as the whole pattern; otherwise "/crm" and "leads/:id" join to
// "/crm/leads/:id".
std::string joinPattern(const std::string& prefix, const std::string& path) {
  if (path.empty()) return prefix.empty() ? "/" : prefix;
  if (path.front() == '/') return path;
  if (prefix.empty() || prefix == "/") return "/" + path;
  return prefix + "/" + path;
}

struct Candidate {
  std::vector<MatchStep> chain;
  std::map<std::string, std::string> params;
  std::vector<bool> literal;  // per path segment: matched by a literal
};

void collect(const std::vector<RouteNode>& nodes, const RouteLocation& loc, size_t pos, const std::string& prefix,
             const Candidate& current, std::vector<Candidate>& out) {
  for (const auto& node : nodes) {
    if (node.kind == RouteNode::Kind::Shell) {
      Candidate c = current;
      c.chain.push_back({&node, {}, {}});
      collect(node.routes, loc, pos, prefix, c, out);
      continue;
    }
    const auto segs = patternSegments(node.path);
    if (pos + segs.size() > loc.segments.size()) continue;
    Candidate c = current;
    bool ok = true;
    for (size_t i = 0; i < segs.size() && ok; ++i) {
      const auto& s = segs[i];
      const auto& v = loc.segments[pos + i];
      // A lone ":" names no parameter and is compared as a literal.
      if (s.size() > 1 && s.front() == ':') {
        ok = !v.empty();
        c.params[s.substr(1)] = v;
        c.literal.push_back(false);
      } else {
        ok = s == v;
        c.literal.push_back(true);
      }
    }
    if (!ok) continue;
    const size_t end = pos + segs.size();
    std::string matched;
    // Rebuilt from the raw segments, so the matched location keeps its escapes while the
    // parameters hold decoded text.
    for (size_t i = 0; i < end; ++i) {
      matched.push_back('/');
      matched.append(loc.rawSegments[i]);
    }
    if (matched.empty()) matched.push_back('/');
    const std::string pattern = joinPattern(prefix, node.path);
    c.chain.push_back({&node, matched, pattern});
    // A row that covers the path ends the descent: its children are not tried, even one with an
    // empty path.
    if (end == loc.segments.size())
      out.push_back(c);
    else if (!node.routes.empty())
      collect(node.routes, loc, end, pattern, c, out);
  }
}

// True when `a` should win over `b`, the earlier one.
bool beats(const Candidate& a, const Candidate& b) {
  // For "/crm/leads/stale" the literal row has flags {1,1,1} and the ":id" row {1,1,0}, so index 2
  // decides. Candidates cover the whole path, so both lists have one flag per segment.
  for (size_t i = 0; i < a.literal.size() && i < b.literal.size(); ++i)
    if (a.literal[i] != b.literal[i]) return a.literal[i];
  return false;
}

}  // namespace

RouteMatch matchLocation(const std::vector<RouteNode>& routes, const RouteLocation& location) {
  std::vector<Candidate> candidates;
  collect(routes, location, 0, "", Candidate{}, candidates);
  if (candidates.empty()) return {};
  const Candidate* best = &candidates.front();
  for (const auto& c : candidates)
    if (beats(c, *best)) best = &c;
  return {best->chain, best->params};
}

RouteState stateFor(const RouteLocation& location, const RouteMatch& match, const MatchStep* step) {
  RouteState s;
  s.location = location.text.empty() ? location.path : location.text;
  s.path = location.path;
  s.pathParameters = match.pathParameters;
  s.queryParameters = location.query;
  // Without a step, the chain is searched from its end for the innermost page row.
  const MatchStep* at = step;
  if (!at)
    for (auto it = match.chain.rbegin(); it != match.chain.rend(); ++it)
      if (it->node->kind == RouteNode::Kind::Page) {
        at = &*it;
        break;
      }
  if (at) {
    s.matchedLocation = at->matchedLocation;
    s.pattern = at->pattern;
  }
  return s;
}

}  // namespace platform
