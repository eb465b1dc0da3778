#pragma once
// BookingDetailPage: one booking, read only, with its edit and delete.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::booking {

class BookingDetailPage final : public engine::StatefulComponent {
 public:
  explicit BookingDetailPage(std::int64_t bookingId) : bookingId(bookingId) {}
  std::int64_t bookingId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::booking
