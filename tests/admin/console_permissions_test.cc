// Who may do what in the console: every action against every viewer (and,
// for account actions, every kind of target), written out here rather than
// derived from the table under test.

#include <gtest/gtest.h>

#include <map>

#include "features/admin/domain/console_permissions.h"

using namespace hub::admin;

namespace {

// The order is fixed: the letters "SAMF" and the four strings of each account action are indexed
// by the same position.
const char* const kViewers[] = {"super_admin", "admin", "moderator", "farmer"};
// Differs from the ids 100 to 103 of the other targets, so only target 0 is the viewer's own
// account.
constexpr std::int64_t kViewerId = 7;

// Targets, in the order of the expectation strings: the viewer's own
// account, then another super_admin, admin, moderator and farmer.
ConsoleTarget targetAt(int i, const std::string& viewerRole) {
  // The own account has the viewer's role, so target 0 is an admin account when an admin asks and
  // a farmer's when a farmer does. Telling it from another account of the same role is left to the
  // id: for an admin, targets 0 and 2 differ only in 7 against 101.
  switch (i) {
    case 0: return {viewerRole, kViewerId};
    case 1: return {"super_admin", 100};
    case 2: return {"admin", 101};
    case 3: return {"moderator", 102};
    default: return {"farmer", 103};
  }
}

}  // namespace

// Each action lists the letters of the viewers allowed to do it, and everyone not listed must be
// refused. Farmers appear in none of the strings, and the two deletion request actions belong to
// super_admin alone.
TEST(ConsolePermissions, ActionsThatAreNotAboutAnAccountGoToTheirViewers) {
  // S super_admin, A admin, M moderator, F farmer.
  const std::string console = "SAM";
  const std::map<ConsoleAction, std::string> expected{
      {ConsoleAction::ViewAnalytics, console},
      {ConsoleAction::ListUsers, console},
      {ConsoleAction::ListVerifications, console},
      {ConsoleAction::ViewVerificationDocument, console},
      {ConsoleAction::ApproveVerification, console},
      {ConsoleAction::RejectVerification, console},
      {ConsoleAction::ListDeletionRequests, "S"},
      {ConsoleAction::ApproveDeletionRequest, "S"},
      {ConsoleAction::ListAdminActions, console},
      {ConsoleAction::ListFarms, console},
      {ConsoleAction::ApproveFarm, console},
      {ConsoleAction::RejectFarm, console},
      {ConsoleAction::SetFarmStatus, console},
      {ConsoleAction::ListProducts, console},
      {ConsoleAction::ApproveProduct, console},
      {ConsoleAction::RejectProduct, console},
      {ConsoleAction::EditProduct, console},
      {ConsoleAction::DeleteProduct, console},
      {ConsoleAction::ListOrders, console},
      {ConsoleAction::ViewOrder, console},
      {ConsoleAction::OverrideOrderStatus, console},
      {ConsoleAction::RecordSettlement, console},
      {ConsoleAction::ViewPlatformConfig, console},
      {ConsoleAction::UpdatePlatformConfig, console},
      {ConsoleAction::ListSettings, console},
      {ConsoleAction::CreateSetting, console},
      {ConsoleAction::UpdateSetting, console},
      {ConsoleAction::DeleteSetting, console},
      {ConsoleAction::SendBroadcast, console},
      {ConsoleAction::ListKnowledgeFlags, console},
      {ConsoleAction::ReviewKnowledgeFlag, console},
      {ConsoleAction::ListBoardEntries, console},
      {ConsoleAction::AddBoardEntry, console},
      {ConsoleAction::DeleteBoardEntry, console},
      {ConsoleAction::ListInvoices, console},
      {ConsoleAction::RevokeInvoiceShare, console},
      {ConsoleAction::ListOversight, console},
      {ConsoleAction::DeletePost, console},
      {ConsoleAction::ListVetCredentials, console},
      {ConsoleAction::ViewVetLicence, console},
      {ConsoleAction::ApproveVetCredential, console},
      {ConsoleAction::RejectVetCredential, console},
      {ConsoleAction::ListVetContributions, console},
      {ConsoleAction::ViewVetContributionImage, console},
      {ConsoleAction::ApproveVetContribution, console},
      {ConsoleAction::RejectVetContribution, console},
      {ConsoleAction::RelabelVetContribution, console},
      {ConsoleAction::ExportVetContributions, console},
  };
  // Position v here is the viewer at kViewers[v]. For ListDeletionRequests the string is "S", so
  // finding 'A' fails and an admin is expected to be refused.
  const std::string letters = "SAMF";
  for (const auto& [action, allowed] : expected) {
    SCOPED_TRACE(std::string(consoleActionName(action)));
    // Ties each action to the right table: those here must not be account actions, those in the
    // next test must be.
    EXPECT_FALSE(isAccountAction(action));
    for (int v = 0; v < 4; ++v) {
      SCOPED_TRACE(kViewers[v]);
      const ConsoleViewer viewer{kViewers[v], kViewerId};
      EXPECT_EQ(ConsolePermissions::allows(action, viewer), allowed.find(letters[v]) != std::string::npos);
      // Asked as an account action it is never allowed.
      EXPECT_FALSE(ConsolePermissions::allows(action, viewer, ConsoleTarget{"farmer", 103}));
    }
    // A viewer built without a role or id, as before anyone is known, may do nothing.
    EXPECT_FALSE(ConsolePermissions::allows(action, ConsoleViewer{}));
  }
}

// Each string is read by target position. For ActivateUser the moderator's "y..yy" allows the own
// account, another moderator and a farmer, while the admin's "...yy" refuses the own account
// because that is an admin account. DeactivateUser starts with a dot in every row: nobody
// deactivates themselves. ChangeUserRole likewise bars a super_admin from changing their own role
// but allows it on another super_admin.
TEST(ConsolePermissions, AccountActionsDependOnTheTargetsRoleAndWhetherItIsOwn) {
  // Per viewer (super_admin, admin, moderator, farmer), per target (own,
  // super_admin, admin, moderator, farmer): y allowed, . refused.
  const std::map<ConsoleAction, std::array<const char*, 4>> expected{
      {ConsoleAction::ViewUser, {"yyyyy", "yyyyy", "yyyyy", "....."}},
      // For a create the target is the role the new account gets.
      {ConsoleAction::CreateUser, {"..yyy", "....y", "....y", "....."}},
      {ConsoleAction::EditUserProfile, {"yyyyy", "yyyyy", "yyyyy", "....."}},
      {ConsoleAction::EditUserContact, {"yyyyy", "....y", "....y", "....."}},
      {ConsoleAction::ChangeUserRole, {".yyyy", ".....", ".....", "....."}},
      {ConsoleAction::ActivateUser, {"yyyyy", "...yy", "y..yy", "....."}},
      {ConsoleAction::DeactivateUser, {".yyyy", "...yy", "...yy", "....."}},
      {ConsoleAction::VerifyUser, {"y.yy.", ".....", ".....", "....."}},
      {ConsoleAction::UnverifyUser, {"y.yy.", ".....", ".....", "....."}},
      {ConsoleAction::DeleteUser, {"yyyyy", ".....", ".....", "....."}},
  };
  // An action added to the table needs four strings of exactly five characters, since the loops
  // below index them without checking.
  for (const auto& [action, rows] : expected) {
    SCOPED_TRACE(std::string(consoleActionName(action)));
    EXPECT_TRUE(isAccountAction(action));
    for (int v = 0; v < 4; ++v) {
      const ConsoleViewer viewer{kViewers[v], kViewerId};
      // An account action without a target is refused even for a super_admin, so a caller that
      // forgets the target gets no permission by accident.
      EXPECT_FALSE(ConsolePermissions::allows(action, viewer)) << "asked without a target";
      for (int t = 0; t < 5; ++t) {
        // Built afresh for each viewer, because target 0 takes on the viewer's role.
        const ConsoleTarget target = targetAt(t, kViewers[v]);
        SCOPED_TRACE(std::string(kViewers[v]) + " on " + (t == 0 ? "own account" : target.role));
        // For example, DeactivateUser with v = 1 and t = 3 reads "...yy"[3], a y: an admin may
        // deactivate moderator 102.
        EXPECT_EQ(ConsolePermissions::allows(action, viewer, target), rows[v][t] == 'y');
      }
    }
    // Giving a target does not help a viewer without a role, not even on a farmer's account.
    EXPECT_FALSE(ConsolePermissions::allows(action, ConsoleViewer{}, ConsoleTarget{"farmer", 103}));
  }
}

// A set drops duplicates, so its size equals the number of actions only if no two share a name.
// That matters because the key is built from the name: two actions with one name would share a key
// on the same target.
TEST(ConsolePermissions, EveryActionHasANameAndOneKeyPerTarget) {
  std::set<std::string> names;
  for (ConsoleAction a : allConsoleActions()) names.insert(std::string(consoleActionName(a)));
  EXPECT_EQ(names.size(), allConsoleActions().size());
  EXPECT_FALSE(names.contains("unknown"));
  // The key is the action's name, a slash and the target's id, so both a different action and a
  // different id give another key.
  EXPECT_EQ(consoleActionKey(ConsoleAction::ApproveFarm, 42), "approve_farm/42");
  EXPECT_NE(consoleActionKey(ConsoleAction::ApproveFarm, 42), consoleActionKey(ConsoleAction::RejectFarm, 42));
}
