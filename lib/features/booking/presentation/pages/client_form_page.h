#pragma once
// ClientFormPage: a client added by hand, made from a marketplace order
// (prefilled from the order), or edited. In return mode it closes with the
// saved client record; otherwise it goes to the clients list.

#include <cstdint>
#include <optional>

#include "engine/ui/ui.h"

namespace hub::booking {

struct ClientFormPageArgs {
  std::optional<std::int64_t> clientId;  // editing this client
  std::optional<std::int64_t> orderId;   // a new client from this order
  bool returnResult = false;
};

class ClientFormPage final : public engine::StatefulComponent {
 public:
  explicit ClientFormPage(ClientFormPageArgs args) : args(args) {}
  ClientFormPageArgs args;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::booking
