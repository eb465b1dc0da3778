#pragma once
// BookingFormPage: a new booking (its client preselected or not) or the
// edit of one.

#include <cstdint>
#include <optional>

#include "engine/ui/ui.h"

namespace hub::booking {

struct BookingFormPageArgs {
  std::optional<std::int64_t> bookingId;  // editing this booking
  std::optional<std::int64_t> clientId;   // a new booking for this client
};

class BookingFormPage final : public engine::StatefulComponent {
 public:
  explicit BookingFormPage(BookingFormPageArgs args) : args(args) {}
  BookingFormPageArgs args;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::booking
