/*
 * Plays the CRM server for page tests, keeping its records in memory. serveCrm seeds the pipeline
 * stages and registers the routes, whose handlers share one CrmBackendState with the test that
 * receives it. Reads compute their answer from that state on request, so a record changed by a
 * test or by an earlier request shows up in the next answer. Writes to leads mostly pass through
 * apply, which also keeps the stage history and moves a simulated clock. Ids for new records come
 * from one shared counter.
 */
#include "tests/crm/crm_backend.h"

#include "platform/csv/csv_reader.h"
#include "platform/json/json_values.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <tuple>

namespace hub::crm::testing {
namespace {

using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

// The unsigned char parameter matters: std::tolower has undefined behaviour for negative values,
// which bytes of non-ASCII text can be where char is signed.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// One tick is one second after a fixed hour, so tick 75 gives "2026-12-16T08:01:15Z". The fixed
// width lets timestamps be compared as plain strings; minutes wrap after 3600 ticks, so that order
// holds below this number.
std::string isoAt(int tick) {
  char text[32];
  std::snprintf(text, sizeof text, "2026-12-16T08:%02d:%02dZ", (tick / 60) % 60, tick % 60);
  return text;
}

// A key that is not in the stage list counts as not terminal, so a lead in an unknown stage is
// treated as open.
bool isTerminal(const CrmBackendState& s, const std::string& key) {
  for (const auto& stage : s.stages)
    if (stage.value("stage_key", "") == key) return stage.value("is_terminal", false);
  return false;
}

// Null passes because it stands for "nobody assigned"; callers also hand in null when the request
// does not mention an assignee.
bool inTeam(const CrmBackendState& s, const json& userId) {
  if (userId.is_null()) return true;
  for (const auto& member : s.members)
    if (member.value("employee_user_id", json()) == userId) return true;
  return false;
}

// Lays `changes` over the lead; "tag_names" become tag records.
void apply(CrmBackendState& s, json& lead, const json& changes) {
  for (auto& [key, value] : changes.items()) {
    // A request body cannot change the id, which is also the key the lead is stored under.
    if (key == "id") continue;
    // The old stage has to be read before the assignment below overwrites it. Sending the stage
    // the lead already has adds no history entry. The lead must have its id by now, since the
    // history is filed under it.
    if (key == "stage" && lead.value("stage", json()) != value) {
      s.stageHistory[lead["id"]].push_back(
          {{"changed_at", isoAt(s.clock)}, {"from_stage", lead.value("stage", json())}, {"to_stage", value}});
    }
    if (key == "tag_names") {
      lead["tags"] = json::array();
      // The whole tag list is replaced, and each name gets a new id even if the lead carried that
      // tag before.
      for (const auto& name : value) lead["tags"].push_back({{"id", s.nextId++}, {"name", name}});
      continue;
    }
    lead[key] = value;
  }
  // The clock moves once per call, so a later change gets a later "updated_at" and the
  // "updated_since" filter can tell them apart.
  lead["updated_at"] = isoAt(++s.clock);
}

// Pages count from 1: page 2 of size 20 covers indexes 20 to 39. "total" is the number of items
// before slicing, and a page past the end has an empty "items" with the same total.
json paged(std::vector<json> items, const RecordedRequest& r, int defaultSize) {
  const auto page = std::stoll(r.queryParam("page").value_or("1"));
  const auto size = std::stoll(r.queryParam("page_size").value_or(std::to_string(defaultSize)));
  json slice = json::array();
  for (std::size_t i = (page - 1) * size; i < items.size() && i < std::size_t(page * size); ++i)
    slice.push_back(items[i]);
  return {{"items", slice}, {"total", items.size()}, {"page", page}, {"page_size", size}};
}

// Days before `day` ("yyyy-mm-dd", within the month or the one before).
std::string daysBefore(const std::string& day, int days) {
  // The day may drop to zero or below here, and the loop then borrows months of 30 days each. For
  // "2026-01-05" and 14 days, 5 - 14 = -9; borrowing moves to December 2025 and day 21, giving
  // "2025-12-21".
  int y = std::stoi(day.substr(0, 4)), m = std::stoi(day.substr(5, 2)), d = std::stoi(day.substr(8, 2)) - days;
  while (d < 1) {
    if (--m < 1) m = 12, --y;
    d += 30;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
  return text;
}

Reply notFound() { return Reply::json({{"detail", "Lead not found"}}, 404); }

std::string trimmed(const std::string& text) {
  const auto from = text.find_first_not_of(" \t\r\n");
  // Blank text must return here, because substr throws when it starts at npos.
  if (from == std::string::npos) return "";
  return text.substr(from, text.find_last_not_of(" \t\r\n") - from + 1);
}

// The content of the multipart part "file".
std::string multipartFile(const RecordedRequest& r) {
  const auto type = r.headers.get("Content-Type").value_or("");
  const auto at = type.find("boundary=");
  if (at == std::string::npos) return "";
  // Everything after "boundary=" (9 characters) is taken as the boundary, so it has to be the last
  // parameter of the header and stand without quotes. Delimiter lines in the body carry two more
  // dashes in front.
  const std::string boundary = "--" + type.substr(at + 9);
  for (std::size_t part = r.body.find(boundary); part != std::string::npos;) {
    // Searching for the line break together with the boundary keeps that break out of the returned
    // content. After the closing delimiter no further match exists, which ends the loop.
    const auto next = r.body.find("\r\n" + boundary, part + boundary.size());
    if (next == std::string::npos) break;
    const auto head = r.body.find("\r\n\r\n", part);
    // The blank line ends the part's headers. It must lie before the next delimiter, otherwise it
    // belongs to a later part.
    if (head != std::string::npos && head < next &&
        r.body.substr(part, head - part).find("name=\"file\"") != std::string::npos)
      return r.body.substr(head + 4, next - head - 4);
    // Skips the two characters of the line break, so that `part` again points at a delimiter.
    part = next + 2;
  }
  return "";
}

// No names asked for means no filter, so every record matches. Otherwise one shared name is
// enough, and a tag may be a record with a "name" or a plain string.
bool hasAnyTag(const json& record, const json& names) {
  if (names.empty()) return true;
  for (const auto& tag : record.value("tags", json::array())) {
    const std::string name = tag.is_string() ? tag.get<std::string>() : tag.value("name", "");
    for (const auto& wanted : names)
      if (wanted == name) return true;
  }
  return false;
}

// Who an audience body reaches and by which channel: in-app for an account,
// else SMS for a phone, else e-mail for an address.
json broadcastCounts(const CrmBackendState& s, const json& body) {
  int recipients = 0, inApp = 0, sms = 0, email = 0, unreachable = 0;
  auto count = [&](const json& contact) {
    const json& tagNames = body.value("tag_names", json::array());
    if (!hasAnyTag(contact, tagNames)) return;
    // An absent or null product leaves the audience unrestricted; otherwise the contact's product
    // must be equal.
    if (!body.value("product_id", json()).is_null() && contact.value("product_id", json()) != body["product_id"])
      return;
    ++recipients;
    // The first key present decides, so a contact is counted under one channel and the four
    // channel counts add up to the recipients. A contact with both an account and a phone counts
    // as in-app only.
    if (contact.contains("user_id"))
      ++inApp;
    else if (contact.contains("contact_phone"))
      ++sms;
    else if (contact.contains("contact_email"))
      ++email;
    else
      ++unreachable;
  };
  // Both flags default to false, so a body naming neither group reaches nobody.
  if (body.value("include_leads", false))
    for (const auto& [id, lead] : s.leads) count(lead);
  if (body.value("include_clients", false))
    for (const auto& client : s.clients) count(client);
  return {{"recipient_count", recipients},
          {"in_app_count", inApp},
          {"sms_count", sms},
          {"email_count", email},
          {"unreachable_count", unreachable}};
}

}  // namespace

// The figures of "/crm/analytics" from the leads held. A lead may carry
// "estimated_value", "hours_in_stage", "source", "created_at" and "stale".
json crmAnalytics(const CrmBackendState& s) {
  int won = 0, lost = 0, open = 0, stale = 0;
  double total = 0;
  json byStage = json::object(), hours = json::object(), bySource = json::object();
  std::map<std::string, std::pair<double, int>> hourSums;
  std::map<std::string, int> stageCounts;
  std::map<std::string, std::pair<int, int>> months;
  for (const auto& [id, lead] : s.leads) {
    const std::string stage = lead.value("stage", "new");
    ++stageCounts[stage];
    if (stage == "won")
      ++won;
    else if (stage == "lost")
      ++lost;
    else if (!isTerminal(s, stage)) {
      ++open;
      const double value = lead.value("estimated_value", 0.0);
      total += value;
      // Sums per stage: two quoted leads worth 250 and 100 give 350. An open lead without a value
      // still creates its stage's entry, with 0.
      byStage[stage] = byStage.value(stage, 0.0) + value;
    }
    if (lead.value("stale", false)) ++stale;
    // Unlike the pipeline value, time in stage is collected for closed leads as well. Leads
    // without the key are left out of the average instead of counting as 0 hours.
    if (lead.contains("hours_in_stage")) {
      auto& [sum, n] = hourSums[stage];
      sum += lead["hours_in_stage"].get<double>();
      ++n;
    }
    if (lead.contains("source"))
      bySource[lead["source"].get<std::string>()] = bySource.value(lead["source"].get<std::string>(), 0) + 1;
    if (lead.contains("created_at")) {
      // The first seven characters are the month: "2025-03-02T08:00:00Z" is filed under "2025-03".
      auto& [created, wonInMonth] = months[lead["created_at"].get<std::string>().substr(0, 7)];
      ++created;
      // A comparison adds 0 or 1. The win is booked to the month the lead was created in, not to
      // the month it was won.
      wonInMonth += stage == "won";
    }
  }
  // An entry exists only if at least one lead was added to it, so the divisor is never 0.
  for (const auto& [stage, sum] : hourSums) hours[stage] = sum.first / sum.second;
  json funnel = json::array();
  // Follows the order of the stage list and gives a stage without leads a count of 0. Leads whose
  // stage is not in the list do not show up here.
  for (const auto& stage : s.stages) {
    const std::string key = stage.value("stage_key", "");
    funnel.push_back({{"label", stage.value("label", key)}, {"count", stageCounts[key]}});
  }
  json trend = json::array();
  // The map is sorted by its "yyyy-mm" keys, so the trend runs from the oldest month to the
  // newest; a month without leads is absent.
  for (const auto& [month, counts] : months)
    trend.push_back({{"month", month}, {"created", counts.first}, {"won", counts.second}});
  // Open leads do not enter the rate: 5 won and 3 lost give 100 * 5 / 8 = 62.5. With nothing
  // closed the rate is 0, which avoids dividing by zero.
  return {{"win_rate_pct", won + lost ? 100.0 * won / (won + lost) : 0.0},
          {"won_count", won},
          {"lost_count", lost},
          {"pipeline_open_count", open},
          {"stale_leads_count", stale},
          {"total_pipeline_value", total},
          {"pipeline_value_by_stage", byStage},
          {"avg_hours_in_stage", hours},
          {"funnel", funnel},
          {"monthly_trend", trend},
          {"by_source", bySource}};
}

// Stores a lead directly, without a stage history entry and without checking the assignee. A given
// id is kept but does not advance the counter, so choose one that the counter will not reach,
// because a lead stored under the same id is replaced.
json& CrmBackendState::addLead(json lead) {
  const std::int64_t id = lead.contains("id") ? lead["id"].get<std::int64_t>() : nextId++;
  lead["id"] = id;
  if (!lead.contains("stage")) lead["stage"] = "new";
  if (!lead.contains("priority")) lead["priority"] = "normal";
  if (!lead.contains("tags")) lead["tags"] = json::array();
  // This overwrites an "updated_at" passed in. To get an old lead, set the field through the
  // returned reference, which is the stored record itself.
  lead["updated_at"] = isoAt(++clock);
  return leads[id] = lead;
}

// Use the returned reference before adding another client, since growing the list may move its
// elements.
json& CrmBackendState::addClient(json client) {
  if (!client.contains("id")) client["id"] = nextId++;
  clients.push_back(std::move(client));
  return clients.back();
}

json CrmBackendState::summary() const {
  json out{{"pipeline_open_count", 0},     {"follow_ups_due_today", 0},         {"follow_ups_overdue", 0},
           {"won_this_month", 0},          {"dormant_clients_count", 0},        {"due_leads", json::array()},
           {"stale_leads", json::array()}, {"recent_activities", json::array()}};
  // Two weeks without an update make an open lead stale.
  const std::string staleBefore = daysBefore(today, 14);
  for (const auto& [id, lead] : leads) {
    const std::string stage = lead.value("stage", "new");
    const bool open = !isTerminal(*this, stage);
    if (open) out["pipeline_open_count"] = out["pipeline_open_count"].get<int>() + 1;
    // Comparing the "yyyy-mm" prefix of the last update stands in for the date of winning, so
    // editing a won lead later moves it to the month of the edit.
    if (stage == "won" && lead.value("updated_at", "").starts_with(today.substr(0, 7)))
      out["won_this_month"] = out["won_this_month"].get<int>() + 1;
    const auto followUp = lead.value("next_follow_up_at", json());
    if (open && followUp.is_string()) {
      const std::string day = followUp.get<std::string>().substr(0, 10);
      // Dates in this form sort as text. With today at "2026-12-16", a follow-up on the 15th is
      // overdue, one on the 16th is due today, and one on the 17th is skipped. Both kinds go into
      // "due_leads".
      if (day <= today) {
        const char* key = day == today ? "follow_ups_due_today" : "follow_ups_overdue";
        out[key] = out[key].get<int>() + 1;
        out["due_leads"].push_back(lead);
      }
    }
    // A full timestamp is compared with a bare date. On the cutoff day itself the timestamp is the
    // longer string and so the greater one, which means it is not stale yet; a lead with no
    // "updated_at" is.
    if (open && lead.value("updated_at", "") < staleBefore) out["stale_leads"].push_back(lead);
  }
  std::vector<json> activities;
  for (const auto& [id, items] : leadActivities)
    for (const auto& activity : items) activities.push_back(activity);
  // Newest first, with equal times left in the order they were gathered. Only activities of leads
  // are collected, and the five latest are returned.
  std::stable_sort(activities.begin(), activities.end(), [](const json& a, const json& b) {
    return a.value("occurred_at", "") > b.value("occurred_at", "");
  });
  for (std::size_t i = 0; i < activities.size() && i < 5; ++i) out["recent_activities"].push_back(activities[i]);
  return out;
}

namespace {

// Leads first (newest first), then the booking clients, as the contacts list
// has them; a lead linked to a client is listed as that client alone.
std::vector<json> contactRows(const CrmBackendState& s, const RecordedRequest& r) {
  const auto lifecycle = r.queryParam("lifecycle").value_or("");
  const auto search = lower(r.queryParam("search").value_or(""));
  const auto tag = r.queryParam("tag");
  // Names match regardless of case. The phone is compared as it stands, so a search for part of a
  // number must use the same spacing.
  const auto matches = [&](const json& row) {
    return search.empty() || lower(row.value("name", "")).find(search) != std::string::npos ||
           row.value("phone", "").find(search) != std::string::npos;
  };
  std::vector<json> rows;
  // "client" leaves out the leads and "prospect" leaves out the clients; without a lifecycle both
  // are listed.
  if (lifecycle != "client") {
    for (auto it = s.leads.rbegin(); it != s.leads.rend(); ++it) {
      const json& lead = it->second;
      if (lead.contains("farmer_client_id")) continue;
      if (tag && std::none_of(lead["tags"].begin(), lead["tags"].end(),
                              [&](const json& t) { return t.value("name", "") == *tag; }))
        continue;
      json row{{"type", "lead"}, {"id", lead["id"]}, {"name", lead.value("name", "")}, {"stage", lead["stage"]}};
      // The phone goes under the key that clients use, because `matches` looks for "phone" in both
      // kinds of row. It therefore has to be copied before the row is tested.
      if (lead.contains("contact_phone")) row["phone"] = lead["contact_phone"];
      if (lead.contains("next_follow_up_at")) row["next_follow_up_at"] = lead["next_follow_up_at"];
      if (matches(row)) rows.push_back(row);
    }
  }
  // Asking for a tag leaves out all clients, whatever tags they carry.
  if (lifecycle != "prospect" && !tag) {
    for (const auto& client : s.clients) {
      // Works on a copy, so that "type" does not end up in the stored client.
      json row = client;
      row["type"] = "client";
      if (matches(row)) rows.push_back(row);
    }
  }
  return rows;
}

// Leads and clients sharing a phone, then those sharing an e-mail address;
// a key held by one record alone makes no group, and a lead already linked
// to a client is no duplicate.
json duplicateGroups(const CrmBackendState& s) {
  json groups = json::array();
  for (const auto& [type, leadKey, clientKey] :
       {std::tuple{"phone", "contact_phone", "phone"}, std::tuple{"email", "contact_email", "email"}}) {
    // A new map per key type keeps phones and e-mail addresses apart. Two records that share both
    // appear in two groups. Values are compared exactly, so the same number written with other
    // spacing does not match.
    std::map<std::string, json> byKey;
    for (const auto& [id, lead] : s.leads) {
      const json* value = platform::member(lead, leadKey);
      if (!value || !value->is_string() || value->get<std::string>().empty() || lead.contains("farmer_client_id"))
        continue;
      byKey[value->get<std::string>()]["leads"].push_back(lead);
    }
    for (const auto& client : s.clients) {
      const json* value = platform::member(client, clientKey);
      if (value && value->is_string() && !value->get<std::string>().empty())
        byKey[value->get<std::string>()]["clients"].push_back(client);
    }
    for (auto& [key, group] : byKey) {
      // Leads and clients are counted together: one lead and one client sharing a phone make a
      // group, as do two leads.
      if (group.value("leads", json::array()).size() + group.value("clients", json::array()).size() < 2) continue;
      group["match_type"] = type;
      group["key"] = key;
      // Both lists are filled in, so a reader of the answer finds an array under either key even
      // if one kind has no match.
      if (!group.contains("leads")) group["leads"] = json::array();
      if (!group.contains("clients")) group["clients"] = json::array();
      groups.push_back(group);
    }
  }
  return groups;
}

}  // namespace

// Call this before the page sends its first request. A test that needs another answer can register
// its own handler for the same route afterwards, as the analytics tests do.
std::shared_ptr<CrmBackendState> serveCrm(testsupport::AppHarness& app) {
  auto state = std::make_shared<CrmBackendState>();
  const char* builtIn[][2] = {{"new", "New"},       {"contacted", "Contacted"},     {"interested", "Interested"},
                              {"quoted", "Quoted"}, {"negotiating", "Negotiating"}, {"won", "Won"},
                              {"lost", "Lost"}};
  for (int i = 0; i < 7; ++i) {
    const std::string key = builtIn[i][0];
    // Indexes 5 and 6, won and lost, are the terminal stages, and only they carry a
    // "terminal_type", equal to their key.
    json stage{{"stage_key", key}, {"label", builtIn[i][1]}, {"sort_order", i}, {"is_terminal", i >= 5}};
    if (i >= 5) stage["terminal_type"] = key;
    state->stages.push_back(stage);
  }
  auto& server = app.server;
  // Handlers capture this shared pointer by value, so the state lives as long as any of them does,
  // even if the test drops its own pointer.
  auto s = state;
  const std::string crm = "/api/v1/crm";
  // Gives a pointer to the stored lead, so changes made through it last, or null for an unknown
  // id. It dangles once the lead is erased.
  auto leadOf = [s](const RecordedRequest& r) -> json* {
    auto it = s->leads.find(std::stoll(r.param("id")));
    return it == s->leads.end() ? nullptr : &it->second;
  };

  server.on("GET", crm + "/summary", [s](const RecordedRequest&) { return Reply::json(s->summary()); });
  server.on("GET", crm + "/contacts",
            [s](const RecordedRequest& r) { return Reply::json(paged(contactRows(*s, r), r, 20)); });
  server.on("GET", crm + "/analytics", [s](const RecordedRequest&) { return Reply::json(crmAnalytics(*s)); });
  // Built from the same calculation as the page's figures, so the two agree. The single figures
  // come first, then a row per stage such as "funnel:Won,1".
  server.on("GET", crm + "/analytics/export", [s](const RecordedRequest&) {
    const json a = crmAnalytics(*s);
    std::string csv = "metric,value\n";
    for (const char* key : {"win_rate_pct", "won_count", "lost_count", "pipeline_open_count", "stale_leads_count",
                            "total_pipeline_value"})
      csv += std::string(key) + "," + a[key].dump() + "\n";
    for (const auto& entry : a["funnel"])
      csv += "funnel:" + entry["label"].get<std::string>() + "," + entry["count"].dump() + "\n";
    return Reply::bytes(csv, "text/csv");
  });

  // Leads: the generic patterns first, so the fixed words after them win.
  server.on("GET", crm + "/leads", [s](const RecordedRequest& r) {
    const auto search = lower(r.queryParam("search").value_or(""));
    const auto stage = r.queryParam("stage");
    const auto tag = r.queryParam("tag");
    const auto assigned = r.queryParam("assigned_to");
    const auto since = r.queryParam("updated_since");
    const bool openOnly = r.queryParam("open_only") == "true";
    std::vector<json> items;
    // Walks the leads from the highest id down, which puts the newest first as long as ids come
    // from the counter. A lead has to pass all the filters given.
    for (auto it = s->leads.rbegin(); it != s->leads.rend(); ++it) {
      const json& lead = it->second;
      if (stage && lead.value("stage", "") != *stage) continue;
      if (openOnly && isTerminal(*s, lead.value("stage", ""))) continue;
      if (!search.empty() && lower(lead.value("name", "")).find(search) == std::string::npos &&
          lead.value("contact_phone", "").find(search) == std::string::npos)
        continue;
      if (tag && std::none_of(lead["tags"].begin(), lead["tags"].end(),
                              [&](const json& t) { return t.value("name", "") == *tag; }))
        continue;
      // An unassigned lead yields null, which equals no number, so it drops out as soon as an
      // assignee is asked for.
      if (assigned && lead.value("assigned_to_user_id", json()) != json(std::stoll(*assigned))) continue;
      // Strictly later: a lead updated at exactly the given time is not sent again.
      if (since && lead.value("updated_at", "") <= *since) continue;
      items.push_back(lead);
    }
    // Paging comes after filtering, so "total" counts the matches and not all the leads.
    return Reply::json(paged(items, r, 20));
  });
  server.on("POST", crm + "/leads", [s](const RecordedRequest& r) {
    json body = r.json();
    // Checked before an id is drawn, so a refused request leaves the state as it was.
    if (!inTeam(*s, body.value("assigned_to_user_id", json())))
      return Reply::json({{"detail", "Assignee is not in your team"}}, 422);
    json lead = json::object();
    // The id and the defaults come first: apply files the history under the id, and fields in the
    // body then replace the defaults.
    lead["id"] = s->nextId++;
    lead["stage"] = "new";
    lead["priority"] = "normal";
    lead["tags"] = json::array();
    apply(*s, lead, body);
    // The creation entry goes in front of whatever apply recorded. A lead posted with stage
    // "quoted" ends up with two entries, from null to "new" and from "new" to "quoted".
    s->stageHistory[lead["id"]].insert(s->stageHistory[lead["id"]].begin(),
                                       {{"changed_at", isoAt(s->clock)}, {"from_stage", nullptr}, {"to_stage", "new"}});
    return Reply::json(s->leads[lead["id"]] = lead);
  });
  server.on("GET", crm + "/leads/:id", [leadOf](const RecordedRequest& r) {
    auto* lead = leadOf(r);
    return lead ? Reply::json(*lead) : notFound();
  });
  // A partial update: fields the body leaves out keep their values, and a body without an assignee
  // passes the team check.
  server.on("PUT", crm + "/leads/:id", [s, leadOf](const RecordedRequest& r) {
    auto* lead = leadOf(r);
    if (!lead) return notFound();
    json body = r.json();
    if (!inTeam(*s, body.value("assigned_to_user_id", json())))
      return Reply::json({{"detail", "Assignee is not in your team"}}, 422);
    apply(*s, *lead, body);
    return Reply::json(*lead);
  });
  server.on("DELETE", crm + "/leads/:id", [s, leadOf](const RecordedRequest& r) {
    auto* lead = leadOf(r);
    if (!lead) return notFound();
    // Only the lead itself goes. Its activities stay in the state and still count among the recent
    // ones of the summary.
    s->leads.erase((*lead)["id"].get<std::int64_t>());
    return Reply::withStatus(204);
  });
  server.on("POST", crm + "/leads/bulk", [s](const RecordedRequest& r) {
    json body = r.json();
    // The assignee is checked before the loop, so a refused request changes none of the leads.
    if (body.contains("assigned_to_user_id") && !inTeam(*s, body["assigned_to_user_id"]))
      return Reply::json({{"detail", "Assignee is not in your team"}}, 422);
    int updated = 0;
    for (const auto& idValue : body.value("ids", json::array())) {
      auto it = s->leads.find(idValue.get<std::int64_t>());
      // Unknown ids are passed over in silence, and "updated" counts only the leads found, deleted
      // ones included.
      if (it == s->leads.end()) continue;
      ++updated;
      json& lead = it->second;
      // Deleting takes precedence over other changes in the same body. `lead` refers to the erased
      // record afterwards, so nothing below may run for it.
      if (body.value("delete", false)) {
        s->leads.erase(it);
        continue;
      }
      json changes = json::object();
      if (body.contains("stage")) changes["stage"] = body["stage"];
      if (body.contains("assigned_to_user_id")) changes["assigned_to_user_id"] = body["assigned_to_user_id"];
      // Starts from the present names, adds those not there yet, then removes. Tags a and b with b
      // and c added and a removed give b and c; a name in both lists ends up removed.
      std::vector<std::string> names;
      for (const auto& t : lead["tags"]) names.push_back(t.value("name", ""));
      for (const auto& add : body.value("tag_names_add", json::array()))
        if (std::find(names.begin(), names.end(), add) == names.end()) names.push_back(add);
      for (const auto& remove : body.value("tag_names_remove", json::array()))
        names.erase(std::remove(names.begin(), names.end(), remove.get<std::string>()), names.end());
      // Tags are passed on only if the request mentions them, because apply would otherwise
      // rebuild the list under new ids.
      if (body.contains("tag_names_add") || body.contains("tag_names_remove")) changes["tag_names"] = names;
      apply(*s, lead, changes);
    }
    return Reply::json({{"updated", updated}});
  });
  server.on("GET", crm + "/leads/export", [s](const RecordedRequest&) {
    std::string csv = "id,name\n";
    for (const auto& [id, lead] : s->leads) csv += std::to_string(id) + "," + lead.value("name", "") + "\n";
    return Reply::bytes(csv, "text/csv");
  });
  server.on("GET", crm + "/leads/:id/stage-history", [s, leadOf](const RecordedRequest& r) {
    if (!leadOf(r)) return notFound();
    // A lead without recorded changes, such as one stored by addLead, gets an empty list rather
    // than an error.
    return Reply::json(s->stageHistory[std::stoll(r.param("id"))]);
  });
  // A conversion makes a booking client (with its accounting contact) and
  // marks the lead won and linked; a linked lead cannot be converted again.
  server.on("POST", crm + "/leads/:id/convert", [s, leadOf](const RecordedRequest& r) {
    auto* lead = leadOf(r);
    if (!lead) return notFound();
    if (lead->contains("farmer_client_id")) return Reply::json({{"detail", "Lead already converted"}}, 409);
    const std::int64_t clientId = s->nextId++, contactId = s->nextId++;
    const json& client = s->addClient({{"id", clientId},
                                       {"name", lead->value("name", "")},
                                       {"phone", lead->value("contact_phone", json())},
                                       {"accounting_contact_id", contactId}});
    // Going through apply records the move to "won" in the history, unless the lead was won
    // already. The link then takes the lead out of the contact rows and the duplicate groups.
    apply(*s, *lead, {{"stage", "won"}, {"farmer_client_id", client["id"]}});
    return Reply::json({{"client_id", client["id"]}, {"accounting_contact_id", contactId}});
  });
  server.on("POST", crm + "/leads/:id/merge", [s, leadOf](const RecordedRequest& r) {
    auto* lead = leadOf(r);
    if (!lead) return notFound();
    const json clientId = r.json().value("client_id", json());
    // Merging links the lead to a client that exists already and creates none. A body without
    // "client_id" gives null, which matches no client and ends in a 404.
    if (std::none_of(s->clients.begin(), s->clients.end(), [&](const json& c) { return c["id"] == clientId; }))
      return Reply::json({{"detail", "Client not found"}}, 404);
    apply(*s, *lead, {{"stage", "won"}, {"farmer_client_id", clientId}});
    return Reply::json({{"client_id", clientId}});
  });
  server.on("POST", crm + "/leads/from-order/:order", [s](const RecordedRequest& r) {
    // The order only has to exist; nothing from it but its number goes into the lead.
    if (!s->orders.count(std::stoll(r.param("order")))) return Reply::json({{"detail", "Order not found"}}, 404);
    return Reply::json(s->addLead({{"name", "Order " + r.param("order")}, {"order_id", std::stoll(r.param("order"))}}));
  });

  // Activities of leads and of booking clients.
  auto activityRoutes = [&server, s](const std::string& prefix, bool leads) {
    // Finds the list that the four routes below work on. An unknown lead gives null and so a 404,
    // while a client id is not checked: its list is created empty on first use.
    auto list = [s, leads](const RecordedRequest& r) -> std::vector<json>* {
      const auto id = std::stoll(r.param("id"));
      if (leads && !s->leads.count(id)) return nullptr;
      return &(leads ? s->leadActivities : s->clientActivities)[id];
    };
    server.on("GET", prefix + "/:id/activities", [list](const RecordedRequest& r) {
      auto* items = list(r);
      return items ? Reply::json(*items) : notFound();
    });
    server.on("POST", prefix + "/:id/activities", [s, list](const RecordedRequest& r) {
      auto* items = list(r);
      if (!items) return notFound();
      json activity = r.json();
      // Set after the body is read, so an id or a time sent by the page is replaced by the
      // server's own.
      activity["id"] = s->nextId++;
      activity["occurred_at"] = isoAt(++s->clock);
      items->push_back(activity);
      return Reply::json(activity);
    });
    server.on("PUT", prefix + "/:id/activities/:activity", [list](const RecordedRequest& r) {
      auto* items = list(r);
      if (!items) return notFound();
      const json changes = r.json();
      for (auto& activity : *items) {
        if (activity["id"] != std::stoll(r.param("activity"))) continue;
        // Fields not sent keep their values.
        for (auto& [key, value] : changes.items()) activity[key] = value;
        return Reply::json(activity);
      }
      return Reply::json({{"detail", "Activity not found"}}, 404);
    });
    server.on("DELETE", prefix + "/:id/activities/:activity", [list](const RecordedRequest& r) {
      auto* items = list(r);
      if (!items) return notFound();
      // Deleting an activity that is not there also answers 204.
      std::erase_if(*items, [&](const json& a) { return a["id"] == std::stoll(r.param("activity")); });
      return Reply::withStatus(204);
    });
  };
  activityRoutes(crm + "/leads", true);
  activityRoutes(crm + "/clients", false);
  server.on("GET", crm + "/clients/:id/chat-room", [](const RecordedRequest& r) {
    // The room number is derived from the client id, so a test can predict it: client 12 gets room
    // 9012. The client is not looked up.
    return Reply::json({{"chat_room_id", 9000 + std::stoll(r.param("id"))}});
  });

  server.on("POST", crm + "/leads/import/preview", [s](const RecordedRequest& r) {
    const std::string text = multipartFile(r);
    // Recorded before any check, so a test can inspect uploads that are then refused too.
    s->importUploads.push_back(text);
    const auto reading = platform::readCsv(text);
    if (reading.problem) return Reply::json({{"detail", "The CSV could not be read"}}, 422);
    if (reading.records.empty()) return Reply::json({{"detail", "The CSV is empty"}}, 422);
    std::map<std::string, std::size_t> column;
    const auto& header = reading.records.front().cells;
    // Header names match regardless of case and outer spaces, and columns may come in any order.
    // If a name occurs twice, emplace keeps the first column.
    for (std::size_t i = 0; i < header.size(); ++i) column.emplace(lower(trimmed(header[i])), i);
    if (!column.count("name")) return Reply::json({{"detail", "The CSV needs a name column"}}, 422);
    json rows = json::array();
    std::vector<json> valid;
    // Record 0 is the header, so a file with nothing else gives no rows.
    for (std::size_t i = 1; i < reading.records.size(); ++i) {
      const auto& cells = reading.records[i].cells;
      // A missing column and a row too short to reach it both read as empty text, so optional
      // fields need no check of their own.
      auto cell = [&](const char* key) -> std::string {
        auto it = column.find(key);
        return it != column.end() && it->second < cells.size() ? trimmed(cells[it->second]) : "";
      };
      // Reports the line given by the CSV reader rather than the index in this loop.
      json row{{"row", reading.records[i].line}};
      json lead = json::object();
      json errors = json::array();
      if (const auto name = cell("name"); name.empty())
        errors.push_back("Missing name");
      else
        row["name"] = lead["name"] = name;
      if (const auto phone = cell("phone"); !phone.empty()) {
        row["contact_phone"] = lead["contact_phone"] = phone;
        // The minimum of 7 counts all characters, spaces and signs included. A bad phone is still
        // put in the row, so the page can show what was wrong.
        if (phone.size() < 7 || phone.find_first_not_of("+0123456789 -()") != std::string::npos)
          errors.push_back("Bad phone");
      }
      if (const auto email = cell("email"); !email.empty()) {
        lead["contact_email"] = email;
        if (email.find('@') == std::string::npos) errors.push_back("Bad email");
      }
      for (const char* key : {"company", "source", "notes"})
        if (const auto value = cell(key); !value.empty()) lead[key] = value;
      if (const auto stage = cell("stage"); !stage.empty()) {
        // The stage must equal a key exactly: with the built-in list "quoted" passes and "Quoted"
        // does not.
        if (std::none_of(s->stages.begin(), s->stages.end(),
                         [&](const json& st) { return st.value("stage_key", "") == stage; }))
          errors.push_back("Unknown stage");
        lead["stage"] = stage;
      }
      if (const auto tags = cell("tags"); !tags.empty()) {
        lead["tags"] = json::array();
        for (std::size_t at = 0; at <= tags.size();) {
          // The last piece has no semicolon after it, so npos is cut down to the text's length;
          // `at` then moves past the end and stops the loop. "a; b;;" gives a and b, as blank
          // pieces are skipped.
          const auto end = std::min(tags.find(';', at), tags.size());
          if (const auto name = trimmed(tags.substr(at, end - at)); !name.empty())
            lead["tags"].push_back({{"id", s->nextId++}, {"name", name}});
          at = end + 1;
        }
      }
      row["valid"] = errors.empty();
      row["errors"] = errors;
      // Invalid rows are reported but not kept, so confirming imports the valid ones alone.
      if (errors.empty()) valid.push_back(lead);
      rows.push_back(row);
    }
    const std::string token = "import-" + std::to_string(s->nextId++);
    // Counted before the list is moved away on the next line.
    const auto validCount = valid.size();
    s->importPreviews[token] = std::move(valid);
    return Reply::json(
        {{"rows", rows}, {"valid_rows", validCount}, {"total_rows", rows.size()}, {"preview_token", token}});
  });
  server.on("POST", crm + "/leads/import/confirm", [s](const RecordedRequest& r) {
    auto it = s->importPreviews.find(r.json().value("preview_token", ""));
    if (it == s->importPreviews.end())
      return Reply::json({{"detail", "This preview has expired or was already imported"}}, 422);
    // Takes the leads out before the entry is erased. Erasing it makes the token good for a single
    // use, so a second confirm gets the 422 above.
    const auto leads = std::move(it->second);
    s->importPreviews.erase(it);
    for (const auto& lead : leads) s->addLead(lead);
    // The leads are stored by now, so this plays the case where the work is done but its answer
    // gets lost. The flag clears itself and affects one request only.
    if (s->dropNextConfirmAnswer) {
      s->dropNextConfirmAnswer = false;
      return Reply::dropped();
    }
    return Reply::json({{"created", leads.size()}});
  });
  server.on("GET", crm + "/pipeline-stages", [s](const RecordedRequest&) { return Reply::json(s->stages); });
  server.on("PUT", crm + "/pipeline-stages", [s](const RecordedRequest& r) {
    // Replaces the whole list, which at once affects which leads count as open, the funnel and the
    // stages an import accepts.
    s->stages = r.json()["stages"].get<std::vector<json>>();
    return Reply::json(s->stages);
  });
  server.on("GET", crm + "/tags", [s](const RecordedRequest&) { return Reply::json(s->tags); });
  server.on("POST", crm + "/tags", [s](const RecordedRequest& r) {
    s->tags.push_back({{"id", s->nextId++}, {"name", r.json()["name"]}});
    return Reply::json(s->tags.back());
  });
  server.on("PUT", crm + "/tags/:id", [s](const RecordedRequest& r) {
    for (auto& tag : s->tags) {
      if (tag["id"] != std::stoll(r.param("id"))) continue;
      // Renames the entry in the tag list alone; leads hold their own tag records and keep the old
      // name.
      tag["name"] = r.json()["name"];
      return Reply::json(tag);
    }
    return Reply::json({{"detail", "Tag not found"}}, 404);
  });
  server.on("DELETE", crm + "/tags/:id", [s](const RecordedRequest& r) {
    std::erase_if(s->tags, [&](const json& t) { return t["id"] == std::stoll(r.param("id")); });
    return Reply::withStatus(204);
  });
  server.on("GET", crm + "/duplicates", [s](const RecordedRequest&) {
    return Reply::json({{"groups", duplicateGroups(*s)}});
  });
  server.on("POST", crm + "/broadcast/preview", [s](const RecordedRequest& r) {
    json answer = broadcastCounts(*s, r.json());
    // Uses the real clock, not the simulated ticks, so a test that wants the wait to be over has
    // to move `lastBroadcast` back by 24 hours.
    const bool cooldownOk =
        !s->lastBroadcast || std::chrono::system_clock::now() - *s->lastBroadcast >= std::chrono::hours(24);
    answer["cooldown_ok"] = cooldownOk;
    // Sending needs both the wait to be over and at least one recipient. The preview itself
    // changes nothing in the state.
    answer["can_send"] = cooldownOk && answer["recipient_count"].get<int>() > 0;
    return Reply::json(answer);
  });
  server.on("POST", crm + "/broadcast", [s](const RecordedRequest& r) {
    // Applies the same 24-hour rule as the preview, whether or not a preview was requested.
    if (s->lastBroadcast && std::chrono::system_clock::now() - *s->lastBroadcast < std::chrono::hours(24))
      return Reply::json({{"detail", "One broadcast per 24 hours"}}, 429);
    const json body = r.json();
    const json counts = broadcastCounts(*s, body);
    // The body is kept for tests to inspect. The wait starts from here, whatever the number of
    // recipients.
    s->broadcasts.push_back(body);
    s->lastBroadcast = std::chrono::system_clock::now();
    // Contacts without any channel are not counted as sent: 5 recipients with 1 unreachable give
    // 4.
    return Reply::json({{"sent", counts["recipient_count"].get<int>() - counts["unreachable_count"].get<int>()}});
  });
  server.on("GET", "/api/v1/farmers/clients",
            [s](const RecordedRequest& r) { return Reply::json(paged(s->clients, r, 20)); });
  server.on("GET", "/api/v1/accounting/invoices", [s](const RecordedRequest&) { return Reply::json(s->invoices); });
  server.on("GET", "/api/v1/engagement/notification-preferences",
            [s](const RecordedRequest&) { return Reply::json(s->notificationPreferences); });
  server.on("PATCH", "/api/v1/engagement/notification-preferences", [s](const RecordedRequest& r) {
    // Overwrites the top-level keys that were sent and leaves the others alone.
    s->notificationPreferences.update(r.json());
    return Reply::json(s->notificationPreferences);
  });
  server.on("GET", "/api/v1/farmer-team/members", [s](const RecordedRequest&) {
    // These are the same members that inTeam checks an assignee against.
    return Reply::json({{"items", s->members}});
  });
  return state;
}

}  // namespace hub::crm::testing
