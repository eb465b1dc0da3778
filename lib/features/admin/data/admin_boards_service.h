#pragma once
// AdminBoardsService: a market board's entries, 20 a page, an entry added
// (its keys in the board's order) and an entry deleted.

#include <cstdint>
#include <memory>

#include "core/network/api_client.h"
#include "features/admin/data/board_entry.h"
#include "platform/state/provider.h"

namespace hub::admin {

class AdminBoardsService {
 public:
  explicit AdminBoardsService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  engine::Task<BoardEntriesAnswer> getEntries(MarketIntelKind kind, int page);
  engine::Task<void> addEntry(MarketIntelKind kind, BoardEntryDraft draft);
  engine::Task<void> deleteEntry(MarketIntelKind kind, std::int64_t id);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<AdminBoardsService> createAdminBoardsService(platform::Ref ref);

inline const auto adminBoardsServiceProvider =
    platform::Provider<std::shared_ptr<AdminBoardsService>>(createAdminBoardsService, "adminBoardsServiceProvider");

}  // namespace hub::admin
