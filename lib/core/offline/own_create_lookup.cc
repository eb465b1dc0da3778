#include "core/offline/own_create_lookup.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/offline/local_owner.h"
#include "core/offline/own_daily_log_create.h"
#include "core/offline/sync_create_attempts.h"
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

bool showsSentValue(const json& held, const json& sent) {
  if (held == sent) return true;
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
  for (const auto& key : lookup.identifyingKeys)
    if (!showsSentValue(record.value(key, json()), sent.value(key, json()))) return false;
  for (const auto& [key, value] : sent.items()) {
    if (!isIdentifying(lookup, key) && !record.contains(key)) continue;
    if (!showsSentValue(record.value(key, json()), value)) return false;
  }
  return true;
}

bool authoredBySignedInUser(const SyncPass& pass, const json& record, const OfflineCreateLookup& lookup) {
  if (lookup.authorKey.empty()) return true;
  const auto author = numberOf(record.value(lookup.authorKey, json()));
  return author && pass.owner && *author == static_cast<double>(*pass.owner);
}

bool createdSince(const json& record, std::int64_t since) {
  if (!record.contains("created_at")) return true;
  try {
    const std::int64_t created = serverTimeOf(json{{"updated_at", record["created_at"]}});
    return created <= 0 || created >= since;
  } catch (...) {
    return true;  // no readable time: what was sent decides
  }
}

engine::Task<std::vector<bool>> ownCreatesAwaitingLookup(SyncPass& pass, const OfflineEntity& entity,
                                                         const std::vector<json>& records) {
  std::vector<bool> out(records.size(), false);
  const auto& lookup = entity.push.findCreate;
  if (!lookup || !entity.push.create || !pass.db) co_return out;
  auto reading = SyncCreateAttempts(pass.db).entries(entity.table);
  const auto attempts = co_await reading;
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

}  // namespace hub::offline
