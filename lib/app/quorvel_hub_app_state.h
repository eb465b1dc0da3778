#pragma once
// The root object's state, visible so the lifecycle source (and tests) can
// deliver lifecycle changes to it.

#include "app/quorvel_hub_app.h"
#include "platform/state/ui/consumer.h"

namespace hub {

class QuorvelHubAppState final : public platform::ConsumerState<QuorvelHubApp> {
 public:
  void initState() override;
  void dispose() override;
  engine::Node build(engine::BuildContext& context, platform::WidgetRef& ref) override;

  // On "resumed" while signed in: refresh the access token when fewer than
  // 300 s remain, and record "app_open". Other states are ignored.
  void didChangeAppLifecycleState(AppLifecycleState state);

 private:
  void onSignedIn();
  platform::ProviderSubscription authSubscription_;
  engine::ChangeNotifier::ListenerId lifecycleListener_ = 0;
  engine::ChangeNotifier::ListenerId colorSchemeListener_ = 0;
};

}  // namespace hub
