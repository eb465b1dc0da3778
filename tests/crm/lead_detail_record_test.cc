/*
 * Checks how the JSON of leads, activities, quotes and stage steps becomes typed records, with no
 * app or server involved. Reading is lenient: a missing, null or oddly typed field turns into a
 * default or an empty optional instead of an exception, so one bad field does not cost the whole
 * record.
 */
#include <gtest/gtest.h>

#include "features/crm_leads/data/lead_detail.h"

namespace hub::crm_leads {
namespace {

using nlohmann::json;

TEST(LeadRecord, MissingNullAndOddFieldsReadAsThePageShowsThem) {
  const auto bare = LeadRecord::fromJson(json::object());
  // Compares the whole record, so a field whose fallback in fromJson differs from its member
  // default fails here.
  EXPECT_EQ(bare, LeadRecord{});
  EXPECT_EQ(bare.stage, "new");
  EXPECT_EQ(bare.currency, "MWK");

  const auto l = LeadRecord::fromJson({{"id", 7},
                                       {"stage", "stage_1765843200000"},
                                       {"priority", "high"},
                                       {"contact_phone", 265999},
                                       {"contact_email", nullptr},
                                       {"estimated_value_mwk", 1500.5},
                                       {"tags", {{{"name", "vip"}}, {{"id", 3}}, "odd"}},
                                       {"lost_reason", ""},
                                       {"chat_room_id", "12"},
                                       {"next_follow_up_at", "not a date"}});
  EXPECT_EQ(l.serverId, 7);
  EXPECT_EQ(l.stage, "stage_1765843200000");  // a stage the built-ins do not know is kept
  EXPECT_TRUE(l.highPriority);
  // A phone sent as a number is shown as sent, but is no number to dial.
  EXPECT_EQ(l.phoneShown, "265999");
  EXPECT_EQ(l.phone, std::nullopt);
  EXPECT_EQ(l.emailShown, std::nullopt);
  EXPECT_EQ(l.estimatedValue, "1500.5");
  // Each entry keeps its place: an object without a name and a bare string both become an empty
  // tag.
  EXPECT_EQ(l.tags, (std::vector<std::string>{"vip", "", ""}));
  // An empty string stays an empty string, unlike the null email above, which becomes no value.
  EXPECT_EQ(l.lostReason, "");
  // A number sent as text is accepted for this id.
  EXPECT_EQ(l.chatRoomId, 12);
  EXPECT_EQ(l.nextFollowUp, std::nullopt);
  EXPECT_TRUE(LeadRecord::fromJson({{"tags", "vip"}}).tags.empty());
  // A text id belongs to the local store, so there is no server id.
  EXPECT_EQ(LeadRecord::fromJson({{"id", "a-local-id"}}).serverId, std::nullopt);
}

TEST(LeadRecord, ActivitiesQuotesAndStageSteps) {
  struct Case {
    json activity;
    bool pending;
    std::optional<std::string> outcome;
  };
  // Both "pending" and "modified" count as waiting, while a missing status does not. An outcome
  // sent as the number 3 is kept as the text "3".
  const Case cases[] = {
      {{{"sync_status", "pending"}}, true, std::nullopt},
      {{{"sync_status", "modified"}, {"outcome", 3}}, true, "3"},
      {{{"sync_status", "synced"}, {"outcome", "Booked"}}, false, "Booked"},
      {json::object(), false, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto a = LeadActivity::fromJson(c.activity);
    EXPECT_EQ(a.pending(), c.pending) << c.activity;
    EXPECT_EQ(a.outcome, c.outcome) << c.activity;
    EXPECT_EQ(a.type, "note");
  }
  // The total keeps its JSON form, so 120.0 reads "120.0", and a quote without a number is called
  // "Quote".
  EXPECT_EQ(LeadQuote::fromJson({{"id", 4}, {"total", 120.0}, {"status", "sent"}}),
            (LeadQuote{.id = 4, .number = "Quote", .status = "sent", .total = "120.0"}));
  const auto first = LeadStageStep::fromJson({{"to_stage", "new"}, {"from_stage", nullptr}});
  EXPECT_EQ(first.from, std::nullopt);
  EXPECT_EQ(first.to, "new");
}

}  // namespace
}  // namespace hub::crm_leads
