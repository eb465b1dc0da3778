/*
 * Stacks a status bar over a list, the bar showing reload progress, an error with its retry, or
 * nothing. listStateView decides which error, if any, reaches it; here the two inputs are only
 * ranked and drawn.
 */
#include "shared/widgets/list_state_view.h"

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "shared/widgets/error_display_widget.h"

namespace hub::widgets {

using namespace engine;

namespace {

Node statusBar(BuildContext& context, bool reloading, std::exception_ptr error, const AsyncViewOptions& options) {
  // Progress wins over an error, so the message of an earlier failure gives way while a retry
  // runs.
  if (reloading) return SizedBox(std::nullopt, 3, LinearProgress());
  // An empty box rather than no child: the bar's slot stays filled.
  if (!error) return SizedBox(0, 0);
  const auto& t = theme::themeOf(context);
  const std::string text = options.errorText ? options.errorText(error) : formatApiError(error);
  std::vector<Node> row{
      Icon(options.errorIcon.value_or("error_outline"), {.size = 18, .color = t.colorScheme.error}),
      Expanded(Text(text, {.style = t.textTheme.bodyMedium, .maxLines = 2, .overflow = TextOverflow::Ellipsis}))};
  if (options.onRetry)
    row.push_back(TextButton({.onPressed = options.onRetry,
                              .label = options.retryLabel.value_or(kDefaultRetryLabel),
                              .icon = retryGlyph(options.retryLabel)}));
  return Box({.padding = EdgeInsets::symmetric(16, 4), .color = t.colorScheme.errorContainer.withOpacity(0.35)},
             Row({.spacing = 8}, std::move(row)));
}

}  // namespace

// The list is the second child in every state, which is what lets it keep its scroll position as
// the bar changes. It takes the height the bar leaves.
Node withListStatus(bool reloading, std::exception_ptr error, const AsyncViewOptions& options, Node list) {
  return Column({.crossAxis = CrossAxisAlignment::Stretch},
                {make<Builder>([reloading, error, options](BuildContext& context) {
                   return statusBar(context, reloading, error, options);
                 }),
                 Expanded(std::move(list))});
}

}  // namespace hub::widgets
