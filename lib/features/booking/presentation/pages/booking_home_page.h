#pragma once
// BookingHomePage: the hub of the farmer's bookings and clients, with the
// quick actions and the bookings due in the next 14 days.

#include "engine/ui/ui.h"

namespace hub::booking {

class BookingHomePage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::booking
