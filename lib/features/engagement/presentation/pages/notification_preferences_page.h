#pragma once
// NotificationPreferencesPage ("/engagement/notification-preferences"):
// which notifications come as pushes and, when the server offers it, by SMS,
// and the quiet hours (whole UTC hours). Rows depend on the role; the whole
// record goes back on save.

#include "engine/ui/ui.h"

namespace hub::engagement {

class NotificationPreferencesPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::engagement
