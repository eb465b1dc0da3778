// The reading rules of a collaboration's records and the shapes of the
// detail page's answers.
#include <gtest/gtest.h>

#include "features/collaboration/data/collaboration.h"
#include "features/collaboration/data/collaboration_lists.h"
#include "platform/json/json_values.h"

namespace hub::collaboration {
namespace {

using nlohmann::json;

// Reals are cut toward zero, so -2.5 gives -2 and not -3, while text must be a whole decimal:
// "12.5" gives nothing although the real 3.9 gives 3. Null, true and 1e300, which no 64-bit
// integer can hold, give nothing either.
TEST(CollaborationRecords, TheIntegerRuleTruncatesRealsAndReadsDecimalText) {
  const struct {
    json value;
    std::optional<std::int64_t> read;
  } cases[] = {{12, 12},
               {"12", 12},
               {3.9, 3},
               {-2.5, -2},
               {"12.5", std::nullopt},
               {"abc", std::nullopt},
               {nullptr, std::nullopt},
               {true, std::nullopt},
               {1e300, std::nullopt}};
  // The value is printed on failure because all the cases fail on this one line.
  for (const auto& c : cases) EXPECT_EQ(platform::asIntTruncating(c.value), c.read) << c.value.dump();
}

TEST(CollaborationRecords, DefaultsAndComparisons) {
  // Name, currency, status and distribution mode are left out so that the expectations below read
  // the defaults. The owner and one member's user come as text, and the last entry of the members
  // is no object at all.
  const auto c = Collaboration::fromJson({{"id", 7},
                                          {"owner_id", "1"},
                                          {"members",
                                           {{{"id", 3}, {"user_id", "12"}, {"status", "Invited"}},
                                            {{"id", 4}, {"user_id", 13}, {"status", "Accepted"}},
                                            {{"id", 5}, {"user_id", 14}, {"status", "accepted"}},
                                            "not a member"}}});
  EXPECT_EQ(c.name, "Collaboration");
  EXPECT_EQ(c.currency, "MWK");
  EXPECT_EQ(c.status, "active");
  EXPECT_EQ(statusColour(c.status), 0xFF43A047u);
  EXPECT_EQ(c.distributionMode, "proportional");
  // A text owner never matches.
  EXPECT_FALSE(c.ownedBy(1));
  // "12" is user 12 on the detail page (lenient), nobody on the list.
  ASSERT_NE(c.memberFor(12, true), nullptr);
  // The ASSERT above ends the test on null, so the pointer can be followed here.
  EXPECT_EQ(c.memberFor(12, true)->id, 3);
  EXPECT_EQ(c.memberFor(12, false), nullptr);
  // The status came as "Invited": this comparison ignores letter case, unlike the one for accepted
  // members below.
  EXPECT_TRUE(c.memberFor(12, true)->invited());
  // The text entry is dropped without failing the whole record, which leaves three of four.
  EXPECT_EQ(c.members.size(), 3u);
  // "Accepted" is not accepted where the comparison is exact.
  EXPECT_EQ(c.acceptedCount(), 1);
  EXPECT_EQ(memberCountText(c.acceptedCount()), "1 member");
  EXPECT_EQ(memberCountText(0), "0 members");
}

TEST(CollaborationRecords, StatusColoursIgnoreLetterCase) {
  EXPECT_EQ(statusColour("COMPLETED"), 0xFF3949ABu);
  EXPECT_EQ(statusColour("Cancelled"), 0xFFC62828u);
  EXPECT_EQ(statusColour("paused"), 0xFF78716Cu);
  EXPECT_EQ(statusLabel("active"), "Active");
  // Empty text has no first letter to raise and has to come back empty.
  EXPECT_EQ(statusLabel(""), "");
}

TEST(CollaborationRecords, EachListAnswerHasItsShape) {
  // json::array keeps the outer list an array; the inner pair becomes the object with id 1.
  const json bare = json::array({{{"id", 1}}});
  const json wrapped = {{"items", bare}};
  EXPECT_EQ(wrappedItems(wrapped, "contributions").size(), 1u);
  // A null answer reads as an empty list, but a list without its wrapper is an error.
  EXPECT_TRUE(wrappedItems(nullptr, "contributions").empty());
  EXPECT_THROW(wrappedItems(bare, "contributions"), CollaborationAnswerError);
  EXPECT_EQ(bareItems(bare, "sales").size(), 1u);
  EXPECT_THROW(bareItems(wrapped, "sales"), CollaborationAnswerError);
  // The array itself is right here; its element, a number and not an object, is what gets refused.
  EXPECT_THROW(bareItems(json::array({1}), "sales"), CollaborationAnswerError);
  EXPECT_EQ(objectOrNone(nullptr, "pending deletion"), std::nullopt);
  EXPECT_THROW(objectOrNone(bare, "pending deletion"), CollaborationAnswerError);
}

TEST(CollaborationRecords, TheInvitationReadsItsMemberIdByTheIntegerRule) {
  const auto info = InviteInfo::fromJson({{"member_id", "41"}});
  // The text "41" has become a number, and the missing name falls back to the default.
  EXPECT_EQ(info.memberId, 41);
  EXPECT_EQ(info.name, "Collaboration");
}

}  // namespace
}  // namespace hub::collaboration
