/*
 * Turns a collaboration's loosely typed JSON lists into typed governance records, and the raw
 * answer about a pending change into the rows a reviewer reads. Two JSON kinds are in play: the
 * lists hold plain json, whose keys are sorted, while the detail is parsed as ordered_json so that
 * its entries keep the server's order. A list item that is no object is skipped, and a field that
 * is absent becomes a default text or an id without a value.
 */
#include "features/collaboration/data/collaboration_governance.h"

#include "features/collaboration/data/collaboration_activity.h"
#include "platform/json/json_fields.h"
#include "platform/json/nesting_limited_parse.h"

namespace hub::collaboration {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// An absent key gives no number, so a record can reach its caller without an id; test the id
// before building a request from it.
std::optional<std::int64_t> governanceInt(const json& item, const char* key) {
  const json* value = platform::member(item, key);
  return value ? platform::asIntTruncating(*value) : std::nullopt;
}

std::string governanceText(const json& item, const char* key, std::string fallback = {}) {
  return platform::optionalAsReceived(item, key).value_or(std::move(fallback));
}

// A string is taken bare, because dump() would put it in quotes and escape it; other kinds go out
// as their JSON text.
std::string reviewText(const ordered_json& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

// The pairs come out in the object's own order, so the parameter must stay ordered_json: plain
// json would hand the keys over sorted. A value that is no object gives no entries.
std::vector<ReviewEntry> entriesOf(const ordered_json& object, bool withoutMarker) {
  std::vector<ReviewEntry> out;
  if (!object.is_object()) return out;
  for (const auto& [key, value] : object.items())
    if (!withoutMarker || key != "_action") out.emplace_back(key, formatPendingValue(value));
  return out;
}

}  // namespace

std::string formatPendingValue(const ordered_json& value) {
  if (value.is_null()) return "—";
  // Objects and arrays as sent, their members in order; a scalar read back
  // as received (1500.0 stays "1500.0", a text unchanged).
  if (value.is_structured()) return value.dump();
  return platform::textAsReceived(platform::parseJson(value.dump()));
}

GovernanceRecords governanceRecords(const CollaborationLists& lists) {
  GovernanceRecords out;
  // Both tests are needed: the optional may be empty, and a value it does hold may be JSON of
  // another kind. Either case leaves the result without a deletion request.
  if (lists.pendingDeletion && lists.pendingDeletion->is_object()) {
    const json& d = *lists.pendingDeletion;
    out.pendingDeletion = DeletionRequest{.id = governanceInt(d, "id"),
                                          .requestedByName = governanceText(d, "requested_by_name", "a member"),
                                          .requestedByUserId = governanceInt(d, "requested_by_user_id")};
  }
  for (const json& r : lists.pendingRemovals)
    if (r.is_object())
      out.pendingRemovals.push_back({.id = governanceInt(r, "id"),
                                     .memberName = governanceText(r, "member_name", "Member"),
                                     .requestedByName = governanceText(r, "requested_by_name", "Owner")});
  for (const json& c : lists.pendingChanges)
    if (c.is_object())
      out.pendingChanges.push_back({.id = governanceInt(c, "id"),
                                    .action = governanceText(c, "action"),
                                    .recordType = governanceText(c, "record_type"),
                                    .recordId = governanceText(c, "record_id"),
                                    .requestedByName = governanceText(c, "requested_by_name", "Member"),
                                    .requestedByUserId = governanceInt(c, "requested_by_user_id")});
  return out;
}

PendingChangeDetail PendingChangeDetail::fromBytes(std::string_view body) {
  PendingChangeDetail d;
  // Bytes that do not parse become a null value, which fails the object test below, so the caller
  // gets an empty detail.
  const ordered_json answer = platform::tryParseOrderedJson(body).value_or(ordered_json());
  if (!answer.is_object()) return d;
  // Absent and null both read as empty text, while a number such as 7 becomes "7" through
  // reviewText.
  auto textOrEmpty = [&](const char* key) {
    const auto it = answer.find(key);
    if (it == answer.end() || it->is_null()) return std::string();
    return reviewText(*it);
  };
  const auto current = answer.find("current_record");
  const auto proposed = answer.find("proposed_changes");
  if (current != answer.end()) d.current = entriesOf(*current, false);
  // This has to look at the raw object, since entriesOf drops "_action": a proposal holding just
  // that key and an empty object both end with no proposed entries, yet only the first one marks a
  // deletion.
  const bool onlyMarker =
      proposed != answer.end() && proposed->is_object() && proposed->size() == 1 && proposed->contains("_action");
  if (proposed != answer.end()) d.proposed = entriesOf(*proposed, true);
  d.recordType = textOrEmpty("record_type");
  d.action = textOrEmpty("action");
  d.requestedByName = textOrEmpty("requested_by_name");
  // Comes after d.action is filled; earlier, the comparison would see an empty text and only the
  // marker could set the flag.
  d.deletion = d.action == "delete" || onlyMarker;
  return d;
}

std::string PendingChangeDetail::heading() const {
  return capitalised(action) + " " + recordType + " — requested by " + requestedByName;
}

}  // namespace hub::collaboration
