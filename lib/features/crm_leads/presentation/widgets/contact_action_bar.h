#pragma once
// ContactActionBar: the row of contact buttons under a lead or a booking
// client: "Call" and "WhatsApp" for a phone, "Email" for an address, sharing
// the row's width. Nothing at all for a contact with neither.

#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::crm_leads {

class ContactActionBar final : public engine::StatefulComponent {
 public:
  ContactActionBar(std::optional<std::string> phone, std::optional<std::string> email)
      : phone(std::move(phone)), email(std::move(email)) {}
  std::optional<std::string> phone;
  std::optional<std::string> email;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::crm_leads
