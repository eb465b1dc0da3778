/*
 * Wraps the shared EmptyStateWidget in a SizedBox with a fixed height of 220, handing the icon and
 * both texts on by move.
 */
#include "features/collaboration/presentation/widgets/collaboration_tab_empty_state.h"

#include "shared/widgets/empty_state_widget.h"

namespace hub::collaboration {

using namespace engine;

namespace {
constexpr double kEmptyStateHeight = 220;
}  // namespace

Node collaborationTabEmptyState(std::string icon, std::string title, std::string message) {
  // The width is left open; only the height is fixed here.
  return SizedBox(std::nullopt, kEmptyStateHeight,
                  make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
                      .icon = std::move(icon), .title = std::move(title), .message = std::move(message)}));
}

}  // namespace hub::collaboration
