// The console's three records: defaults, strictness and derived rates.

#include <gtest/gtest.h>

#include "features/admin/data/analytics_model.h"
#include "features/admin/data/pending_verification_item.h"
#include "features/admin/data/system_setting_model.h"

using namespace hub::admin;
using nlohmann::json;

// Feeds hand-written JSON to the fromJson decoders of the console's records and checks the result
// without a server or a screen. An optional field that is absent or null is expected to take its
// default, while a value of the wrong type makes the decode throw. The one lenient field is a
// verification item's created_at, which is simply left empty. The rates are checked on models
// filled by hand, so they do not depend on the decoder.
TEST(AnalyticsModel, AbsentCountsAreZeroAndBadOnesFailTheDecode) {
  const AnalyticsModel empty = AnalyticsModel::fromJson(json::object());
  EXPECT_EQ(AnalyticsModel::countFields().size(), 59u);
  for (const auto& field : AnalyticsModel::countFields()) EXPECT_EQ(empty.*field.member, 0) << field.key;
  EXPECT_EQ(empty.totalRevenue, DecimalAmount());

  // An integer is accepted for the decimal revenue, and an explicit null counts as zero just like
  // an absent key.
  const AnalyticsModel read = AnalyticsModel::fromJson(
      {{"total_revenue", 1250}, {"upcoming_bookings_7d", 4}, {"chat_messages_24h", 9}, {"sell_assist_rules", nullptr}});
  EXPECT_EQ(read.totalRevenue.fixed(1), "1250.0");
  EXPECT_EQ(read.upcomingBookings7d, 4);
  EXPECT_EQ(read.chatMessages24h, 9);
  EXPECT_EQ(read.sellAssistRules, 0);

  // One bad shape per entry: a fractional count, a count as text, revenue as text even though it
  // would parse, and a top level that is not an object.
  for (const json& bad :
       {json{{"pending_farms", 3.5}}, json{{"total_users", "10"}}, json{{"total_revenue", "1250"}}, json::array()}) {
    SCOPED_TRACE(bad.dump());
    EXPECT_ANY_THROW(AnalyticsModel::fromJson(bad));
  }
}

TEST(AnalyticsModel, RatesAreZeroWithoutOrders) {
  struct Case {
    int total, completed;
    const char* revenue;
    double rate;
    const char* average;
  };
  // The average divides by the completed orders, not by the total: 1000 over 2 completed of 3
  // gives 500.00, and 1000 over 3 completed of 4 gives 333.33. With no orders both rates are zero
  // instead of a division by zero.
  for (const Case& c : {Case{0, 0, "0", 0, "0.00"}, Case{4, 3, "900", 75, "300.00"},
                        Case{3, 2, "1000", 200.0 / 3, "500.00"}, Case{4, 3, "1000", 75, "333.33"}}) {
    AnalyticsModel m;
    m.totalOrders = c.total;
    m.completedOrders = c.completed;
    m.totalRevenue = *DecimalAmount::parse(c.revenue);
    EXPECT_DOUBLE_EQ(m.orderCompletionRate(), c.rate);
    EXPECT_EQ(m.averageOrderValue().fixed(2), c.average);
  }
}

TEST(SystemSettingModel, DefaultsAndRequiredDates) {
  const json minimal{{"id", 3}, {"key", "support_email"}, {"value", nullptr}, {"created_at", "2025-01-05T10:00:00Z"}};
  const SystemSettingModel s = SystemSettingModel::fromJson(minimal);
  EXPECT_EQ(s.valueType, "string");
  EXPECT_FALSE(s.isPublic);
  EXPECT_FALSE(s.value.has_value());
  EXPECT_EQ(s.toJson(), (json{{"key", "support_email"},
                              {"value", nullptr},
                              {"value_type", "string"},
                              {"description", nullptr},
                              {"is_public", false}}));

  // Each copy spoils a single field of the valid record, so a throw can only come from that field.
  json noCreated = minimal;
  noCreated.erase("created_at");
  json badUpdated = minimal;
  badUpdated["updated_at"] = "soon";
  json textId = minimal;
  textId["id"] = "3";
  for (const json& bad : {noCreated, badUpdated, textId}) {
    SCOPED_TRACE(bad.dump());
    EXPECT_ANY_THROW(SystemSettingModel::fromJson(bad));
  }
}

TEST(PendingVerificationItem, AnUnreadableDateLeavesTheItemUndated) {
  // The readable date comes first as a control, so the empty dates below are due to their values
  // and not to a key that is never read.
  const auto dated =
      PendingVerificationItem::fromJson({{"id", 1}, {"user_id", 2}, {"created_at", "2025-01-05T10:00:00Z"}});
  ASSERT_TRUE(dated.createdAt.has_value());
  for (const json& when : {json("yesterday"), json(nullptr), json(12)}) {
    SCOPED_TRACE(when.dump());
    const auto item = PendingVerificationItem::fromJson({{"id", 1}, {"user_id", 2}, {"created_at", when}});
    EXPECT_FALSE(item.createdAt.has_value());
    EXPECT_EQ(item.verificationType, "document");
    EXPECT_EQ(item.documentUrl, "");
  }
  // Leniency ends at the date: a missing user_id or a numeric status still throws.
  EXPECT_ANY_THROW(PendingVerificationItem::fromJson({{"id", 1}}));
  EXPECT_ANY_THROW(PendingVerificationItem::fromJson({{"id", 1}, {"user_id", 2}, {"status", 5}}));
}
