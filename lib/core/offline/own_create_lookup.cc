/*
 * Decides whether a record from the server is one this device created without learning its id.
 * holdsWhatWasSent() compares a record with a sent body, and authoredBy() and createdSince()
 * narrow the candidates. Two paths use these checks: ownCreatesAwaitingLookup() flags records
 * already fetched that match a local row still without a server id, and findCreatedRecord() reads
 * the server's list page by page until one matches. The latter returns "not found" only after
 * reading the list to its end; when it cannot tell, it throws.
 */
#include "core/offline/own_create_lookup.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/offline/local_owner.h"
#include "core/offline/row_push.h"
#include "core/offline/sync_create_attempts.h"
#include "core/offline/sync_failure.h"
#include "core/offline/sync_pull.h"
#include "platform/intl/date_time.h"

namespace hub::offline {

using nlohmann::json;

namespace {

bool isBlankValue(const json& v) { return v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty()); }

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Reads a number or a text that is a number as a whole: 12.5 and " 12.50 " both give 12.5, while
// "12 kg" gives nothing because strtod stops before the end of the text.
std::optional<double> numberOf(const json& v) {
  if (v.is_number()) return v.get<double>();
  if (!v.is_string()) return std::nullopt;
  const std::string text = trimmed(v.get<std::string>());
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double d = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  return d;
}

bool showsSentValue(const json& held, const json& sent);

// A list sent (an order's lines) is shown element by element, in order; an
// object sent is shown where the record's object holds each of its keys as
// sent, keys the record leaves out being no evidence either way.
bool showsSentList(const json& held, const json& sent) {
  // The lengths must agree, so a sent list of two lines is not shown by a record with three, and
  // an empty list sent is not shown by null.
  if (!held.is_array() || held.size() != sent.size()) return false;
  for (size_t i = 0; i < sent.size(); ++i)
    if (!showsSentValue(held[i], sent[i])) return false;
  return true;
}

bool showsSentObject(const json& held, const json& sent) {
  if (!held.is_object()) return false;
  for (const auto& [key, value] : sent.items())
    if (held.contains(key) && !showsSentValue(held[key], value)) return false;
  return true;
}

// The order of the tests matters. Lists and objects go first, as they have rules of their own.
// Blanks come before numbers, so null and "" match each other but neither matches 0. Numbers come
// before texts, so a sent "12.50" matches a held 12.5.
bool showsSentValue(const json& held, const json& sent) {
  if (held == sent) return true;
  if (sent.is_array()) return showsSentList(held, sent);
  if (sent.is_object()) return showsSentObject(held, sent);
  if (isBlankValue(sent) || isBlankValue(held)) return isBlankValue(sent) && isBlankValue(held);
  if (sent.is_number() || held.is_number()) {
    const auto a = numberOf(held), b = numberOf(sent);
    return a && b && *a == *b;
  }
  if (!sent.is_string() || !held.is_string()) return false;
  const std::string h = trimmed(held.get<std::string>()), s = trimmed(sent.get<std::string>());
  if (h == s) return true;
  // Shorter texts are no date-times; "2026" must not equal "2026-01-01".
  if (h.size() < 10 || s.size() < 10) return false;
  // Two texts that differ still match when both parse to the same millisecond; if either does not
  // parse, they differ.
  const auto ht = platform::DateTime::parseIso(h), st = platform::DateTime::parseIso(s);
  return ht && st && ht->millisecondsSinceEpoch() == st->millisecondsSinceEpoch();
}

bool isIdentifying(const OfflineCreateLookup& lookup, const std::string& key) {
  return lookup.identifyingKeys.empty() ||
         std::find(lookup.identifyingKeys.begin(), lookup.identifyingKeys.end(), key) != lookup.identifyingKeys.end();
}

}  // namespace

bool holdsWhatWasSent(const json& record, const json& sent, const OfflineCreateLookup& lookup) {
  if (!record.is_object() || !sent.is_object()) return false;
  // Walks the identifying keys themselves, not those sent, so a key missing from the body still
  // counts: the record must then be blank there.
  for (const auto& key : lookup.identifyingKeys)
    if (!showsSentValue(record.value(key, json()), sent.value(key, json()))) return false;
  for (const auto& [key, value] : sent.items()) {
    // With "a" identifying and {a: 1, b: 2} sent, a record {a: 1} passes because it does not show
    // b, while {a: 1, b: 3} fails. With no identifying keys {a: 1} fails too, since the missing b
    // counts as null against 2.
    if (!isIdentifying(lookup, key) && !record.contains(key)) continue;
    if (!showsSentValue(record.value(key, json()), value)) return false;
  }
  return true;
}

bool authoredBy(std::optional<std::int64_t> owner, const json& record, const OfflineCreateLookup& lookup) {
  if (lookup.authorKey.empty()) return true;
  const auto author = numberOf(record.value(lookup.authorKey, json()));
  // Where an author is required, an unknown owner or an unreadable author matches nobody. The
  // author may come as a number or as text.
  return author && owner && *author == static_cast<double>(*owner);
}

bool authoredBySignedInUser(const SyncPass& pass, const json& record, const OfflineCreateLookup& lookup) {
  return authoredBy(pass.owner, record, lookup);
}

// Rejects a record only on a readable time before `since`; a missing, unreadable or non-positive
// one lets it through, leaving the decision to the comparison of contents.
bool createdSince(const json& record, std::int64_t since) {
  if (!record.contains("created_at")) return true;
  try {
    // serverTimeOf() is handed the creation time under "updated_at", the key this wrapper object
    // is built with.
    const std::int64_t created = serverTimeOf(json{{"updated_at", record["created_at"]}});
    return created <= 0 || created >= since;
  } catch (...) {
    return true;  // no readable time: what was sent decides
  }
}

// The result runs parallel to `records`: out[i] is true where records[i] matches what one of the
// device's unsettled creates sent. Without a lookup, a create request or a database all flags stay
// false.
engine::Task<std::vector<bool>> ownCreatesAwaitingLookup(SyncPass& pass, const OfflineEntity& entity,
                                                         const std::vector<json>& records) {
  std::vector<bool> out(records.size(), false);
  const auto& lookup = entity.push.findCreate;
  if (!lookup || !entity.push.create || !pass.db) co_return out;
  auto reading = SyncCreateAttempts(pass.db).entries(entity.table);
  const auto attempts = co_await reading;
  // A row that has its server id is already tied to its record, so only the others can be waiting.
  std::string where = "server_id IS NULL";
  platform::sqlite::Args args;
  LocalOwner::restrict(where, args);
  auto rowsRead = pass.db->query(entity.table, {.where = where, .whereArgs = args});
  const auto rows = co_await rowsRead;
  struct Awaiting {
    std::vector<json> sent;
    std::int64_t since = 0;
  };
  std::vector<Awaiting> awaiting;
  for (const auto& row : rows) {
    const std::string id = row["id"].is_string() ? row["id"].get<std::string>() : row["id"].dump();
    auto attempt = attempts.find(id);
    Awaiting a;
    const json made = row.value("created_at", json());
    // The row's own creation time is the fallback start of the window; a recorded first attempt
    // replaces it below.
    a.since = made.is_number_integer() ? made.get<std::int64_t>() : 0;
    if (attempt != attempts.end()) {
      a.sent = attempt->second.sent;
      if (attempt->second.firstSentAt > 0) a.since = attempt->second.firstSentAt;
    } else if (row.value("sync_status", "") == "syncing") {
      try {
        a.sent.push_back(entity.push.create->body(row));
      } catch (...) {
      }
    }
    // Moves the start back by the allowed clock difference, so a record stamped slightly earlier
    // than the device's own time is still considered.
    a.since -= kOwnCreateClockSkewMillis;
    if (!a.sent.empty()) awaiting.push_back(std::move(a));
  }
  if (awaiting.empty()) co_return out;
  for (size_t i = 0; i < records.size(); ++i) {
    const json& record = records[i];
    if (!record.is_object() || !authoredBySignedInUser(pass, record, *lookup)) continue;
    for (const auto& a : awaiting) {
      if (!createdSince(record, a.since)) continue;
      if (std::any_of(a.sent.begin(), a.sent.end(),
                      [&](const json& sent) { return holdsWhatWasSent(record, sent, *lookup); })) {
        out[i] = true;
        break;
      }
    }
  }
  co_return out;
}

// `since` is used as given, so any allowance for clock difference must already be in it. `sent` is
// expected oldest first, as its last body decides whether the found record is current.
engine::Task<std::optional<FoundCreate>> findCreatedRecord(ApiClient& client, std::string path,
                                                           const OfflineCreateLookup& lookup,
                                                           std::optional<std::int64_t> owner, std::vector<json> sent,
                                                           std::int64_t since, HeldElsewhere heldElsewhere) {
  size_t received = 0;
  for (int page = 1;; ++page) {
    // Not knowing is no "not found": a list that does not end within the
    // cap leaves the create waiting, never sent again.
    if (page > kCreateLookupPages)
      throw UnexpectedAnswer(path + " still not read to its end after " + std::to_string(kCreateLookupPages) +
                             " pages: whether it was saved is not known yet");
    QueryParameters query(lookup.query.begin(), lookup.query.end());
    // A start before the epoch is sent as 0; createdSince() below still compares with the value as
    // given.
    if (!lookup.sinceKey.empty()) query.emplace_back(lookup.sinceKey, std::to_string(std::max<std::int64_t>(0, since)));
    if (!lookup.wholeList) {
      query.emplace_back("page", std::to_string(page));
      query.emplace_back("page_size", "100");
    }
    auto get = client.get(path, std::move(query));
    ApiResponse answer = co_await get;
    // A list comes as pages of "items" or as one bare array.
    const bool bare = answer.data.is_array();
    const json items = bare ? answer.data : answerObject(answer).value("items", json::array());
    if (!items.is_array()) throw UnexpectedAnswer("Unexpected response from server");
    for (const auto& item : items) {
      // A record without an id could not be adopted, so it is passed over.
      if (!item.is_object() || item.value("id", json()).is_null()) continue;
      if (!authoredBy(owner, item, lookup) || !createdSince(item, since)) continue;
      auto holds = std::find_if(sent.begin(), sent.end(),
                                [&](const json& body) { return holdsWhatWasSent(item, body, lookup); });
      if (holds == sent.end()) continue;
      if (heldElsewhere) {
        auto asking = heldElsewhere(item);
        // A record that already belongs to something else is skipped and the search goes on, so
        // that a later one with the same contents can still be found.
        if (co_await asking) continue;
      }
      // find_if stops at the oldest matching body, so the newest is tested as well: a record may
      // hold both. A record matching only an older body comes back with current false, which tells
      // the caller that later changes are not in it. `sent` cannot be empty here, because a body
      // has matched.
      const bool current = holds == sent.end() - 1 || holdsWhatWasSent(item, sent.back(), lookup);
      co_return FoundCreate{item, current};
    }
    // A bare array, a whole list or an empty page is the end of the list, so nothing found there
    // means not found.
    if (bare || lookup.wholeList || items.empty()) co_return std::nullopt;
    // Counts every item received, including those passed over, because "total" does too. With a
    // total of 250, pages of 100, 100 and 50 bring the count to 250 and end the search after the
    // third.
    received += items.size();
    const json total = answerObject(answer).value("total", json());
    if (!total.is_number_integer())
      throw UnexpectedAnswer(path + " answered a page without its \"total\": whether it was saved is not known yet");
    if (received >= total.get<std::size_t>()) co_return std::nullopt;
  }
}

}  // namespace hub::offline
