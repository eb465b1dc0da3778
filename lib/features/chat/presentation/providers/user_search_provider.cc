/*
 * Runs user searches and publishes each as loading, then as users or an error. Each search gets
 * its own life object, held by the notifier, so starting another or clearing ends the run before
 * it.
 */
#include "features/chat/presentation/providers/user_search_provider.h"

#include <algorithm>

#include "features/chat/data/chat_failure.h"
#include "features/chat/data/chat_service.h"

namespace hub::chat {

engine::Task<void> UserSearchNotifier::search(UserSearchRequest request) {
  search_ = std::make_unique<SearchLife>();  // the search before, if any, ends unheard
  return searchIn(*search_, *this, std::move(request));
}

void UserSearchNotifier::clear() {
  search_.reset();
  setState(UserSearchState{});
}

engine::Task<void> UserSearchNotifier::searchIn(SearchLife&, UserSearchNotifier& self, UserSearchRequest request) {
  // The users found earlier stay in the state while loading; an earlier error goes.
  self.setState(UserSearchState{.loading = true, .users = self.state().users});
  auto service = self.ref().read(chatServiceProvider);
  std::vector<ChatUser> users;
  std::exception_ptr failure;
  try {
    auto asking = service->searchUsers(request.query, request.pageSize, request.role);
    users = co_await asking;
  } catch (const engine::Cancelled&) {
    // Passed on, so a cancelled search is not shown as an error.
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    self.setState(UserSearchState{.error = userSearchError(failure, request.withReach)});
    co_return;
  }
  // Filtered after the answer: a page of 30 holding this user lists 29.
  if (request.leaveOut) std::erase_if(users, [&](const ChatUser& u) { return u.id == *request.leaveOut; });
  self.setState(UserSearchState{.users = std::move(users)});
}

}  // namespace hub::chat
