#include "tests/crm/crm_backend.h"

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

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

std::string isoAt(int tick) {
  char text[32];
  std::snprintf(text, sizeof text, "2026-12-16T08:%02d:%02dZ", (tick / 60) % 60, tick % 60);
  return text;
}

bool isTerminal(const CrmBackendState& s, const std::string& key) {
  for (const auto& stage : s.stages)
    if (stage.value("stage_key", "") == key) return stage.value("is_terminal", false);
  return false;
}

bool inTeam(const CrmBackendState& s, const json& userId) {
  if (userId.is_null()) return true;
  for (const auto& member : s.members)
    if (member.value("employee_user_id", json()) == userId) return true;
  return false;
}

// Lays `changes` over the lead; "tag_names" become tag records.
void apply(CrmBackendState& s, json& lead, const json& changes) {
  for (auto& [key, value] : changes.items()) {
    if (key == "id") continue;
    if (key == "stage" && lead.value("stage", json()) != value) {
      s.stageHistory[lead["id"]].push_back(
          {{"changed_at", isoAt(s.clock)}, {"from_stage", lead.value("stage", json())}, {"to_stage", value}});
    }
    if (key == "tag_names") {
      lead["tags"] = json::array();
      for (const auto& name : value) lead["tags"].push_back({{"id", s.nextId++}, {"name", name}});
      continue;
    }
    lead[key] = value;
  }
  lead["updated_at"] = isoAt(++s.clock);
}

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

}  // namespace

json& CrmBackendState::addLead(json lead) {
  const std::int64_t id = lead.contains("id") ? lead["id"].get<std::int64_t>() : nextId++;
  lead["id"] = id;
  if (!lead.contains("stage")) lead["stage"] = "new";
  if (!lead.contains("priority")) lead["priority"] = "normal";
  if (!lead.contains("tags")) lead["tags"] = json::array();
  lead["updated_at"] = isoAt(++clock);
  return leads[id] = lead;
}

json& CrmBackendState::addClient(json client) {
  if (!client.contains("id")) client["id"] = nextId++;
  clients.push_back(std::move(client));
  return clients.back();
}

json CrmBackendState::summary() const {
  json out{{"pipeline_open_count", 0},     {"follow_ups_due_today", 0},         {"follow_ups_overdue", 0},
           {"won_this_month", 0},          {"dormant_clients_count", 0},        {"due_leads", json::array()},
           {"stale_leads", json::array()}, {"recent_activities", json::array()}};
  const std::string staleBefore = daysBefore(today, 14);
  for (const auto& [id, lead] : leads) {
    const std::string stage = lead.value("stage", "new");
    const bool open = !isTerminal(*this, stage);
    if (open) out["pipeline_open_count"] = out["pipeline_open_count"].get<int>() + 1;
    if (stage == "won" && lead.value("updated_at", "").starts_with(today.substr(0, 7)))
      out["won_this_month"] = out["won_this_month"].get<int>() + 1;
    const auto followUp = lead.value("next_follow_up_at", json());
    if (open && followUp.is_string()) {
      const std::string day = followUp.get<std::string>().substr(0, 10);
      if (day <= today) {
        const char* key = day == today ? "follow_ups_due_today" : "follow_ups_overdue";
        out[key] = out[key].get<int>() + 1;
        out["due_leads"].push_back(lead);
      }
    }
    if (open && lead.value("updated_at", "") < staleBefore) out["stale_leads"].push_back(lead);
  }
  std::vector<json> activities;
  for (const auto& [id, items] : leadActivities)
    for (const auto& activity : items) activities.push_back(activity);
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
  const auto matches = [&](const json& row) {
    return search.empty() || lower(row.value("name", "")).find(search) != std::string::npos ||
           row.value("phone", "").find(search) != std::string::npos;
  };
  std::vector<json> rows;
  if (lifecycle != "client") {
    for (auto it = s.leads.rbegin(); it != s.leads.rend(); ++it) {
      const json& lead = it->second;
      if (lead.contains("farmer_client_id")) continue;
      if (tag && std::none_of(lead["tags"].begin(), lead["tags"].end(),
                              [&](const json& t) { return t.value("name", "") == *tag; }))
        continue;
      json row{{"type", "lead"}, {"id", lead["id"]}, {"name", lead.value("name", "")}, {"stage", lead["stage"]}};
      if (lead.contains("contact_phone")) row["phone"] = lead["contact_phone"];
      if (lead.contains("next_follow_up_at")) row["next_follow_up_at"] = lead["next_follow_up_at"];
      if (matches(row)) rows.push_back(row);
    }
  }
  if (lifecycle != "prospect" && !tag) {
    for (const auto& client : s.clients) {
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
      if (group.value("leads", json::array()).size() + group.value("clients", json::array()).size() < 2) continue;
      group["match_type"] = type;
      group["key"] = key;
      if (!group.contains("leads")) group["leads"] = json::array();
      if (!group.contains("clients")) group["clients"] = json::array();
      groups.push_back(group);
    }
  }
  return groups;
}

}  // namespace

std::shared_ptr<CrmBackendState> serveCrm(testsupport::AppHarness& app) {
  auto state = std::make_shared<CrmBackendState>();
  const char* builtIn[][2] = {{"new", "New"},       {"contacted", "Contacted"},     {"interested", "Interested"},
                              {"quoted", "Quoted"}, {"negotiating", "Negotiating"}, {"won", "Won"},
                              {"lost", "Lost"}};
  for (int i = 0; i < 7; ++i) {
    const std::string key = builtIn[i][0];
    json stage{{"stage_key", key}, {"label", builtIn[i][1]}, {"sort_order", i}, {"is_terminal", i >= 5}};
    if (i >= 5) stage["terminal_type"] = key;
    state->stages.push_back(stage);
  }
  auto& server = app.server;
  auto s = state;
  const std::string crm = "/api/v1/crm";
  auto leadOf = [s](const RecordedRequest& r) -> json* {
    auto it = s->leads.find(std::stoll(r.param("id")));
    return it == s->leads.end() ? nullptr : &it->second;
  };

  server.on("GET", crm + "/summary", [s](const RecordedRequest&) { return Reply::json(s->summary()); });
  server.on("GET", crm + "/contacts",
            [s](const RecordedRequest& r) { return Reply::json(paged(contactRows(*s, r), r, 20)); });
  server.onJson("GET", crm + "/analytics", json::object());
  server.on("GET", crm + "/analytics/export",
            [](const RecordedRequest&) { return Reply::bytes("stage,count\n", "text/csv"); });

  // Leads: the generic patterns first, so the fixed words after them win.
  server.on("GET", crm + "/leads", [s](const RecordedRequest& r) {
    const auto search = lower(r.queryParam("search").value_or(""));
    const auto stage = r.queryParam("stage");
    const auto tag = r.queryParam("tag");
    const auto assigned = r.queryParam("assigned_to");
    const auto since = r.queryParam("updated_since");
    const bool openOnly = r.queryParam("open_only") == "true";
    std::vector<json> items;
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
      if (assigned && lead.value("assigned_to_user_id", json()) != json(std::stoll(*assigned))) continue;
      if (since && lead.value("updated_at", "") <= *since) continue;
      items.push_back(lead);
    }
    return Reply::json(paged(items, r, 20));
  });
  server.on("POST", crm + "/leads", [s](const RecordedRequest& r) {
    json body = r.json();
    if (!inTeam(*s, body.value("assigned_to_user_id", json())))
      return Reply::json({{"detail", "Assignee is not in your team"}}, 422);
    json lead = json::object();
    lead["id"] = s->nextId++;
    lead["stage"] = "new";
    lead["priority"] = "normal";
    lead["tags"] = json::array();
    apply(*s, lead, body);
    s->stageHistory[lead["id"]].insert(s->stageHistory[lead["id"]].begin(),
                                       {{"changed_at", isoAt(s->clock)}, {"from_stage", nullptr}, {"to_stage", "new"}});
    return Reply::json(s->leads[lead["id"]] = lead);
  });
  server.on("GET", crm + "/leads/:id", [leadOf](const RecordedRequest& r) {
    auto* lead = leadOf(r);
    return lead ? Reply::json(*lead) : notFound();
  });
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
    s->leads.erase((*lead)["id"].get<std::int64_t>());
    return Reply::withStatus(204);
  });
  server.on("POST", crm + "/leads/bulk", [s](const RecordedRequest& r) {
    json body = r.json();
    if (body.contains("assigned_to_user_id") && !inTeam(*s, body["assigned_to_user_id"]))
      return Reply::json({{"detail", "Assignee is not in your team"}}, 422);
    int updated = 0;
    for (const auto& idValue : body.value("ids", json::array())) {
      auto it = s->leads.find(idValue.get<std::int64_t>());
      if (it == s->leads.end()) continue;
      ++updated;
      json& lead = it->second;
      if (body.value("delete", false)) {
        s->leads.erase(it);
        continue;
      }
      json changes = json::object();
      if (body.contains("stage")) changes["stage"] = body["stage"];
      if (body.contains("assigned_to_user_id")) changes["assigned_to_user_id"] = body["assigned_to_user_id"];
      std::vector<std::string> names;
      for (const auto& t : lead["tags"]) names.push_back(t.value("name", ""));
      for (const auto& add : body.value("tag_names_add", json::array()))
        if (std::find(names.begin(), names.end(), add) == names.end()) names.push_back(add);
      for (const auto& remove : body.value("tag_names_remove", json::array()))
        names.erase(std::remove(names.begin(), names.end(), remove.get<std::string>()), names.end());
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
    apply(*s, *lead, {{"stage", "won"}, {"farmer_client_id", client["id"]}});
    return Reply::json({{"client_id", client["id"]}, {"accounting_contact_id", contactId}});
  });
  server.on("POST", crm + "/leads/:id/merge", [s, leadOf](const RecordedRequest& r) {
    auto* lead = leadOf(r);
    if (!lead) return notFound();
    const json clientId = r.json().value("client_id", json());
    if (std::none_of(s->clients.begin(), s->clients.end(), [&](const json& c) { return c["id"] == clientId; }))
      return Reply::json({{"detail", "Client not found"}}, 404);
    apply(*s, *lead, {{"stage", "won"}, {"farmer_client_id", clientId}});
    return Reply::json({{"client_id", clientId}});
  });
  server.on("POST", crm + "/leads/from-order/:order", [s](const RecordedRequest& r) {
    if (!s->orders.count(std::stoll(r.param("order")))) return Reply::json({{"detail", "Order not found"}}, 404);
    return Reply::json(s->addLead({{"name", "Order " + r.param("order")}, {"order_id", std::stoll(r.param("order"))}}));
  });

  // Activities of leads and of booking clients.
  auto activityRoutes = [&server, s](const std::string& prefix, bool leads) {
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
        for (auto& [key, value] : changes.items()) activity[key] = value;
        return Reply::json(activity);
      }
      return Reply::json({{"detail", "Activity not found"}}, 404);
    });
    server.on("DELETE", prefix + "/:id/activities/:activity", [list](const RecordedRequest& r) {
      auto* items = list(r);
      if (!items) return notFound();
      std::erase_if(*items, [&](const json& a) { return a["id"] == std::stoll(r.param("activity")); });
      return Reply::withStatus(204);
    });
  };
  activityRoutes(crm + "/leads", true);
  activityRoutes(crm + "/clients", false);
  server.on("GET", crm + "/clients/:id/chat-room", [](const RecordedRequest& r) {
    return Reply::json({{"chat_room_id", 9000 + std::stoll(r.param("id"))}});
  });

  server.on("POST", crm + "/leads/import/preview", [](const RecordedRequest& r) {
    const auto rows = std::count(r.body.begin(), r.body.end(), '\n');
    return Reply::json({{"preview_token", "preview-1"}, {"row_count", rows}});
  });
  server.on("POST", crm + "/leads/import/confirm", [s](const RecordedRequest& r) {
    if (r.json().value("preview_token", "") != "preview-1") return Reply::json({{"detail", "Unknown preview"}}, 422);
    s->addLead({{"name", "Imported"}});
    return Reply::json({{"created", 1}});
  });
  server.on("GET", crm + "/pipeline-stages", [s](const RecordedRequest&) { return Reply::json(s->stages); });
  server.on("PUT", crm + "/pipeline-stages", [s](const RecordedRequest& r) {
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
  server.on("POST", crm + "/broadcast/preview", [s](const RecordedRequest&) {
    return Reply::json({{"recipient_count", s->leads.size()}});
  });
  server.on("POST", crm + "/broadcast", [s](const RecordedRequest&) {
    return Reply::json({{"sent", s->leads.size()}});
  });
  server.on("GET", "/api/v1/farmers/clients",
            [s](const RecordedRequest& r) { return Reply::json(paged(s->clients, r, 20)); });
  server.on("GET", "/api/v1/accounting/invoices", [s](const RecordedRequest&) { return Reply::json(s->invoices); });
  server.on("GET", "/api/v1/engagement/notification-preferences",
            [s](const RecordedRequest&) { return Reply::json(s->notificationPreferences); });
  server.on("PATCH", "/api/v1/engagement/notification-preferences", [s](const RecordedRequest& r) {
    s->notificationPreferences.update(r.json());
    return Reply::json(s->notificationPreferences);
  });
  server.on("GET", "/api/v1/farmer-team/members", [s](const RecordedRequest&) {
    return Reply::json({{"items", s->members}});
  });
  return state;
}

}  // namespace hub::crm::testing
