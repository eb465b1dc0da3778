/*
 * Turns the analytics answer into a view, leaving loading and errors to asyncValueView and
 * choosing between data and the empty state itself.
 */
#include "features/admin/presentation/widgets/admin_analytics_view.h"

#include "shared/widgets/async_value_view.h"
#include "shared/widgets/empty_state_widget.h"

namespace hub::admin {

using namespace engine;

Node adminAnalyticsView(const platform::AsyncValue<std::optional<AnalyticsModel>>& value,
                        const AdminAnalyticsViewOptions& options,
                        const std::function<Node(const AnalyticsModel&)>& data) {
  widgets::AsyncViewOptions view{.loadingMessage = options.loadingMessage, .onRetry = options.onRetry};
  // The text is copied into the callback, which therefore does not depend on options staying
  // alive, and it replaces the message whatever the exception.
  if (options.errorText) view.errorText = [text = *options.errorText](std::exception_ptr) { return text; };
  return widgets::asyncValueView(value, view, [&](const std::optional<AnalyticsModel>& model) -> Node {
    // A successful answer can still hold no model; data is called only with a real one.
    if (model) return data(*model);
    return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
        .icon = options.emptyIcon,
        .title = options.emptyTitle,
        .message = options.emptyMessage,
        .action = FilledButton({.onPressed = options.onRetry, .label = "Retry", .icon = "refresh"})});
  });
}

}  // namespace hub::admin
