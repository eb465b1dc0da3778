/*
 * Feeds hand-written JSON to the readers of CRM rows, pages, tags, members and the summary, and
 * compares the records they give. It needs no server and no harness. The common rule is that a
 * missing or wrongly typed value reads as an empty or default one instead of throwing. Rows are
 * the shared piece: pages and the summary are both built from them, but a page drops entries it
 * cannot identify while the summary's list keeps them as empty rows.
 */
#include <gtest/gtest.h>

#include "features/crm/data/crm_list_row.h"
#include "features/crm/data/crm_summary.h"
#include "features/crm/data/crm_tag.h"
#include "features/crm/data/crm_team_members.h"

namespace hub::crm {
namespace {

using nlohmann::json;

TEST(CrmListRow, LeadsReadWhatTheyHaveAndNothingElse) {
  struct Case {
    json lead;
    std::optional<CrmLeadRef> ref;
    std::string phone, email;
    // Three cases are kept apart: without the key this is nullopt, a null gives an empty string,
    // and the number 4 gives "4".
    std::optional<std::string> assignedTo;
  };
  // A whole number as id makes a server ref and non-empty text makes a local one, while 1.5 makes
  // none. The last input is not even an object and still reads as an empty row.
  const Case cases[] = {
      {{{"id", 7}, {"contact_phone", "0999"}}, CrmLeadRef::server(7), "0999", "", std::nullopt},
      {{{"id", "a-uuid"}, {"contact_phone", nullptr}, {"contact_email", "a@b.mw"}},
       CrmLeadRef::local("a-uuid"),
       "",
       "a@b.mw",
       std::nullopt},
      // A phone sent as a number reads as written; an empty or missing id names no lead.
      {{{"id", ""}, {"contact_phone", 265999}}, std::nullopt, "265999", "", std::nullopt},
      {{{"id", 1.5}, {"assigned_to_user_id", 4}}, std::nullopt, "", "", "4"},
      {{{"assigned_to_user_id", nullptr}}, std::nullopt, "", "", ""},
      {json::array(), std::nullopt, "", "", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto row = CrmListRow::fromLead(c.lead);
    EXPECT_EQ(row.ref, c.ref) << c.lead;
    EXPECT_EQ(row.phone, c.phone) << c.lead;
    EXPECT_EQ(row.email, c.email) << c.lead;
    EXPECT_EQ(row.assignedTo, c.assignedTo) << c.lead;
    // Holds for every input, even the array: the flag comes from calling fromLead, not from the
    // data.
    EXPECT_TRUE(row.isLead);
  }

  const auto full = CrmListRow::fromLead({{"id", 3},
                                          {"name", "Ama"},
                                          {"stage", "quoted"},
                                          {"sync_status", "pending"},
                                          {"next_follow_up_at", "2026-03-05T10:00:00Z"}});
  EXPECT_EQ(full.name, "Ama");
  EXPECT_EQ(full.stage, "quoted");
  EXPECT_EQ(full.syncStatus, "pending");
  EXPECT_TRUE(full.nextFollowUp.has_value());
  // An unknown stage is kept as sent; a follow-up that is not a date-time is none.
  const auto odd = CrmListRow::fromLead({{"stage", "stage_17"}, {"name", 5}, {"next_follow_up_at", "soon"}});
  EXPECT_EQ(odd.stage, "stage_17");
  // A number is no name, although a lead's phone sent as a number is read as text.
  EXPECT_EQ(odd.name, std::nullopt);
  EXPECT_EQ(odd.nextFollowUp, std::nullopt);
}

TEST(CrmListRow, ContactsAreLeadsOrClientsAndAPageKeepsOnlyThoseWithAnId) {
  const json answer{{"items",
                     {{{"id", 1}, {"type", "lead"}, {"phone", "0888"}, {"stage", "new"}},
                      {{"id", 2}, {"type", "client"}, {"phone", 12}},
                      {{"type", "lead"}, {"name", "no id"}},
                      "not a record",
                      {{"id", "3"}}}},
                    {"total", 45}};
  const auto page = CrmRowsPage::ofContacts(answer);
  // Two of the five items are dropped: the lead without an id and the plain string.
  ASSERT_EQ(page.rows.size(), 3u);
  EXPECT_TRUE(page.rows[0].isLead);
  EXPECT_EQ(page.rows[0].phone, "0888");
  EXPECT_FALSE(page.rows[1].isLead);
  EXPECT_EQ(page.rows[1].phone, "");  // a contact's phone reads only from text
  // Digits sent as text still give a server id, so this row is kept.
  EXPECT_EQ(page.rows[2].serverId(), 3);
  EXPECT_FALSE(page.rows[2].isLead);  // no type: a client
  // The total is the answer's own count and not the number of rows on the page, which is 3 here.
  EXPECT_EQ(page.total, 45);

  const auto leads = CrmRowsPage::ofLeads({{"items", {{{"id", "x"}}, 4, {{"id", 5}}}}});
  // The number 4 is no record and is dropped; the text id "x" is enough to keep a lead, as a local
  // one.
  ASSERT_EQ(leads.rows.size(), 2u);
  EXPECT_EQ(leads.rows[0].localId(), "x");
  // Without a total in the answer it stays 0, even though two rows were read.
  EXPECT_EQ(leads.total, 0);
  EXPECT_TRUE(CrmRowsPage::ofLeads({{"items", nullptr}, {"total", "9"}}).rows.empty());
}

TEST(CrmRecords, TagsAndMembersWithMissingFields) {
  EXPECT_EQ(CrmTag::fromJson({{"id", 2}, {"name", "vip"}}), (CrmTag{.id = 2, .name = "vip"}));
  // A null name and a missing id leave both fields at their defaults.
  EXPECT_EQ(CrmTag::fromJson({{"name", nullptr}}), CrmTag{});
  EXPECT_EQ(CrmTeamMember::fromJson({{"employee_user_id", 3}, {"employee", {{"full_name", "Ama"}}}}),
            (CrmTeamMember{.userId = 3, .name = "Ama"}));
  // The job title stands in when there is no employee name, and a null user id leaves the default.
  EXPECT_EQ(CrmTeamMember::fromJson({{"employee_user_id", nullptr}, {"job_title", "Vet"}}),
            (CrmTeamMember{.name = "Vet"}));
}

TEST(CrmRecords, TheSummaryCountsOnlyNumbersAndListsOnlyArrays) {
  const auto s = CrmSummary::fromJson({{"pipeline_open_count", 12.0},
                                       {"follow_ups_due_today", "3"},
                                       {"follow_ups_overdue", 2},
                                       {"due_leads", {{{"id", 1}, {"name", "Ama"}}, "odd"}},
                                       {"stale_leads", {{"id", 2}}},
                                       {"recent_activities", {{{"summary", "Called"}, {"occurred_at", "later"}}}}});
  EXPECT_EQ(s.pipelineOpen, 12);
  EXPECT_EQ(s.pipelineOpenText, "12.0");  // shown as sent
  EXPECT_EQ(s.followUpsDueToday, 0);      // text is no count
  EXPECT_EQ(s.followUpsOverdue, 2);
  // The string "odd" is not dropped as it would be on a page: it becomes an empty row, so the list
  // keeps its length of 2.
  ASSERT_EQ(s.dueLeads.size(), 2u);
  EXPECT_EQ(s.dueLeads[0].name, "Ama");
  EXPECT_EQ(s.dueLeads[1], CrmListRow{});
  EXPECT_TRUE(s.staleLeads.empty());  // an object, not a list
  ASSERT_EQ(s.recentActivities.size(), 1u);
  EXPECT_EQ(s.recentActivities[0].summary, "Called");
  // A time that cannot be read costs the activity only its time; its summary is kept.
  EXPECT_EQ(s.recentActivities[0].occurredAt, std::nullopt);
  // A null count is shown as "0", so the text is not left blank.
  EXPECT_EQ(CrmSummary::fromJson({{"pipeline_open_count", nullptr}}).pipelineOpenText, "0");
}

}  // namespace
}  // namespace hub::crm
