#include "features/chat/presentation/providers/chat_rooms_provider.h"

#include <stdexcept>

#include "engine/async/clock.h"
#include "features/chat/data/chat_failure.h"
#include "features/chat/data/chat_service.h"

namespace hub::chat {

engine::Task<void> ChatRoomsNotifier::load(bool silent) {
  load_ = std::make_unique<LoadLife>();  // the load before, if any, ends unheard
  return loadIn(*load_, *this, silent);
}

engine::Task<void> ChatRoomsNotifier::loadIn(LoadLife&, ChatRoomsNotifier& self, bool silent) {
  if (!silent) self.setState(ChatRooms::loading());
  auto service = self.ref().read(chatServiceProvider);
  std::exception_ptr failure;
  std::vector<ChatRoomSummary> rooms;
  try {
    auto listing = service->listRooms();
    rooms = co_await listing;
    if (!self.loadedOnce_ && rooms.empty() && !silent) {
      auto waiting = engine::Clock::current().delay(kEmptyFirstLoadRetry);
      co_await waiting;
      auto again = service->listRooms();
      rooms = co_await again;
    }
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    self.setState(ChatRooms::error(std::make_exception_ptr(std::runtime_error(conversationListError(failure)))));
    co_return;
  }
  self.loadedOnce_ = true;
  self.setState(ChatRooms::data(std::move(rooms)));
}

}  // namespace hub::chat
