#pragma once
// The set-up every chat test shares: the farmer (user 1) signed in with a
// local database, the chat's fake back end, and short ways to the room
// service and its state.

#include <gtest/gtest.h>

#include "engine/async/main_loop.h"
#include "features/chat/presentation/providers/enhanced_chat_provider.h"
#include "tests/chat/chat_fixture.h"

namespace hub::chat::testing {

inline constexpr std::int64_t kMe = 1;  // the harness's farmer
inline constexpr std::int64_t kOther = 7;

class ChatTest : public ::testing::Test {
 protected:
  testsupport::AppHarness app{"farmer", {.localDatabase = true, .syncOnlyWhenAsked = true}};
  ChatBackend chat{app};

  EnhancedChatNotifier& room() { return app.container().notifier(enhancedChatProvider); }
  ChatState state() { return app.container().read(enhancedChatProvider); }

  template <typename T>
  T run(engine::Task<T> task) {
    return engine::runUntilComplete(task);
  }
  // What the room screen does on opening, before its channel.
  void open(std::int64_t roomId) {
    EXPECT_EQ(run(room().loadChatRoom(roomId)).kind, ChatOutcome::Kind::done);
    run(room().loadMessages(roomId));
  }
  std::vector<std::int64_t> ids() {
    std::vector<std::int64_t> out;
    for (const auto& m : state().messages) out.push_back(m.id);
    return out;
  }
};

}  // namespace hub::chat::testing
