#pragma once
// BookingReminderSettingsPage: when the server reminds the farmer of a
// booking coming due. Changes stay on the page until saved.

#include "engine/ui/ui.h"

namespace hub::booking {

class BookingReminderSettingsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::booking
