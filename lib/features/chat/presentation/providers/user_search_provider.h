#pragma once
// A user search as the new conversation page and the forward sheet run it:
// only the search started last fills the list, so a slower answer to an
// older query is dropped. One per screen (the family's key).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/life.h"
#include "engine/async/task.h"
#include "features/chat/data/chat_room_summary.h"
#include "platform/state/notifier_provider.h"

namespace hub::chat {

struct UserSearchState {
  bool loading = false;
  std::vector<ChatUser> users;
  std::optional<std::string> error;
};

struct UserSearchRequest {
  std::string query;
  int pageSize = 30;
  std::optional<std::string> role;       // none: every role
  std::optional<std::int64_t> leaveOut;  // a user never listed (the signed-in one)
  bool withReach = true;                 // an unreachable server is told as such
};

class UserSearchNotifier : public platform::Notifier<UserSearchState> {
 public:
  explicit UserSearchNotifier(bool startsLoading) : startsLoading_(startsLoading) {}
  UserSearchState build() override { return UserSearchState{.loading = startsLoading_}; }
  engine::Task<void> search(UserSearchRequest request);
  // No users, no error, not loading; a search under way is no longer heard.
  void clear();

 private:
  struct SearchLife : engine::LifeOwner {};
  static engine::Task<void> searchIn(SearchLife& life, UserSearchNotifier& self, UserSearchRequest request);

  bool startsLoading_;
  std::unique_ptr<SearchLife> search_;
};

// "new-conversation" starts idle; "forward" starts loading (its sheet searches at once).
inline const auto userSearchProvider = platform::NotifierProvider<UserSearchNotifier>::family<std::string>(
    [](const std::string& key) { return std::make_unique<UserSearchNotifier>(key == "forward"); }, true);

}  // namespace hub::chat
