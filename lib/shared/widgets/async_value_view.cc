/*
 * Builds the loading and error views that asyncValueView returns in place of the page's data view,
 * mapping the shared options onto each widget's props.
 */
#include "shared/widgets/async_value_view.h"

#include "core/network/format_api_error.h"
#include "shared/widgets/error_display_widget.h"
#include "shared/widgets/loading_widget.h"

namespace hub::widgets {

engine::Node asyncLoadingView(const AsyncViewOptions& options) {
  return engine::make<LoadingWidget>(LoadingWidgetProps{.message = options.loadingMessage});
}

engine::Node asyncErrorView(std::exception_ptr error, const AsyncViewOptions& options) {
  ErrorDisplayWidgetProps props{.message = options.errorText ? options.errorText(error) : formatApiError(error),
                                .onRetry = options.onRetry,
                                .retryLabel = options.retryLabel};
  // Assigned only when given, so that ErrorDisplayWidgetProps otherwise keeps its own default
  // icon.
  if (options.errorIcon) props.icon = *options.errorIcon;
  return engine::make<ErrorDisplayWidget>(std::move(props));
}

}  // namespace hub::widgets
