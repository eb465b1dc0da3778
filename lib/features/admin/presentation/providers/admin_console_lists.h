#pragma once
// The console's lists on the list holder: the users (numbered pages of 20,
// filtered by role and search), the verification queue and the deletion
// requests (numbered pages of 20) and the actions log (pages of 30 appended
// as the list reaches its end). Each source asks the permission table with
// the signed-in user before it sends, and a switch of user reloads it.

#include <optional>
#include <string>

#include "core/session/user_model.h"
#include "features/admin/data/admin_action_record.h"
#include "features/admin/data/admin_users_service.h"
#include "features/admin/data/deletion_request.h"
#include "features/admin/data/pending_verification_item.h"
#include "features/admin/domain/console_permissions.h"
#include "platform/state/list_notifier.h"

namespace hub::admin {

// A none is a record the list could not read.
using UserRow = std::optional<UserModel>;
using UsersList = platform::ListNotifier<UserRow, UserListQuery>;
using VerificationQueue = platform::ListNotifier<PendingVerificationItem, std::monostate>;
using DeletionRequestsList = platform::ListNotifier<DeletionRequest, std::monostate>;
// The query is the category ("user_management"); none: every action.
using AdminActionsList = platform::ListNotifier<AdminActionRecord, std::optional<std::string>>;

platform::ListSource<UserRow, UserListQuery> usersSource(platform::Ref ref);
platform::ListSource<PendingVerificationItem, std::monostate> verificationQueueSource(platform::Ref ref);
platform::ListSource<DeletionRequest, std::monostate> deletionRequestsSource(platform::Ref ref);
platform::ListSource<AdminActionRecord, std::optional<std::string>> adminActionsSource(platform::Ref ref);

// Throws "Not enough permissions" unless the table allows `action` to `viewer`:
// a list source asks it before it sends.
void requireConsoleAllowed(ConsoleAction action, const ConsoleViewer& viewer);

// The pages of a numbered console list: ceil(total / 20), held to 1..999.
int consolePageCount(std::int64_t total);

// One page of a numbered console list, with more to come while pages remain.
template <typename Row>
platform::ListPage<Row> consoleNumberedPage(std::vector<Row> rows, std::int64_t total, int page) {
  return platform::ListPage<Row>{
      .rows = std::move(rows), .total = total, .hasMore = std::int64_t(page) < consolePageCount(total)};
}

inline const auto usersListProvider = platform::NotifierProvider<UsersList>::autoDispose(
    [] { return std::make_unique<UsersList>(usersSource); }, "usersListProvider");
inline const auto verificationQueueProvider = platform::NotifierProvider<VerificationQueue>::autoDispose(
    [] { return std::make_unique<VerificationQueue>(verificationQueueSource); }, "verificationQueueProvider");
inline const auto deletionRequestsProvider = platform::NotifierProvider<DeletionRequestsList>::autoDispose(
    [] { return std::make_unique<DeletionRequestsList>(deletionRequestsSource); }, "deletionRequestsProvider");
inline const auto adminActionsListProvider = platform::NotifierProvider<AdminActionsList>::autoDispose(
    [] { return std::make_unique<AdminActionsList>(adminActionsSource); }, "adminActionsListProvider");

}  // namespace hub::admin
