// The fake back end's records, approvals, removals and deletion: hatch,
// loss and activity records stored in their lists; pending changes with
// raw details and approvals that apply them; removals and deletions carried
// out at once or held; 403 for a request only the owner may make.
#include <chrono>

#include "platform/intl/date_time.h"
#include "tests/collaboration/collaboration_backend.h"

namespace hub::collaboration::testing {

using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

std::string nowIso() { return platform::DateTime::now().toUtc().toIso8601(); }

// Points into the state's map, so handlers edit the stored collaboration directly. An unknown id
// gives null, which they answer with 404.
json* collaborationOf(CollaborationBackendState& s, const RecordedRequest& r) {
  const auto it = s.collaborations.find(std::stoll(r.param("id")));
  return it == s.collaborations.end() ? nullptr : &it->second;
}

// Compared as JSON values, so a collaboration without an owner_id reads as null and belongs to no
// user, instead of raising an error.
bool ownedByActing(const CollaborationBackendState& s, const json& c) {
  return c.value("owner_id", json()) == json(s.actingUser);
}

// The collaboration must have a `members` key, as operator[] on a const object cannot add a
// missing one. A user who is not listed, or is listed without a full name, is called Member.
std::string nameOf(const json& c, std::int64_t user) {
  for (const auto& m : c["members"])
    if (m.value("user_id", json()) == json(user)) return m.value("full_name", "Member");
  return "Member";
}

// The pointer leads into the array itself and holds only until the list grows or shrinks. Items
// without an id are passed over, since null equals no number.
json* itemWithId(json& list, std::int64_t id) {
  for (auto& item : list)
    if (item.value("id", json()) == json(id)) return &item;
  return nullptr;
}

}  // namespace

// Creates the list on first use and returns it by reference, so callers append to the stored one.
// This happens for an unknown collaboration too; a handler that owes a 404 has to check before it
// calls.
json& CollaborationBackendState::listOf(std::int64_t id, const std::string& suffix) {
  json& list = lists[id][suffix];
  if (list.is_null()) list = json::array();
  return list;
}

void CollaborationBackendState::holdChange(std::int64_t id, json change, std::string detail,
                                           std::function<void()> apply) {
  // Unlike the other lists, pending changes are kept inside an object under `items`; whatever else
  // stands at this key is replaced.
  json& wrapped = lists[id]["/pending-changes"];
  if (!wrapped.is_object()) wrapped = {{"items", json::array()}};
  // The id is read before the counter moves, so both places agree: with nextId at 50 and no id
  // given, changeId and the change's id are 50 and nextId becomes 51. A change that brings its own
  // id keeps it and uses no number.
  const std::int64_t changeId = change.value("id", nextId);
  if (!change.contains("id")) change["id"] = nextId++;
  wrapped["items"].push_back(change);
  // The list entry is what a reader of the pending changes sees; this map keeps what the detail
  // and approve requests need. The shared id ties the two together, so an approval must clear
  // both.
  heldChanges[changeId] = HeldChange{id, std::move(detail), std::move(apply)};
}

// Each handler holds its own shared pointer to the state, which therefore lives as long as the
// server keeps the handlers, even if the test lets go of it.
void serveCollaborationRecords(testsupport::AppHarness& app, std::shared_ptr<CollaborationBackendState> state) {
  auto s = state;
  auto& server = app.server;
  const std::string base = "/api/v1/collaborations/:id";
  // The test's own answer, the failure or hold set for the path, else `answer`.
  auto shaped = [s](const RecordedRequest& r, const std::function<Reply()>& answer) {
    // Keys leave out the /api/v1 prefix. A bare path covers every method, while "GET
    // /collaborations/7/loss-records" narrows a setting to one, so a test can fail the reading and
    // still let the POST through.
    const std::string path = r.path.substr(std::string("/api/v1").size());
    const std::string withMethod = r.method + " " + path;
    // A test's own answer comes before a failure, and both return without running the handler's
    // code, so a refused or dropped request stores nothing. A failure of 0 drops the connection
    // instead of sending a status.
    if (auto a = s->answers.find(withMethod); a != s->answers.end()) return a->second();
    for (const auto& key : {path, withMethod})
      if (auto f = s->failures.find(key); f != s->failures.end())
        return f->second == 0 ? Reply::dropped() : Reply::json({{"detail", "Refused by the test"}}, f->second);
    // The handler runs before any hold is put on its reply. A client that gives up waiting
    // therefore leaves a record that the server has already stored, which the lost-answer tests
    // rely on.
    Reply reply = answer();
    for (const auto& key : {path, withMethod}) {
      if (auto h = s->holds.find(key); h != s->holds.end()) reply.after(h->second);
      if (auto g = s->gates.find(key); g != s->gates.end()) reply.until(g->second);
    }
    return reply;
  };
  const Reply notFound = Reply::json({{"detail", "Collaboration not found"}}, 404);
  const Reply ownerOnly = Reply::json({{"detail", "Only the owner can do this"}}, 403);

  for (const char* suffix : {"/hatch-records", "/loss-records", "/activity-records"})
    server.on("POST", base + suffix, [s, shaped, notFound, suffix](const RecordedRequest& r) {
      return shaped(r, [&] {
        // Checked before listOf(), which would otherwise start a list for a collaboration that
        // does not exist.
        if (!collaborationOf(*s, r)) return notFound;
        json item = r.json();
        // The id and both dates are set here and replace any the body brought; the 201 answer then
        // carries the complete stored record.
        item["id"] = s->nextId++;
        item["record_date"] = nowIso();
        item["created_at"] = nowIso();
        s->listOf(std::stoll(r.param("id")), suffix).push_back(item);
        return Reply::json(item, 201);
      });
    });

  server.on("PATCH", base + "/activity-records/:record", [s, shaped, notFound](const RecordedRequest& r) {
    return shaped(r, [&] {
      const std::int64_t id = std::stoll(r.param("id"));
      json* item = itemWithId(s->listOf(id, "/activity-records"), std::stoll(r.param("record")));
      if (!item) return notFound;
      const json body = r.json();
      // While changes are held, the record stays as it is and the answer is 202. The detail is
      // written out now, so its current_record shows the values at the time of the request, not at
      // the time of approval.
      if (s->holdActivityChanges) {
        json current = *item;
        std::int64_t recordId = std::stoll(r.param("record"));
        s->holdChange(id,
                      {{"action", "update"},
                       {"record_type", "activity_record"},
                       {"record_id", recordId},
                       {"requested_by_name", nameOf(s->collaborations[id], s->actingUser)},
                       {"requested_by_user_id", s->actingUser}},
                      json{{"current_record", current},
                           {"proposed_changes", body},
                           {"record_type", "activity_record"},
                           {"action", "update"},
                           {"requested_by_name", nameOf(s->collaborations[id], s->actingUser)}}
                          .dump(),
                      // The state keeps this change: a weak hold, or it would keep itself.
                      [weak = std::weak_ptr<CollaborationBackendState>(s), id, recordId, body] {
                        auto s = weak.lock();
                        if (!s) return;
                        // The record is looked up again by its id, because the list may have
                        // changed since the request and an old pointer could be invalid. If the
                        // record is gone by then, the approval changes nothing in the list.
                        if (json* held = itemWithId(s->listOf(id, "/activity-records"), recordId))
                          for (const auto& [k, v] : body.items()) (*held)[k] = v;
                      });
        return Reply::json({{"status", "pending"}}, 202);
      }
      // Only the keys that were sent are written; the others keep their values. A null is stored
      // as null and does not remove its key.
      for (const auto& [k, v] : body.items()) (*item)[k] = v;
      return Reply::json(*item);
    });
  });
  server.on("DELETE", base + "/activity-records/:record", [s, shaped, notFound](const RecordedRequest& r) {
    return shaped(r, [&] {
      json& list = s->listOf(std::stoll(r.param("id")), "/activity-records");
      const json recordId = std::stoll(r.param("record"));
      // Answered before the record is looked for, so an unknown id gets 202 as well. The record
      // stays in its list and no change is queued.
      if (s->holdActivityChanges) return Reply::json({{"status", "pending"}}, 202);
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->value("id", json()) == recordId) {
          list.erase(it);
          return Reply::json({{"ok", true}});
        }
      return notFound;
    });
  });

  server.on("GET", base + "/pending-changes/:change/detail", [s, shaped, notFound](const RecordedRequest& r) {
    return shaped(r, [&] {
      const auto it = s->heldChanges.find(std::stoll(r.param("change")));
      // Sent as the stored text, not parsed and written anew, so a test can hold a detail of any
      // shape, even one that is not valid JSON.
      return it == s->heldChanges.end() ? notFound : Reply::bytes(it->second.detail, "application/json");
    });
  });
  server.on("POST", base + "/pending-changes/:change/approve", [s, shaped, notFound](const RecordedRequest& r) {
    return shaped(r, [&] {
      const std::int64_t changeId = std::stoll(r.param("change"));
      const auto it = s->heldChanges.find(changeId);
      if (it == s->heldChanges.end()) return notFound;
      // The change is applied first and the entries are cleared afterwards, because `it` still
      // supplies the function and the collaboration's id. Once it is erased, a second approval of
      // the same change finds nothing and gets 404.
      if (it->second.apply) it->second.apply();
      json& items = s->lists[it->second.collaborationId]["/pending-changes"]["items"];
      for (auto i = items.begin(); i != items.end(); ++i)
        if (i->value("id", json()) == json(changeId)) {
          items.erase(i);
          break;
        }
      s->heldChanges.erase(it);
      return Reply::json({{"status", "applied"}});
    });
  });

  server.on("POST", base + "/request-member-removal", [s, shaped, notFound, ownerOnly](const RecordedRequest& r) {
    return shaped(r, [&] {
      json* c = collaborationOf(*s, r);
      if (!c) return notFound;
      if (!ownedByActing(*s, *c)) return ownerOnly;
      const json user = r.json().value("member_user_id", json());
      // A held removal leaves the member in place and answers with status 200 and the word
      // "pending", not with 202 as activity changes do.
      if (s->holdRemovals) {
        s->listOf(std::stoll(r.param("id")), "/pending-removals")
            .push_back({{"id", s->nextId++},
                        {"member_user_id", user},
                        {"member_name", nameOf(*c, user.get<std::int64_t>())},
                        {"requested_by_name", nameOf(*c, s->actingUser)}});
        return Reply::json({{"status", "pending"}});
      }
      json& members = (*c)["members"];
      for (auto it = members.begin(); it != members.end(); ++it)
        if (it->value("user_id", json()) == user) {
          members.erase(it);
          break;
        }
      return Reply::json({{"status", "removed"}});
    });
  });
  // Both routes share one handler; `approve` is captured by value because the handlers outlive the
  // loop.
  for (const bool approve : {true, false})
    server.on("POST", base + "/removal-requests/:request" + (approve ? "/approve" : "/reject"),
              [s, shaped, notFound, approve](const RecordedRequest& r) {
                return shaped(r, [&] {
                  json* c = collaborationOf(*s, r);
                  json& list = s->listOf(std::stoll(r.param("id")), "/pending-removals");
                  const json requestId = std::stoll(r.param("request"));
                  // Testing `c` in the loop's condition lets an unknown collaboration fall through
                  // to the same 404 as an unknown request.
                  for (auto it = list.begin(); c && it != list.end(); ++it) {
                    if (it->value("id", json()) != requestId) continue;
                    // Copied before the erase, which destroys the item it is read from. A
                    // rejection stops after dropping the request, and the member stays.
                    const json user = it->value("member_user_id", json());
                    list.erase(it);
                    if (approve) {
                      json& members = (*c)["members"];
                      for (auto m = members.begin(); m != members.end(); ++m)
                        if (m->value("user_id", json()) == user) {
                          members.erase(m);
                          break;
                        }
                    }
                    return Reply::json({{"ok", true}});
                  }
                  return notFound;
                });
              });

  server.on("POST", base + "/request-deletion", [s, shaped, notFound, ownerOnly](const RecordedRequest& r) {
    return shaped(r, [&] {
      json* c = collaborationOf(*s, r);
      if (!c) return notFound;
      if (!ownedByActing(*s, *c)) return ownerOnly;
      if (s->holdDeletions) {
        // There is room for one pending deletion per collaboration: it is a single object, so a
        // later request overwrites an earlier one.
        s->lists[std::stoll(r.param("id"))]["/pending-deletion"] = {{"id", s->nextId++},
                                                                    {"requested_by_name", nameOf(*c, s->actingUser)},
                                                                    {"requested_by_user_id", s->actingUser}};
        return Reply::json({{"status", "pending"}});
      }
      (*c)["status"] = "cancelled";
      return Reply::json({{"status", "cancelled"}});
    });
  });
  for (const bool approve : {true, false})
    server.on("POST", base + "/deletion-requests/:request" + (approve ? "/approve" : "/reject"),
              [s, shaped, notFound, approve](const RecordedRequest& r) {
                return shaped(r, [&] {
                  json* c = collaborationOf(*s, r);
                  json& pending = s->lists[std::stoll(r.param("id"))]["/pending-deletion"];
                  // The lookup above yields null where nothing is pending, and value() throws on
                  // anything but an object, so the type is tested before the id.
                  if (!c || !pending.is_object() || pending.value("id", json()) != json(std::stoll(r.param("request"))))
                    return notFound;
                  // Cleared on approval and rejection alike, so a second answer to the same
                  // request gets 404. Approving only marks the collaboration as cancelled; it
                  // remains in the map.
                  pending = nullptr;
                  if (approve) (*c)["status"] = "cancelled";
                  return Reply::json({{"ok", true}});
                });
              });
}

}  // namespace hub::collaboration::testing
