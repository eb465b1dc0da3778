/*
 * Centres the shared empty state, with the given icon and area name above a fixed "coming soon"
 * message.
 */
#include "features/home/presentation/widgets/area_placeholder.h"

#include "shared/widgets/empty_state_widget.h"

namespace hub::home {

engine::Node AreaPlaceholder::build(engine::BuildContext&) const {
  return engine::Center(engine::make<widgets::EmptyStateWidget>(
      widgets::EmptyStateWidgetProps{.icon = icon, .title = area, .message = "Coming soon to Quorvel Hub."}));
}

}  // namespace hub::home
