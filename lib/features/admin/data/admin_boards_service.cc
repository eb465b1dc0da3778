/*
 * Lists, adds and deletes entries of a market board. One set of methods serves each kind of board:
 * the kind picks the endpoint from marketIntelTexts, and it also shapes the rows of a new entry's
 * body. Reads go through the console's shared list helpers.
 */
#include "features/admin/data/admin_boards_service.h"

#include "core/network/api_client_provider.h"
#include "features/admin/data/admin_users_service.h"
#include "features/admin/data/console_list_body.h"

namespace hub::admin {

engine::Task<BoardEntriesAnswer> AdminBoardsService::getEntries(MarketIntelKind kind, int page) {
  QueryParameters params{{"page", std::to_string(page)}, {"page_size", std::to_string(kConsolePageSize)}};
  auto api = api_;
  auto request = api->get(marketIntelTexts(kind).endpoint, std::move(params));
  auto response = co_await request;
  BoardEntriesAnswer answer;
  for (const nlohmann::json& item : consoleListItems(response.data)) answer.rows.push_back(BoardEntry::fromJson(item));
  answer.total = consoleListTotal(response.data);
  co_return answer;
}

engine::Task<void> AdminBoardsService::addEntry(MarketIntelKind kind, BoardEntryDraft draft) {
  // The draft writes its own JSON text, which is sent as bytes. Rebuilding it as an nlohmann::json
  // object would sort the keys by name and lose the board's order.
  const std::string body = draft.body(kind);
  platform::http::RawBody raw{.bytes = platform::http::Bytes(body.begin(), body.end()),
                              .contentType = "application/json"};
  auto api = api_;
  auto request = api->post(marketIntelTexts(kind).endpoint, std::move(raw));
  co_await request;
}

engine::Task<void> AdminBoardsService::deleteEntry(MarketIntelKind kind, std::int64_t id) {
  auto api = api_;
  // The endpoint is made a std::string first so that the parts can be joined: id 12 adds "/12" to
  // the board's list path.
  auto request = api->del(std::string(marketIntelTexts(kind).endpoint) + "/" + std::to_string(id));
  co_await request;
}

std::shared_ptr<AdminBoardsService> createAdminBoardsService(platform::Ref ref) {
  return std::make_shared<AdminBoardsService>(ref.watch(apiClientProvider));
}

}  // namespace hub::admin
