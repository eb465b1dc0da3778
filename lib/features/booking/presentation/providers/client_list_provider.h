#pragma once
// The clients list: pages of 20 from the client book, "Load more" appending,
// for the filters the page sets. The server keeps the book; nothing of it is
// on the device.

#include "features/booking/data/client_record.h"
#include "features/booking/data/farmer_client_service.h"
#include "platform/state/list_notifier.h"

namespace hub::booking {

inline constexpr int kClientListPageSize = 20;

using ClientList = platform::ListNotifier<ClientRecord, ClientListQuery>;

platform::ListSource<ClientRecord, ClientListQuery> clientListSource(platform::Ref ref);

inline const auto clientListProvider = platform::NotifierProvider<ClientList>::autoDispose(
    [] { return std::make_unique<ClientList>(clientListSource); }, "clientListProvider");

}  // namespace hub::booking
