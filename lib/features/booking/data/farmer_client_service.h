#pragma once
// FarmerClientService: the farmer's client book ("/farmers/clients"), kept on
// the server only. Every client path is built here from an integer id.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "platform/state/provider.h"

namespace hub::booking {

// The optional contact values of a client, trimmed, none when blank.
struct ClientContact {
  std::optional<std::string> phone;
  std::optional<std::string> email;
  std::optional<std::string> address;
  std::optional<std::string> notes;
};

// The filters of one page of the client list.
struct ClientListQuery {
  std::string search;  // trimmed; empty sends none
  std::optional<std::string> tag;
  std::optional<std::int64_t> staleDays;
  bool followUpsDue = false;
  bool operator==(const ClientListQuery&) const = default;
};

// One page of clients: the records and the answer's total (0 when absent).
struct ClientPage {
  std::vector<nlohmann::json> items;
  std::int64_t total = 0;
};

// A whole list asks at most this many pages of 100.
inline constexpr int kClientListMaxPages = 50;

class FarmerClientService {
 public:
  explicit FarmerClientService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // Every client, in the server's order, page after page of 100 up to the
  // answer's total.
  engine::Task<std::vector<nlohmann::json>> listClients();
  // One page of `pageSize` clients for `query`.
  engine::Task<ClientPage> listClientsPage(int page, int pageSize, ClientListQuery query);
  // The blank values go as null; tags only when there are some.
  engine::Task<nlohmann::json> createClient(std::string name, ClientContact contact,
                                            std::vector<std::string> tagNames = {});
  // A client made by the server from the order's buyer.
  engine::Task<nlohmann::json> createClientFromOrder(std::int64_t orderId);
  // Sends each value given, and null for each that `before` held and is now
  // blank, so a cleared value is cleared on the server; values blank before
  // and now stay out. Tags are not changed here.
  engine::Task<nlohmann::json> updateClient(std::int64_t clientId, std::string name, ClientContact contact,
                                            ClientContact before = {});
  engine::Task<nlohmann::json> getClient(std::int64_t clientId);
  // The server also deletes the client's bookings.
  engine::Task<void> deleteClient(std::int64_t clientId);
  // The client's marketplace orders (none for a null answer).
  engine::Task<std::vector<nlohmann::json>> getClientOrders(std::int64_t clientId);

  // "accounting_contact_id": an integer or none; another type throws.
  static std::optional<std::int64_t> accountingContactId(const nlohmann::json& client);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<FarmerClientService> createFarmerClientService(platform::Ref ref);

inline const auto farmerClientServiceProvider =
    platform::Provider<std::shared_ptr<FarmerClientService>>(createFarmerClientService, "farmerClientServiceProvider");

}  // namespace hub::booking
