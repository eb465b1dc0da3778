#pragma once
// The switch most pages make over an asynchronous value: the loading view
// until there is something to show, the error view with its retry action,
// else the page's own data view. A reload keeps what is on screen (the last
// data or the last error) until the new answer arrives.
//
//   return asyncValueView(ref.watch(farmsProvider),
//                         {.loadingMessage = "Loading farms…", .onRetry = [&] { ref.invalidate(farmsProvider); }},
//                         [&](const std::vector<Farm>& farms) { return farmList(farms); });

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/ui.h"
#include "platform/state/async_value.h"

namespace hub::widgets {

struct AsyncViewOptions {
  std::optional<std::string> loadingMessage;
  engine::Callback onRetry;
  std::optional<std::string> retryLabel;  // ErrorDisplayWidget's default when none
};

engine::Node asyncLoadingView(const AsyncViewOptions& options);
// The error's user-facing text (formatApiError) in an ErrorDisplayWidget.
engine::Node asyncErrorView(std::exception_ptr error, const AsyncViewOptions& options);

template <typename T, typename DataView>
engine::Node asyncValueView(const platform::AsyncValue<T>& value, const AsyncViewOptions& options,
                            DataView&& data) {
  if (value.hasError()) return asyncErrorView(value.error(), options);
  if (value.hasValue()) return data(*value.value());
  return asyncLoadingView(options);
}

}  // namespace hub::widgets
