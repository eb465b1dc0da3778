// The records and texts of the console's account, verification and actions
// pages: times in the zone they were given in, the create dialog's input,
// the verification texts and the actions log's categories.

#include <gtest/gtest.h>

#include "features/admin/data/admin_action_record.h"
#include "features/admin/data/admin_user_detail.h"
#include "features/admin/data/deletion_request.h"
#include "features/admin/domain/admin_action_category.h"
#include "features/admin/domain/console_times.h"
#include "features/admin/domain/verification_texts.h"
#include "features/admin/presentation/providers/admin_console_lists.h"
#include "features/admin/presentation/widgets/admin_avatar.h"

using namespace hub::admin;
using nlohmann::json;

// The clock time is kept as written and not converted: 23:30 at -05:30 would be January 6 in UTC
// but stays January 5. Fractions of a second are dropped. A text that is no time is returned
// unchanged for an account but gives nothing for an action.
TEST(ConsoleTimes, AreWrittenOnTheWallClockTheyWereGivenIn) {
  struct Case {
    std::optional<std::string> text;
    const char* account;
    std::optional<std::string> action;
  };
  for (const Case& c : {Case{std::nullopt, "N/A", std::nullopt},
                        Case{"2025-01-05T14:03:09.5+02:00", "2025-01-05 14:03:09", "Jan 5, 2025 2:03 PM"},
                        Case{"2025-01-05T15:04:00Z", "2025-01-05 15:04:00", "Jan 5, 2025 3:04 PM"},
                        Case{"2025-01-05T23:30:00-05:30", "2025-01-05 23:30:00", "Jan 5, 2025 11:30 PM"},
                        Case{"2025-01-05T08:00:00", "2025-01-05 08:00:00", "Jan 5, 2025 8:00 AM"},
                        Case{"yesterday", "yesterday", std::nullopt}}) {
    SCOPED_TRACE(c.text.value_or("(none)"));
    EXPECT_EQ(accountTimeText(c.text), c.account);
    // actionTimeText is given a plain string, so the case without a time applies to the account
    // text only.
    if (c.text) {
      EXPECT_EQ(actionTimeText(*c.text), c.action);
    }
  }
}

// The id passed beside the JSON is used when the record has none. Reading a missing is_active as
// true matters because a save sends the flag back: read as false, saving an unrelated edit would
// deactivate the account.
TEST(AdminUserDetail, AnAccountWithoutIsActiveIsActiveAndASaveSendsEveryKey) {
  const auto user = AdminUserDetail::fromJson(json{{"full_name", "Ama"}}, 7);
  EXPECT_EQ(user.id, 7);
  EXPECT_TRUE(user.isActive);
  EXPECT_FALSE(user.role);
  // Fields that are not set go out as null instead of being left out.
  const json body = AdminUserUpdate{.fullName = "Ama", .role = std::nullopt, .isActive = user.isActive}.toJson();
  EXPECT_EQ(body, (json{{"full_name", "Ama"},
                        {"email", nullptr},
                        {"phone_number", nullptr},
                        {"bio", nullptr},
                        {"role", nullptr},
                        {"is_active", true}}));
}

// The password needs six characters, counted as characters and not bytes: five é are ten bytes in
// UTF-8 and are still refused. Its leading space is kept, while a name or e-mail of spaces alone
// is refused.
TEST(NewConsoleAccount, TrimsTheNameAndEmailButNeverThePassword) {
  struct Case {
    const char* name;
    const char* email;
    const char* password;
    bool accepted;
  };
  for (const Case& c : {Case{" Ama ", " Ama@X.org ", " abcdef", true}, Case{"Ama", "a@x.org", "abcde", false},
                        Case{"Ama", "a@x.org", "éééééé", true}, Case{"Ama", "a@x.org", "ééééé", false},
                        Case{" ", "a@x.org", "abcdef", false}, Case{"Ama", "  ", "abcdef", false}}) {
    SCOPED_TRACE(std::string(c.email) + "/" + c.password);
    const auto account = NewConsoleAccount::fromInput(c.name, c.email, c.password, "farmer");
    ASSERT_EQ(account.has_value(), c.accepted);
    // Refused input gives an empty optional, which must not be dereferenced below.
    if (!account) continue;
    EXPECT_EQ(account->fullName, "Ama");
    EXPECT_EQ(account->password, c.password);
  }
  // The e-mail is put in lower case as well as trimmed.
  EXPECT_EQ(NewConsoleAccount::fromInput("Ama", " Ama@X.org ", "abcdef", "farmer")->email, "ama@x.org");
}

TEST(VerificationTexts, TypesAgesAndDocuments) {
  EXPECT_EQ(verificationTypeLabel("national_id"), "National ID");
  EXPECT_EQ(verificationTypeLabel("driving_license"), "Driving License");
  // A type without a label of its own is shown as it came.
  EXPECT_EQ(verificationTypeLabel("document"), "document");
  // The current time is passed in, so the ages below do not depend on when the test runs.
  const auto now = platform::DateTime::utc(2025, 1, 5, 12);
  struct Age {
    std::int64_t secondsAgo;
    const char* text;
  };
  // Ages are rounded down: 3599 seconds is still 59m and 25 hours is 1d. A negative age, a time
  // ten minutes ahead of now, reads as "Just now".
  for (const Age& a : {Age{30, "Just now"}, Age{59 * 60, "59m ago"}, Age{59 * 60 + 59, "59m ago"}, Age{3600, "1h ago"},
                       Age{25 * 3600, "1d ago"}, Age{-600, "Just now"}})
    EXPECT_EQ(submittedAgo(now.addSeconds(-a.secondsAgo), now), a.text) << a.secondsAgo;
  EXPECT_EQ(submittedAgo(std::nullopt, now), "—");
  EXPECT_EQ(documentSizeText("application/pdf", 2048), "PDF document (2048 bytes)");
  // An empty content type is treated like any other file and not as a PDF.
  EXPECT_EQ(documentSizeText("", 12), "Document (12 bytes)");
  EXPECT_TRUE(isImageContent("image/png"));
  EXPECT_FALSE(isImageContent("application/pdf"));
}

// The division by 20 rounds up, so 45 entries need 3 pages. Zero or a negative total still gives
// one page, and the 5000 pages of 100000 entries are cut to 999.
TEST(ConsoleLists, NumberedPagesAreHeldBetweenOneAnd999) {
  for (const auto& [total, pages] :
       std::vector<std::pair<std::int64_t, int>>{{0, 1}, {-3, 1}, {20, 1}, {21, 2}, {45, 3}, {100000, 999}})
    EXPECT_EQ(consolePageCount(total), pages) << total;
}

TEST(ActionCategories, ARowIsLabelledByItsTypeOrItself) {
  const auto users = adminActionLook("user_management");
  EXPECT_EQ(users.label, "User Management");
  EXPECT_EQ(users.icon, "people");
  EXPECT_EQ(users.color, engine::Color(0xFF1E88E5));
  // An unknown type becomes its own label with a general icon and colour, so a category the
  // console does not know still shows up in the log.
  const auto odd = adminActionLook("coffee_break");
  EXPECT_EQ(odd.label, "coffee_break");
  EXPECT_EQ(odd.icon, "admin_panel_settings");
  EXPECT_EQ(odd.color, engine::Color(0xFF00897B));
  EXPECT_EQ(adminActionLook(std::nullopt).label, "Action");
  // Without a name the admin is shown by id, and without an id by a question mark.
  EXPECT_EQ(AdminActionRecord::fromJson(json::object()).adminText(), "Admin #?");
  EXPECT_EQ(AdminActionRecord::fromJson(json{{"admin_id", 4}}).adminText(), "Admin #4");
}

// A missing name falls back to the id, and a missing date leaves the subtitle as the e-mail alone.
// A missing id stays unset instead of becoming 0, and the date is shown exactly as it was sent.
TEST(DeletionRequests, TitleAndSubtitleOfWhatWasSent) {
  const auto bare = DeletionRequest::fromJson(json{{"id", 3}, {"email", "a@x.org"}});
  EXPECT_EQ(bare.title(), "User #3");
  EXPECT_EQ(bare.subtitle(), "a@x.org");
  const auto dated = DeletionRequest::fromJson(
      json{{"full_name", "Ama"}, {"email", "a@x.org"}, {"deletion_requested_at", "2025-01-05T10:00:00Z"}});
  EXPECT_FALSE(dated.id);
  EXPECT_EQ(dated.title(), "Ama");
  EXPECT_EQ(dated.subtitle(), "a@x.org • Requested: 2025-01-05T10:00:00Z");
}

// The initial is a whole character, not a byte: é takes two bytes in UTF-8 and must come out as É.
// An empty name is treated like a missing one.
TEST(AdminAvatar, TheFirstCharacterInUpperCaseElseU) {
  EXPECT_EQ(avatarInitial(std::string("élise")), "É");
  EXPECT_EQ(avatarInitial(std::string("")), "U");
  EXPECT_EQ(avatarInitial(std::nullopt), "U");
}
