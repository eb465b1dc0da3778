#pragma once
// The switch a page makes over a list holder's state
// (platform/state/list_notifier.h): the loading view until there is
// something to show, the error view with its retry action when a load failed
// with nothing shown, else the page's own list under its status bar: a thin
// progress bar while a reload runs, the error of a failed one with its retry
// (not when the rows shown are only the device's: offline, they are all
// there is, and no fault).
// The rows stay on screen through a reload and a failed one, and the list
// keeps its place in the tree (and so its scroll) whatever the bar shows.

#include "engine/ui/ui.h"
#include "platform/state/list_notifier.h"
#include "shared/widgets/async_value_view.h"

namespace hub::widgets {

// The status bar above the rows, then the rows.
engine::Node withListStatus(bool reloading, std::exception_ptr error, const AsyncViewOptions& options,
                            engine::Node list);

// Whether a reload that failed says so above the rows it kept, or keeps them silently.
enum class ReloadFailure { shown, quiet };

template <typename Row, typename ListView>
engine::Node listStateView(const platform::ListState<Row>& state, const AsyncViewOptions& options, ListView&& list,
                           ReloadFailure failure = ReloadFailure::shown) {
  if (state.empty() && state.error && !state.loading) return asyncErrorView(state.error, options);
  if (state.empty() && (state.loading || state.page == 0)) return asyncLoadingView(options);
  const bool say = state.page > 0 && failure == ReloadFailure::shown;
  return withListStatus(state.loading, say ? state.error : nullptr, options, list(state));
}

}  // namespace hub::widgets
