/*
 * Registers HTTP handlers on the test harness's server that answer collaboration requests from
 * maps in memory. serveCollaborations creates one shared state, and each handler here keeps it
 * alive and runs its work through shapedReply, which may refuse the request or delay its answer.
 * Tests hold the same state, so they can seed collaborations and lists before a page loads and
 * read back what a request changed. The records and money endpoints are registered last, on that
 * same state.
 */
#include "tests/collaboration/collaboration_backend.h"

namespace hub::collaboration::testing {

using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

// Each suffix becomes one GET route below "/collaborations/:id". A new one whose empty answer is
// not a bare array also needs a branch in emptyAnswer.
const std::vector<std::string> kListSuffixes = {
    "/contributions",  "/sales",          "/expenses",         "/hatch-records",    "/loss-records",
    "/payouts",        "/profit/preview", "/pending-deletion", "/pending-removals", "/activity-records",
    "/pending-changes"};

// The shape matters as much as the emptiness: "/contributions" wraps its array in "items",
// "/sales" is a bare array, and "/pending-deletion" is JSON null.
json emptyAnswer(const std::string& suffix) {
  if (suffix == "/contributions" || suffix == "/pending-changes") return {{"items", json::array()}};
  if (suffix == "/profit/preview") return json::object();
  if (suffix == "/pending-deletion") return nullptr;
  return json::array();
}

// Gives the first entry of the viewer, or null when there is none. The pointer leads into
// `collaboration`, so it must not be kept once the members change. A member without "user_id"
// compares as null and never matches.
const json* viewerEntry(const json& collaboration) {
  const auto members = collaboration.find("members");
  if (members == collaboration.end() || !members->is_array()) return nullptr;
  for (const auto& m : *members)
    if (m.value("user_id", json()) == json(kViewer)) return &m;
  return nullptr;
}

// The comparison is exact: a viewer stored as "INVITED" is not held back by this check and gets
// the whole collaboration.
bool onlyInvited(const json& collaboration) {
  const json* mine = viewerEntry(collaboration);
  return mine && mine->value("status", "") == "invited";
}

}  // namespace

// The owner always comes first in "members". Adding under an id already in use replaces that
// collaboration but leaves its entries in `lists`. The returned reference leads into the map, so a
// test can go on changing the stored object.
json& CollaborationBackendState::add(std::int64_t id, std::string name, std::int64_t owner, std::vector<json> members) {
  json all = json::array();
  all.push_back({{"id", nextMemberId++},
                 {"user_id", owner},
                 {"status", "accepted"},
                 {"role", "owner"},
                 {"full_name", "Owner " + std::to_string(owner)}});
  for (auto& m : members) {
    // An id supplied by the test is kept and does not move nextMemberId, so it should stay clear
    // of the numbers from 500 on.
    if (!m.contains("id")) m["id"] = nextMemberId++;
    all.push_back(std::move(m));
  }
  json& c = collaborations[id];
  c = {{"id", id},
       {"name", std::move(name)},
       {"purpose", "Hatch eggs together"},
       {"status", "active"},
       {"distribution_mode", "proportional"},
       {"currency", "MWK"},
       {"owner_id", owner},
       {"members", std::move(all)}};
  return c;
}

// The collaboration must exist already, since at() throws for an unknown id.
std::int64_t CollaborationBackendState::invite(std::int64_t id, std::int64_t user) {
  const std::int64_t memberId = nextMemberId++;
  collaborations.at(id)["members"].push_back(
      {{"id", memberId}, {"user_id", user}, {"status", "invited"}, {"role", "member"}, {"full_name", "Invitee"}});
  return memberId;
}

// Searches across collaborations, because the accept and decline routes carry only the membership
// id. The pointer is good until that members array grows, for example through invite().
json* CollaborationBackendState::member(std::int64_t memberId) {
  for (auto& [id, c] : collaborations)
    for (auto& m : c["members"])
      if (m.value("id", std::int64_t(-1)) == memberId) return &m;
  return nullptr;
}

// The path must begin with "/api/v1", as its length is cut off unchecked. A failure is looked up
// before `answer` runs, so a refused PATCH changes nothing in the state; it also skips holds and
// gates.
Reply shapedReply(CollaborationBackendState& state, const RecordedRequest& r, const std::function<Reply()>& answer) {
  const std::string path = r.path.substr(std::string("/api/v1").size());
  const std::string withMethod = r.method + " " + path;
  for (const auto& key : {path, withMethod})
    if (auto f = state.failures.find(key); f != state.failures.end())
      return f->second == 0 ? Reply::dropped() : Reply::json({{"detail", "Refused by the test"}}, f->second);
  // The answer is worked out before any delay is attached. A held GET therefore carries the data
  // as it was when the request was handled, even if the test changes it during the wait.
  Reply reply = answer();
  for (const auto& key : {path, withMethod}) {
    if (auto h = state.holds.find(key); h != state.holds.end()) reply.after(h->second);
    if (auto g = state.gates.find(key); g != state.gates.end()) reply.until(g->second);
  }
  return reply;
}

std::shared_ptr<CollaborationBackendState> serveCollaborations(testsupport::AppHarness& app) {
  auto state = std::make_shared<CollaborationBackendState>();
  auto s = state;
  auto& server = app.server;
  const std::string base = "/api/v1/collaborations";
  auto shaped = [s](const RecordedRequest& r, const std::function<Reply()>& answer) {
    return shapedReply(*s, r, answer);
  };
  // Null means no such collaboration. Otherwise the pointer leads into the state, which lets PATCH
  // edit the stored object in place.
  auto found = [s](const RecordedRequest& r) -> json* {
    const auto it = s->collaborations.find(std::stoll(r.param("id")));
    return it == s->collaborations.end() ? nullptr : &it->second;
  };
  const Reply notFound = Reply::json({{"detail", "Collaboration not found"}}, 404);

  // The list, also as the sync's pull asks it (without the last "/").
  auto list = [s, shaped](const RecordedRequest& r) {
    // Capturing by reference is fine here: shapedReply calls the lambda before it returns, while
    // the request is still alive.
    return shaped(r, [&] {
      json items = json::array();
      for (const auto& [id, c] : s->collaborations) items.push_back(c);
      return Reply::json({{"items", items}, {"total", items.size()}});
    });
  };
  server.on("GET", base + "/", list);
  server.on("GET", base, list);
  server.on("POST", base + "/", [s, shaped](const RecordedRequest& r) {
    return shaped(r, [&] {
      const json body = r.json();
      // Ids count up from 100, and the viewer becomes the owner through add()'s default.
      json& c = s->add(s->nextId++, body.value("name", ""));
      c["purpose"] = body.value("purpose", "");
      c["currency"] = body.value("currency", "MWK");
      return Reply::json(c, 201);
    });
  });
  // Both routes share one handler. `accept` is captured by value because the loop variable is gone
  // by the time a request arrives.
  for (const bool accept : {true, false})
    server.on("POST", base + "/members/:member" + (accept ? "/accept" : "/decline"),
              [s, shaped, accept](const RecordedRequest& r) {
                return shaped(r, [&] {
                  json* m = s->member(std::stoll(r.param("member")));
                  if (!m) return Reply::json({{"detail", "Invitation not found"}}, 404);
                  (*m)["status"] = accept ? "accepted" : "declined";
                  return Reply::json({{"ok", true}});
                });
              });
  server.on("GET", base + "/:id", [shaped, found, notFound](const RecordedRequest& r) {
    return shaped(r, [&] {
      const json* c = found(r);
      if (!c) return notFound;
      if (onlyInvited(*c)) return Reply::json({{"detail", "Not a member"}}, 403);
      return Reply::json(*c);
    });
  });
  server.on("GET", base + "/:id/invite-info", [shaped, found, notFound](const RecordedRequest& r) {
    return shaped(r, [&] {
      const json* c = found(r);
      const json* mine = c ? viewerEntry(*c) : nullptr;
      // The mirror of the 403 above: only a viewer still "invited" finds something here, so after
      // accepting, this answers 404 and the detail route opens.
      if (!mine || mine->value("status", "") != "invited") return notFound;
      return Reply::json({{"member_id", (*mine)["id"]}, {"name", (*c)["name"]}});
    });
  });
  for (const auto& suffix : kListSuffixes)
    server.on("GET", base + "/:id" + suffix, [s, shaped, found, notFound, suffix](const RecordedRequest& r) {
      return shaped(r, [&] {
        if (!found(r)) return notFound;
        // Indexing creates an empty entry for a collaboration without stored lists, and the lookup
        // below then falls back to emptyAnswer.
        const auto& stored = s->lists[std::stoll(r.param("id"))];
        const auto it = stored.find(suffix);
        return Reply::json(it == stored.end() ? emptyAnswer(suffix) : it->second);
      });
    });
  server.on("POST", base + "/:id/invite-by-contact", [shaped, found, notFound](const RecordedRequest& r) {
    // Only acknowledges the invitation; no member is added, so a test checks the request body
    // instead.
    return shaped(r, [&] { return found(r) ? Reply::json({{"ok", true}}) : notFound; });
  });
  server.on("PATCH", base + "/:id", [shaped, found, notFound](const RecordedRequest& r) {
    return shaped(r, [&] {
      json* c = found(r);
      if (!c) return notFound;
      const json body = r.json();
      // A shallow merge: each key sent replaces the stored value whole, a null is stored as null,
      // and keys not sent stay as they were.
      for (const auto& [key, value] : body.items()) (*c)[key] = value;
      return Reply::json(*c);
    });
  });
  serveCollaborationRecords(app, state);
  serveCollaborationMoney(app, state);
  return state;
}

}  // namespace hub::collaboration::testing
