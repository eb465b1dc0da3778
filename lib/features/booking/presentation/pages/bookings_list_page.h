#pragma once
// BookingsListPage: every booking of the farmer, in pages of 20, with a
// filter by status and by a from and a to day.

#include "engine/ui/ui.h"

namespace hub::booking {

class BookingsListPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::booking
