/*
 * Table-driven checks of the plain data code behind the inbox, with no app, server or window. A
 * notification type string is put through the category filter and the badge rules, an elapsed time
 * through the text formatter, and JSON through the number, record and list readers. Single records
 * are read leniently, so a bad field falls back to a default or to nothing, while a list of the
 * wrong shape throws. The cases share no state, and most failures print the input so that the
 * table row can be found.
 */
#include <gtest/gtest.h>

#include "features/notifications/data/notification_categories.h"
#include "features/notifications/data/notification_record.h"
#include "features/notifications/data/notification_time.h"

namespace hub::notifications {
namespace {

using nlohmann::json;
using platform::DateTime;

// An absent category and "all" both mean no filter, so even an invented type passes. A category
// key that is not known keeps nothing rather than everything. "verification_submitted" must pass
// under both "admin" and "verification".
TEST(NotificationCategories, ATypeMayBelongToTwoCategoriesAndUnknownKeysKeepNone) {
  struct Case {
    std::optional<std::string> category;
    const char* type;
    bool kept;
  };
  const Case cases[] = {
      {"admin", "verification_submitted", true},
      {"verification", "verification_submitted", true},
      {"system", "welcome", true},
      {"system", "system", true},
      {"system", "general", false},
      {"broadcast", "general", true},
      {"orders", "offer_received", true},
      {"messages", "order_placed", false},
      {std::nullopt, "anything_at_all", true},
      {"all", "welcome", true},
      {"no_such_category", "welcome", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(inCategory(c.category, std::string(c.type)), c.kept) << c.category.value_or("-") << " " << c.type;
  // With a real category chosen, a notification that has no type is left out.
  EXPECT_FALSE(inCategory(std::string("system"), std::nullopt));
  // The count and both ends are pinned, so adding, removing or reordering a category has to be
  // matched here.
  ASSERT_EQ(notificationCategories().size(), 11u);
  EXPECT_EQ(notificationCategories().front().label, "All");
  EXPECT_EQ(notificationCategories().back().label, "System");
}

// "admin_new_farm" holds both "admin" and "farm" and must give Admin, so the order of the rules
// matters. "systematic" must give no badge although it starts with "system", so that rule cannot
// be a prefix match.
TEST(NotificationCategories, TheBadgeComesFromTheFirstRuleThatMatches) {
  const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
      {"order_shipped", "Order"},
      {"message_new", "Chat"},
      {"knowledge_rating_received", "Knowledge"},
      {"farm_alert", "Farm"},
      {"product_low_stock", "Product"},
      {"admin_new_farm", "Admin"},
      {"collaboration_invited", "Collab"},
      {"welcome", "Welcome"},
      {"general", "General"},
      {"app_update", "Update"},
      {"system", "System"},
      {"offer_received", std::nullopt},
      {"verification_approved", std::nullopt},
      {"systematic", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& [type, badge] : cases) EXPECT_EQ(typeLabel(type), badge) << type.value_or("-");
}

// Units are cut, not rounded: 5400 seconds are an hour and a half and read "1h ago", and 6 days 23
// hours read "6d ago". A time 10 seconds in the future reads "Just now". From 7 days on the text
// is the date of the notification, so 7 and 8 days elapsed give the same one.
TEST(NotificationTime, WholeUnitsTruncatedThenTheDate) {
  const DateTime at = *DateTime::parseIso("2025-03-05T10:00:00Z");
  const std::pair<std::int64_t, const char*> cases[] = {
      {-10, "Just now"},          {59, "Just now"},           {60, "1m ago"},
      {90 * 60, "1h ago"},        {24 * 3600 - 1, "23h ago"}, {(6 * 24 + 23) * 3600, "6d ago"},
      {7 * 86400, "Mar 5, 2025"}, {8 * 86400, "Mar 5, 2025"},
  };
  for (const auto& [elapsed, text] : cases) EXPECT_EQ(formatTime(at, at.addSeconds(elapsed)), text) << elapsed;
}

// Fractions are cut towards zero, so -3.5 gives -3 where rounding down would give -4. Text counts
// when the whole of it is a number: a trailing "ab" or a leading space gives nothing, and so does
// a boolean.
TEST(NotificationRecord, IntFromReadsNumbersAndDecimalText) {
  const std::pair<json, std::optional<std::int64_t>> cases[] = {
      {nullptr, std::nullopt},
      {12, 12},
      {12.9, 12},
      {-3.5, -3},
      {"12", 12},
      {"-7", -7},
      {"12ab", std::nullopt},
      {"", std::nullopt},
      {" 12", std::nullopt},
      {true, std::nullopt},
      {json::array(), std::nullopt},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(intFrom(value), expected) << value.dump();
}

TEST(NotificationRecord, ReadsItsKeysLenientlyAndTheInviteFromEitherMetadata) {
  const auto full =
      NotificationRecord::fromJson({{"id", 4},
                                    {"notification_type", "collaboration_invited"},
                                    {"title", "Join us"},
                                    {"is_read", "true"},
                                    {"created_at", "not a date"},
                                    {"notification_metadata", {{"member_id", "12"}, {"collaboration_id", 5}}}});
  EXPECT_EQ(full.id, 4);
  EXPECT_FALSE(full.isRead);  // only the JSON true
  EXPECT_EQ(full.createdAt, std::nullopt);
  // The member id was sent as text here and still makes the invite answerable; the last check
  // below shows that the type alone does not.
  EXPECT_TRUE(full.isAnswerableInvite());
  EXPECT_EQ(full.memberId, 12);
  EXPECT_EQ(full.collaborationId, 5);
  // No "message" was sent, so this is the default text.
  EXPECT_EQ(full.inviteMessage(), "You were invited to a collaboration.");

  // The member id is also found under "metadata" when "notification_metadata" is absent. The
  // missing title gives "Notification".
  const auto fallback =
      NotificationRecord::fromJson({{"notification_type", "collaboration_invited"}, {"metadata", {{"member_id", 3}}}});
  EXPECT_EQ(fallback.memberId, 3);
  EXPECT_EQ(fallback.title, "Notification");
  EXPECT_FALSE(NotificationRecord::fromJson({{"notification_type", "collaboration_invited"}}).isAnswerableInvite());
}

TEST(NotificationList, AbsentKeysAreEmptyAndOtherKindsFailTheLoad) {
  const auto empty = NotificationList::fromJson(json::object());
  EXPECT_TRUE(empty.items.empty());
  EXPECT_EQ(empty.unreadCount, 0);
  EXPECT_EQ(NotificationList::fromJson({{"items", nullptr}, {"unread_count", nullptr}}).unreadCount, 0);
  EXPECT_EQ(NotificationList::fromJson({{"unread_count", 3}}).unreadCount, 3);
  // Null counts as absent, but an object for the list, text for the count, a number as a row or an
  // array at the top throws. The page can then report a failed load instead of showing an empty
  // inbox.
  EXPECT_ANY_THROW(NotificationList::fromJson({{"items", json::object()}}));
  EXPECT_ANY_THROW(NotificationList::fromJson({{"unread_count", "three"}}));
  EXPECT_ANY_THROW(NotificationList::fromJson({{"items", json::array({7})}}));
  EXPECT_ANY_THROW(NotificationList::fromJson(json::array()));
}

}  // namespace
}  // namespace hub::notifications
