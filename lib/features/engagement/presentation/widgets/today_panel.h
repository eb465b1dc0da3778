#pragma once
// TodayPanel: the dashboard's today card for the signed-in role: the farmer's
// for "farmer", the customer's for "customer", nothing (and no request) for
// any other role. The skeleton while it loads; nothing when it failed.

#include <string>

#include "platform/state/ui/consumer.h"

namespace hub::engagement {

class TodayPanel final : public platform::ConsumerComponent {
 public:
  explicit TodayPanel(std::string role) : role(std::move(role)) {}
  std::string role;
  engine::Node build(engine::BuildContext& context, platform::WidgetRef& ref) const override;
};

}  // namespace hub::engagement
