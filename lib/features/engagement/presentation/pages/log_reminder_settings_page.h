#pragma once
// LogReminderSettingsPage ("/engagement/log-reminders"): the daily-log
// reminders (morning and evening at whole UTC hours, streak at risk) and the
// SMS fallback. Nothing is saved before the reminders have loaded, so a
// failed load never puts the defaults over them.

#include "engine/ui/ui.h"

namespace hub::engagement {

class LogReminderSettingsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::engagement
