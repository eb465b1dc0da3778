#pragma once
// The loading, error, empty and data views of a page over
// adminAnalyticsProvider: an answer without a body shows the empty state
// with "Retry", an answer that did not decode the error view.

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/ui.h"
#include "features/admin/data/analytics_model.h"
#include "platform/state/async_value.h"

namespace hub::admin {

struct AdminAnalyticsViewOptions {
  std::string loadingMessage;
  engine::Callback onRetry;
  // The error view's text; the error's formatApiError text when none.
  std::optional<std::string> errorText;
  std::string emptyIcon = "analytics";
  std::string emptyTitle = "No data available";
  std::string emptyMessage = "Platform analytics could not be loaded.";
};

engine::Node adminAnalyticsView(const platform::AsyncValue<std::optional<AnalyticsModel>>& value,
                                const AdminAnalyticsViewOptions& options,
                                const std::function<engine::Node(const AnalyticsModel&)>& data);

}  // namespace hub::admin
