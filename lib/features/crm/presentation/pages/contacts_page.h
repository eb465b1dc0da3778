#pragma once
// ContactsPage: everybody the farmer sells to, leads and booking clients in
// one list of 20 a page, narrowed by search, lifecycle, follow-ups,
// staleness, assignee and tag; bulk work on the selected leads and the
// leads' CSV export. The route may preset the lifecycle and the staleness.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ui/component.h"

namespace hub::crm {

class ContactsPage final : public engine::StatefulComponent {
 public:
  ContactsPage(std::optional<std::string> lifecycle, std::optional<std::int64_t> staleDays)
      : lifecycle(std::move(lifecycle)), staleDays(staleDays) {}
  std::optional<std::string> lifecycle;
  std::optional<std::int64_t> staleDays;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::crm
