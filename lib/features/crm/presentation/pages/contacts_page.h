#pragma once
// ContactsPage: everybody the farmer sells to, leads and booking clients in
// one list of 20 a page (the contacts' configuration of CrmListPage). The
// route may preset the lifecycle and the staleness.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ui/component.h"

namespace hub::crm {

class ContactsPage final : public engine::StatelessComponent {
 public:
  ContactsPage(std::optional<std::string> lifecycle, std::optional<std::int64_t> staleDays)
      : lifecycle(std::move(lifecycle)), staleDays(staleDays) {}
  std::optional<std::string> lifecycle;
  std::optional<std::int64_t> staleDays;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::crm
