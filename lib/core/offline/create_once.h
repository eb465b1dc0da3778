#pragma once
// One way to post a create a user may retry, online, so that it reaches the
// server once: every create has an attempt record in the local database
// (online_create_attempts.h) and one Idempotency-Key, the same on every
// retry until it is settled. When an attempt may have reached the server
// without its answer coming back (a time-out, a connection lost once the
// request was sent, a server failure, the app stopped mid-request), the
// record is looked up with the offline push's rules (own_create_lookup.h)
// before anything is posted again: found, it is the create's answer.
//
//   auto posting = offline::createOnce(*api, {.kind = "order", .subject = sellerId, .path = "/orders/",
//                                             .body = body, .lookUp = offline::listedCreate("/orders/", rules)},
//                                      [this] { /* show kMayAlreadyBeSaved */ });
//   const offline::CreateOutcome done = co_await posting;
//
// docs/adding-a-page.md says when a page's create goes through here.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "core/offline/may_already_be_saved.h"
#include "core/offline/offline_entity.h"
#include "core/offline/own_create_lookup.h"
#include "engine/async/task.h"

namespace hub::offline {

// Finds the server's record of the create: `sent` are the shapes the
// attempts sent (the current one last), `since` the first attempt's time
// less the clocks' skew. None: the server holds none; a throw: not known.
using CreateLookUp = std::function<engine::Task<std::optional<FoundCreate>>(
    ApiClient& client, std::vector<nlohmann::json> sent, std::int64_t since)>;

struct OnlineCreate {
  // What kind of create and what makes two presses the same create (a
  // seller's order, a listing's name, price and unit, the rows of an
  // import): the attempt record is kept per kind, subject and account.
  std::string kind;
  nlohmann::json subject;
  std::string path;             // POSTed
  nlohmann::ordered_json body;  // sent with its keys in the order written
  // What the server's record of it holds, as the lookup compares it (null:
  // the body).
  nlohmann::json shape = nullptr;
  CreateLookUp lookUp;
};

struct CreateOutcome {
  nlohmann::json answer;  // the create's answer, or the record found
  bool found = false;     // the record was found after a lost answer
};

// A create that may have been saved and could not be checked yet: nothing
// is posted again until a later attempt has checked. Its text says so.
class CreateNotConfirmed : public std::runtime_error {
 public:
  explicit CreateNotConfirmed(const std::string& reason);
};

// `checking` is called when a lookup starts (the caller shows kMayAlreadyBeSaved).
engine::Task<CreateOutcome> createOnce(ApiClient& client, OnlineCreate create, std::function<void()> checking = {});

// The create is no longer this path's to settle (a row of the device's push
// took it over, with what was sent): its record goes, so that a later create
// of the same subject is posted, not looked up.
engine::Task<void> forgetOnlineCreate(const OnlineCreate& create);

// A lookup of the list at `path` with `rules` (its query, since key,
// identifying and author keys), by the signed-in account.
CreateLookUp listedCreate(std::string path, OfflineCreateLookup rules);

}  // namespace hub::offline
