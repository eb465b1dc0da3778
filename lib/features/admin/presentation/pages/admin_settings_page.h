#pragma once
// AdminSettingsPage: the service's platform configuration, changed in place
// one item at a time (a secret's value is never shown: its field starts
// empty and a blank save keeps the stored value), and the custom system
// settings, created, edited and deleted here.

#include "engine/ui/component.h"

namespace hub::admin {

class AdminSettingsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
