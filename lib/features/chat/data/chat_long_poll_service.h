#pragma once
// ChatLongPollService: the open room's events by REST when no WebSocket can
// be had. Each pass asks "/chat/rooms/<id>/poll" for what came after the
// largest message id the room holds (the first pass answered at once, as the
// switch's catch-up; the others held up to 8 s by the back end) and hands
// every item to `onEvent` as a "message" event. It never busy-loops: a pass that ends within a second
// without items waits out the second, and a failed one waits 2 s, doubling
// to 30 s while failures go on.
//
// A LifeOwner: once disposed (or destroyed) no pass resumes.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include <vector>

#include "engine/async/life.h"
#include "engine/async/task.h"
#include "features/chat/data/chat_events.h"

namespace hub::chat {

class ChatService;

inline constexpr std::chrono::milliseconds kPollShortestPass{1'000};
inline constexpr std::chrono::milliseconds kPollFirstFailureWait{2'000};
inline constexpr std::chrono::milliseconds kPollLongestFailureWait{30'000};

class ChatLongPollService : public engine::LifeOwner {
 public:
  ChatLongPollService(std::shared_ptr<ChatService> service, std::int64_t roomId, std::function<std::int64_t()> sinceId,
                      std::function<void(const ChatEvent&)> onEvent);
  ~ChatLongPollService();
  ChatLongPollService(const ChatLongPollService&) = delete;
  ChatLongPollService& operator=(const ChatLongPollService&) = delete;

  // Starts the loop; returns at once.
  void connect();
  void dispose();

 private:
  engine::Task<void> run();

  std::shared_ptr<ChatService> service_;
  std::int64_t roomId_;
  std::function<std::int64_t()> sinceId_;
  std::function<void(const ChatEvent&)> onEvent_;
  bool running_ = false;
  bool disposed_ = false;
};

// One catch-up ask of the poll ("timeout" 0): the items after `sinceId` as
// "message" events. Fails as the request does.
engine::Task<std::vector<ChatEvent>> catchUpEvents(ChatService& service, std::int64_t roomId, std::int64_t sinceId);

}  // namespace hub::chat
