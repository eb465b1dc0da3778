#pragma once
// ConsolePermissions: who may do what in the administrators' console, as one
// table of data (console_permissions.cc). Pages ask it what to show and ask
// it again just before they send, with the signed-in user read at that
// moment, so a menu drawn for one user sends nothing after a switch.
//
// The back end refuses every request of this table for a role it does not
// allow; these checks only hide what would be refused (docs/admin-console.md).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hub::admin {

enum class ConsoleAction {
  // The console itself: the dashboard, analytics and monitor figures.
  ViewAnalytics,
  // Accounts (the target is the account acted on; for CreateUser the role
  // the new account gets).
  ListUsers,
  ViewUser,
  CreateUser,
  EditUserProfile,  // full name and bio
  EditUserContact,  // e-mail and phone
  ChangeUserRole,
  ActivateUser,
  DeactivateUser,
  VerifyUser,
  UnverifyUser,
  DeleteUser,
  // Identity verifications.
  ListVerifications,
  ViewVerificationDocument,
  ApproveVerification,
  RejectVerification,
  // Account deletion requests.
  ListDeletionRequests,
  ApproveDeletionRequest,
  // The actions log.
  ListAdminActions,
  // Farms.
  ListFarms,
  ApproveFarm,
  RejectFarm,
  SetFarmStatus,
  // Products and orders.
  ListProducts,
  ApproveProduct,
  RejectProduct,
  EditProduct,
  DeleteProduct,
  ListOrders,
  ViewOrder,
  OverrideOrderStatus,
  RecordSettlement,
  // Platform configuration and custom settings.
  ViewPlatformConfig,
  UpdatePlatformConfig,
  ListSettings,
  CreateSetting,
  UpdateSetting,
  DeleteSetting,
  // Broadcast notifications.
  SendBroadcast,
  // Knowledge moderation.
  ListKnowledgeFlags,
  ReviewKnowledgeFlag,
  // Market intelligence boards.
  ListBoardEntries,
  AddBoardEntry,
  DeleteBoardEntry,
  // Accounting overview.
  ListInvoices,
  RevokeInvoiceShare,
  // Oversight lists.
  ListOversight,
  DeletePost,
  // Vet credentials and labelled health photos.
  ListVetCredentials,
  ViewVetLicence,
  ApproveVetCredential,
  RejectVetCredential,
  ListVetContributions,
  ViewVetContributionImage,
  ApproveVetContribution,
  RejectVetContribution,
  RelabelVetContribution,
  ExportVetContributions,
};

// The signed-in user as the table sees them.
struct ConsoleViewer {
  std::optional<std::string> role;  // none: nobody signed in
  std::optional<std::int64_t> userId;
  friend bool operator==(const ConsoleViewer&, const ConsoleViewer&) = default;
};

// The account an account action is about.
struct ConsoleTarget {
  std::string role;
  std::optional<std::int64_t> userId;  // none: an account that does not exist yet
};

// The action's name in logs and keys: "deactivate_user".
std::string_view consoleActionName(ConsoleAction action);

// Every action of the table, in its order.
std::span<const ConsoleAction> allConsoleActions();

// Whether the action is about an account (it needs a target).
bool isAccountAction(ConsoleAction action);

class ConsolePermissions {
 public:
  // An action that is not about an account: false for an account action.
  static bool allows(ConsoleAction action, const ConsoleViewer& viewer);
  // An account action on `target`: false for an action that is not one.
  static bool allows(ConsoleAction action, const ConsoleViewer& viewer, const ConsoleTarget& target);
};

// The busy key of one action on one record ("approve_farm/42"): every control
// that sends it holds it, so one request per action and target is in flight
// in the window, whichever row or sheet started it.
std::string consoleActionKey(ConsoleAction action, std::int64_t targetId);

}  // namespace hub::admin
