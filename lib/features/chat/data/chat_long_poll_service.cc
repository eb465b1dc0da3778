/*
 * Fetches a room's new messages in a loop of REST calls and passes them on one by one. connect()
 * starts a detached coroutine that runs until dispose() sets its flag, which is checked after each
 * poll and before each event. Successful passes follow one another, with a pause after quick empty
 * ones; failures back off.
 */
#include "features/chat/data/chat_long_poll_service.h"

#include <algorithm>

#include "engine/async/clock.h"
#include "features/chat/data/chat_service.h"

namespace hub::chat {

ChatLongPollService::ChatLongPollService(std::shared_ptr<ChatService> service, std::int64_t roomId,
                                         std::function<std::int64_t()> sinceId,
                                         std::function<void(const ChatEvent&)> onEvent)
    : service_(std::move(service)), roomId_(roomId), sinceId_(std::move(sinceId)), onEvent_(std::move(onEvent)) {}

ChatLongPollService::~ChatLongPollService() {
  dispose();
  endLife();
}

void ChatLongPollService::connect() {
  // Keeps a second connect() from starting a parallel loop; a disposed service can't be started
  // again.
  if (disposed_ || running_) return;
  running_ = true;
  engine::detach(run());
}

void ChatLongPollService::dispose() {
  disposed_ = true;
  running_ = false;
}

engine::Task<void> ChatLongPollService::run() {
  auto& clock = engine::Clock::current();
  std::chrono::milliseconds failureWait = kPollFirstFailureWait;
  // The first pass is the switch's catch-up: what came after the largest id, answered at once.
  int hold = 0;
  while (running_ && !disposed_) {
    const auto started = clock.now();
    std::vector<ChatEvent> events;
    bool failed = false;
    try {
      // The id is asked anew on each pass, so messages stored since the last one are not fetched
      // again.
      auto asking = service_->poll(roomId_, sinceId_(), hold);
      events = co_await asking;
      // Raised only after a success, so a failed catch-up is retried without a hold.
      hold = kPollHoldSeconds;
    } catch (const std::exception&) {
      failed = true;
    }
    if (disposed_) co_return;
    if (failed) {
      auto waiting = clock.delay(failureWait);
      co_await waiting;
      // Successive failures wait 2, 4, 8, 16, then 30 s; one success resets the wait.
      failureWait = std::min(failureWait * 2, kPollLongestFailureWait);
      continue;
    }
    failureWait = kPollFirstFailureWait;
    for (const auto& event : events) {
      // The callback may call dispose(), and the rest of the batch must then be dropped.
      if (disposed_) co_return;
      onEvent_(event);
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - started);
    if (events.empty() && took < kPollShortestPass) {
      // An empty pass that took 200 ms waits another 800 ms.
      auto waiting = clock.delay(kPollShortestPass - took);
      co_await waiting;
    }
  }
}

engine::Task<std::vector<ChatEvent>> catchUpEvents(ChatService& service, std::int64_t roomId, std::int64_t sinceId) {
  auto asking = service.poll(roomId, sinceId, 0);
  co_return co_await asking;
}

}  // namespace hub::chat
