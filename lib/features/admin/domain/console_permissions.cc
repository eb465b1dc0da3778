/*
 * Answers permission questions by scanning a table of grants, and refuses whatever no row admits.
 * Actions without an account go through the two-argument allows(), account actions through the
 * three-argument one, and each overload skips the other's rows. Action names and the list of
 * actions come from a second table, kNames, so a new action needs an entry in both. The role sets
 * below are shared by many rows, so a change to one set changes every action that uses it.
 */
#include "features/admin/domain/console_permissions.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

namespace hub::admin {
namespace {

using A = ConsoleAction;

// A set of roles: the listed ones, or every role but the listed ones (so a
// role the console does not know, "vet", falls where it should).
struct Roles {
  // These are views, not copies: the role names must outlive the set, as the string literals used
  // below do.
  std::vector<std::string_view> listed;
  bool allBut = false;
  // With allBut set, the search result is turned round: allBut({"super_admin", "admin"}) contains
  // "moderator" and "farmer" but not "admin".
  bool contains(std::string_view role) const {
    const bool found = std::find(listed.begin(), listed.end(), role) != listed.end();
    return allBut ? !found : found;
  }
};

Roles only(std::initializer_list<std::string_view> roles) { return {roles, false}; }
Roles allBut(std::initializer_list<std::string_view> roles) { return {roles, true}; }

// The grant table copies these sets when grants() is first called, so grants() must not run before
// they are initialised, for instance from a static initialiser in another file.
const Roles kConsoleRoles = only({"super_admin", "admin", "moderator"});
const Roles kSuperAdmin = only({"super_admin"});
// Nothing is excluded, so this set contains whatever role it is asked about.
const Roles kAnyRole = allBut({});
const Roles kStaff = only({"super_admin", "admin", "moderator"});
// The exact complement of kStaff. Rows that split targets between the two rely on it, so a role
// added to one list belongs in the other too.
const Roles kNotStaff = allBut({"super_admin", "admin", "moderator"});
const Roles kHigherStaff = only({"super_admin", "admin"});
// The complement of kHigherStaff. A moderator falls in this set, which is why the activation rows
// treat a moderator's account like a customer's.
const Roles kNotHigherStaff = allBut({"super_admin", "admin"});
// Leaves out "super_admin", so a row with this target does not cover super admin accounts.
const Roles kAdminOrModerator = only({"admin", "moderator"});

// Limits a grant by whether viewer and target are the same account, judged by user id and not by
// role.
enum class Own { Either, OthersOnly, OwnOnly };

// One grant: the viewers it admits and, for an account action, the target
// accounts it covers. An action is allowed when one of its grants admits.
struct Grant {
  ConsoleAction action;
  Roles viewers;
  // Also decides which allows() overload sees the row: one without a target counts only in the
  // two-argument form, one with a target only in the three-argument form.
  std::optional<Roles> target;  // none: not about an account
  Own own = Own::Either;
};

// clang-format off
const std::vector<Grant>& grants() {
  // Rows of one action add up, and their order does not affect allows(). For a moderator
  // deactivating an admin, the first DeactivateUser row fails on the target and the second on the
  // viewer, so the answer is no. A super admin may verify their own account through the OwnOnly
  // row, but not another super admin's. No CreateUser row covers a new "super_admin", so nobody
  // may create one here. Rows of the same action must agree on having a target, because
  // isAccountAction() reads just the first.
  static const std::vector<Grant> table{
      {A::ViewAnalytics,            kConsoleRoles},
      {A::ListUsers,                kConsoleRoles},
      {A::ViewUser,                 kConsoleRoles, kAnyRole},
      {A::CreateUser,               kConsoleRoles, kNotStaff},
      {A::CreateUser,               kSuperAdmin,   kAdminOrModerator},
      {A::EditUserProfile,          kConsoleRoles, kAnyRole},
      {A::EditUserContact,          kConsoleRoles, kNotStaff},
      {A::EditUserContact,          kSuperAdmin,   kStaff},
      {A::ChangeUserRole,           kSuperAdmin,   kAnyRole,          Own::OthersOnly},
      {A::ActivateUser,             kConsoleRoles, kNotHigherStaff},
      {A::ActivateUser,             kSuperAdmin,   kHigherStaff},
      {A::DeactivateUser,           kConsoleRoles, kNotHigherStaff,   Own::OthersOnly},
      {A::DeactivateUser,           kSuperAdmin,   kHigherStaff,      Own::OthersOnly},
      {A::VerifyUser,               kSuperAdmin,   kAdminOrModerator},
      {A::VerifyUser,               kSuperAdmin,   kAnyRole,          Own::OwnOnly},
      {A::UnverifyUser,             kSuperAdmin,   kAdminOrModerator},
      {A::UnverifyUser,             kSuperAdmin,   kAnyRole,          Own::OwnOnly},
      {A::DeleteUser,               kSuperAdmin,   kAnyRole},
      {A::ListVerifications,        kConsoleRoles},
      {A::ViewVerificationDocument, kConsoleRoles},
      {A::ApproveVerification,      kConsoleRoles},
      {A::RejectVerification,       kConsoleRoles},
      {A::ListDeletionRequests,     kSuperAdmin},
      {A::ApproveDeletionRequest,   kSuperAdmin},
      {A::ListAdminActions,         kConsoleRoles},
      {A::ListFarms,                kConsoleRoles},
      {A::ApproveFarm,              kConsoleRoles},
      {A::RejectFarm,               kConsoleRoles},
      {A::SetFarmStatus,            kConsoleRoles},
      {A::ListProducts,             kConsoleRoles},
      {A::ApproveProduct,           kConsoleRoles},
      {A::RejectProduct,            kConsoleRoles},
      {A::EditProduct,              kConsoleRoles},
      {A::DeleteProduct,            kConsoleRoles},
      {A::ListOrders,               kConsoleRoles},
      {A::ViewOrder,                kConsoleRoles},
      {A::OverrideOrderStatus,      kConsoleRoles},
      {A::RecordSettlement,         kConsoleRoles},
      {A::ViewPlatformConfig,       kConsoleRoles},
      {A::UpdatePlatformConfig,     kConsoleRoles},
      {A::ListSettings,             kConsoleRoles},
      {A::CreateSetting,            kConsoleRoles},
      {A::UpdateSetting,            kConsoleRoles},
      {A::DeleteSetting,            kConsoleRoles},
      {A::SendBroadcast,            kConsoleRoles},
      {A::ListKnowledgeFlags,       kConsoleRoles},
      {A::ReviewKnowledgeFlag,      kConsoleRoles},
      {A::ListBoardEntries,         kConsoleRoles},
      {A::AddBoardEntry,            kConsoleRoles},
      {A::DeleteBoardEntry,         kConsoleRoles},
      {A::ListInvoices,             kConsoleRoles},
      {A::RevokeInvoiceShare,       kConsoleRoles},
      {A::ListOversight,            kConsoleRoles},
      {A::DeletePost,               kConsoleRoles},
      {A::ListVetCredentials,       kConsoleRoles},
      {A::ViewVetLicence,           kConsoleRoles},
      {A::ApproveVetCredential,     kConsoleRoles},
      {A::RejectVetCredential,      kConsoleRoles},
      {A::ListVetContributions,     kConsoleRoles},
      {A::ViewVetContributionImage, kConsoleRoles},
      {A::ApproveVetContribution,   kConsoleRoles},
      {A::RejectVetContribution,    kConsoleRoles},
      {A::RelabelVetContribution,   kConsoleRoles},
      {A::ExportVetContributions,   kConsoleRoles},
  };
  return table;
}

// The order here is the order of allConsoleActions(). An action left out still compiles, but it is
// named "unknown" and is absent from that list. The names are also the first part of the busy
// keys, so two actions must not share one.
constexpr std::array kNames{
    std::pair{A::ViewAnalytics, "view_analytics"},
    std::pair{A::ListUsers, "list_users"},
    std::pair{A::ViewUser, "view_user"},
    std::pair{A::CreateUser, "create_user"},
    std::pair{A::EditUserProfile, "edit_user_profile"},
    std::pair{A::EditUserContact, "edit_user_contact"},
    std::pair{A::ChangeUserRole, "change_user_role"},
    std::pair{A::ActivateUser, "activate_user"},
    std::pair{A::DeactivateUser, "deactivate_user"},
    std::pair{A::VerifyUser, "verify_user"},
    std::pair{A::UnverifyUser, "unverify_user"},
    std::pair{A::DeleteUser, "delete_user"},
    std::pair{A::ListVerifications, "list_verifications"},
    std::pair{A::ViewVerificationDocument, "view_verification_document"},
    std::pair{A::ApproveVerification, "approve_verification"},
    std::pair{A::RejectVerification, "reject_verification"},
    std::pair{A::ListDeletionRequests, "list_deletion_requests"},
    std::pair{A::ApproveDeletionRequest, "approve_deletion_request"},
    std::pair{A::ListAdminActions, "list_admin_actions"},
    std::pair{A::ListFarms, "list_farms"},
    std::pair{A::ApproveFarm, "approve_farm"},
    std::pair{A::RejectFarm, "reject_farm"},
    std::pair{A::SetFarmStatus, "set_farm_status"},
    std::pair{A::ListProducts, "list_products"},
    std::pair{A::ApproveProduct, "approve_product"},
    std::pair{A::RejectProduct, "reject_product"},
    std::pair{A::EditProduct, "edit_product"},
    std::pair{A::DeleteProduct, "delete_product"},
    std::pair{A::ListOrders, "list_orders"},
    std::pair{A::ViewOrder, "view_order"},
    std::pair{A::OverrideOrderStatus, "override_order_status"},
    std::pair{A::RecordSettlement, "record_settlement"},
    std::pair{A::ViewPlatformConfig, "view_platform_config"},
    std::pair{A::UpdatePlatformConfig, "update_platform_config"},
    std::pair{A::ListSettings, "list_settings"},
    std::pair{A::CreateSetting, "create_setting"},
    std::pair{A::UpdateSetting, "update_setting"},
    std::pair{A::DeleteSetting, "delete_setting"},
    std::pair{A::SendBroadcast, "send_broadcast"},
    std::pair{A::ListKnowledgeFlags, "list_knowledge_flags"},
    std::pair{A::ReviewKnowledgeFlag, "review_knowledge_flag"},
    std::pair{A::ListBoardEntries, "list_board_entries"},
    std::pair{A::AddBoardEntry, "add_board_entry"},
    std::pair{A::DeleteBoardEntry, "delete_board_entry"},
    std::pair{A::ListInvoices, "list_invoices"},
    std::pair{A::RevokeInvoiceShare, "revoke_invoice_share"},
    std::pair{A::ListOversight, "list_oversight"},
    std::pair{A::DeletePost, "delete_post"},
    std::pair{A::ListVetCredentials, "list_vet_credentials"},
    std::pair{A::ViewVetLicence, "view_vet_licence"},
    std::pair{A::ApproveVetCredential, "approve_vet_credential"},
    std::pair{A::RejectVetCredential, "reject_vet_credential"},
    std::pair{A::ListVetContributions, "list_vet_contributions"},
    std::pair{A::ViewVetContributionImage, "view_vet_contribution_image"},
    std::pair{A::ApproveVetContribution, "approve_vet_contribution"},
    std::pair{A::RejectVetContribution, "reject_vet_contribution"},
    std::pair{A::RelabelVetContribution, "relabel_vet_contribution"},
    std::pair{A::ExportVetContributions, "export_vet_contributions"},
};
// clang-format on

bool ownMatches(Own own, const ConsoleViewer& viewer, const ConsoleTarget& target) {
  // Both ids must be present and equal. With either missing, the account counts as someone else's:
  // OthersOnly admits it and OwnOnly does not.
  const bool isOwn = viewer.userId && target.userId && *viewer.userId == *target.userId;
  switch (own) {
    case Own::Either: return true;
    case Own::OthersOnly: return !isOwn;
    case Own::OwnOnly: return isOwn;
  }
  // Reached only by a value outside the enum, and refuses it.
  return false;
}

}  // namespace

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view consoleActionName(ConsoleAction action) {
  for (const auto& [a, name] : kNames)
    if (a == action) return name;
  return "unknown";
}

std::span<const ConsoleAction> allConsoleActions() {
  // Built once, on the first call, and kept static because the returned span points into it.
  static const std::vector<ConsoleAction> actions = [] {
    std::vector<ConsoleAction> out;
    for (const auto& [a, name] : kNames) out.push_back(a);
    return out;
  }();
  return actions;
}

bool isAccountAction(ConsoleAction action) {
  // The first row of the action settles the answer; an action without rows counts as not about an
  // account.
  for (const auto& g : grants())
    if (g.action == action) return g.target.has_value();
  return false;
}

bool ConsolePermissions::allows(ConsoleAction action, const ConsoleViewer& viewer) {
  if (!viewer.role) return false;
  // Skipping rows with a target means an account action asked about without its account is
  // refused, even for a super admin.
  for (const auto& g : grants())
    if (g.action == action && !g.target && g.viewers.contains(*viewer.role)) return true;
  return false;
}

bool ConsolePermissions::allows(ConsoleAction action, const ConsoleViewer& viewer, const ConsoleTarget& target) {
  if (!viewer.role) return false;
  // A single row must meet all the conditions. A viewer admitted by one row cannot be combined
  // with a target covered by another, so a moderator gains nothing from the super admin rows.
  for (const auto& g : grants())
    if (g.action == action && g.target && g.viewers.contains(*viewer.role) && g.target->contains(target.role) &&
        ownMatches(g.own, viewer, target))
      return true;
  return false;
}

// No action name contains "/", so different pairs of named action and id give different keys.
std::string consoleActionKey(ConsoleAction action, std::int64_t targetId) {
  return std::string(consoleActionName(action)) + "/" + std::to_string(targetId);
}

}  // namespace hub::admin
