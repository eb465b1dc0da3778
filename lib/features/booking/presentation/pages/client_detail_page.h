#pragma once
// ClientDetailPage: one client of the book with its contact buttons, chat,
// tags, details, CRM activities and marketplace orders; edit, delete, a new
// booking and a logged activity start here.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::booking {

class ClientDetailPage final : public engine::StatefulComponent {
 public:
  explicit ClientDetailPage(std::int64_t clientId) : clientId(clientId) {}
  std::int64_t clientId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::booking
