/*
 * Builds the source that chatRoomsProvider's list holder loads from. Each load runs roomsPage,
 * which asks the service for the whole list and hands it over as a single page, so the page number
 * is ignored. The loads of one source share the loadedOnce flag.
 */
#include "features/chat/presentation/providers/chat_rooms_provider.h"

#include <memory>
#include <stdexcept>

#include "core/offline/sync_table_changes.h"
#include "engine/async/clock.h"
#include "features/chat/data/chat_failure.h"
#include "features/chat/data/chat_service.h"
#include "features/chat/data/message_offline_entity.h"

namespace hub::chat {

namespace {

engine::Task<platform::ListPage<ChatRoomSummary>> roomsPage(std::shared_ptr<ChatService> service,
                                                            std::shared_ptr<bool> loadedOnce) {
  std::exception_ptr failure;
  std::vector<ChatRoomSummary> rooms;
  try {
    auto listing = service->listRooms();
    rooms = co_await listing;
    if (!*loadedOnce && rooms.empty()) {
      auto waiting = engine::Clock::current().delay(kEmptyFirstLoadRetry);
      co_await waiting;
      auto again = service->listRooms();
      rooms = co_await again;
    }
  } catch (const engine::Cancelled&) {
    // A cancelled load stays a cancellation and does not become an error text on the list.
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  // Throwing here skips the flag below, so after a failed first load the next one may still wait
  // and ask again.
  if (failure) throw std::runtime_error(conversationListError(failure));
  *loadedOnce = true;
  co_return platform::ListPage<ChatRoomSummary>{.rows = std::move(rooms)};
}

}  // namespace

platform::ListSource<ChatRoomSummary, std::monostate> chatRoomSource(platform::Ref ref) {
  auto service = ref.watch(chatServiceProvider);
  auto loadedOnce = std::make_shared<bool>(false);
  platform::ListSource<ChatRoomSummary, std::monostate> source;
  source.server = [service, loadedOnce](std::monostate, int) { return roomsPage(service, loadedOnce); };
  source.tables = {messageOfflineEntity().table};
  source.tableChanges = offline::syncTableChanges(ref);
  return source;
}

}  // namespace hub::chat
