#pragma once
// The switch most pages make over an asynchronous value: the loading view
// until there is something to show, the error view with its retry action,
// else the page's own data view. A reload keeps what is on screen (the last
// data or the last error) until the new answer arrives.
//
//   return asyncValueView(ref.watch(farmsProvider),
//                         {.loadingMessage = "Loading farms…", .onRetry = [&] { ref.invalidate(farmsProvider); }},
//                         [&](const std::vector<Farm>& farms) { return farmList(farms); });
//
// A page that loads a record itself (an edit form) keeps the record in an
// AsyncValue member of its state and hands that over the same way; a page
// whose error text is its own ("Failed to load farm: …") gives `errorText`.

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
  // The error view's text for the error; its formatApiError text when none.
  std::function<std::string(std::exception_ptr)> errorText;
  std::optional<std::string> errorIcon;  // ErrorDisplayWidget's default when none
};

engine::Node asyncLoadingView(const AsyncViewOptions& options);
// The error's user-facing text (formatApiError) in an ErrorDisplayWidget.
engine::Node asyncErrorView(std::exception_ptr error, const AsyncViewOptions& options);

template <typename T, typename DataView>
engine::Node asyncValueView(const platform::AsyncValue<T>& value, const AsyncViewOptions& options, DataView&& data) {
  if (value.hasError()) return asyncErrorView(value.error(), options);
  if (value.hasValue()) return data(*value.value());
  return asyncLoadingView(options);
}

}  // namespace hub::widgets
