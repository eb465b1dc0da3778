#pragma once
// ClientsListPage: the farmer's client book, 20 at a time, with search,
// follow-ups due, staleness and tag filters.

#include "engine/ui/ui.h"

namespace hub::booking {

class ClientsListPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::booking
