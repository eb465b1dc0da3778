#pragma once
// QuorvelHubApp: the root of the application inside the one provider
// container. It themes and frames every screen, starts a synchronisation and
// records "app_open" whenever the authentication state becomes (or is
// replaced by) a signed-in one, and keeps the session fresh when the app
// comes back to the front.

#include "app/app_lifecycle_state.h"
#include "engine/ui/ui.h"

namespace hub {

class QuorvelHubApp final : public engine::StatefulComponent {
 public:
  QuorvelHubApp() = default;
  std::unique_ptr<engine::StateBase> createState() const override;
};

inline constexpr const char* kAppTitle = "Quorvel Hub";
// English (United States) is the only locale the application supports.
inline constexpr const char* kAppLocale = "en_US";

}  // namespace hub
