#pragma once
// The branding page's preview: the back end's rendering of the branding typed
// last. Each show() asks again (one request per keystroke of the tagline);
// only the newest request's answer is kept and it alone ends the reload, the
// provider dropping every superseded one. A failed preview is silent: the
// last one stays. None until a preview has been rendered.

#include <optional>
#include <string>

#include "platform/state/future_provider.h"

namespace hub::invoicing {

struct BrandingPreviewQuery {
  std::string templateId;
  std::string primaryColor;
  std::string secondaryColor;
  std::optional<std::string> footerTagline;
};

class BrandingPreviewNotifier : public platform::AsyncNotifier<std::optional<std::string>> {
 public:
  engine::Task<std::optional<std::string>> build() override;
  // Renders `query`, keeping the last preview (as reloading) until it is in.
  void show(BrandingPreviewQuery query);

 private:
  std::optional<BrandingPreviewQuery> query_;
};

inline const auto brandingPreviewProvider = platform::AsyncNotifierProvider<BrandingPreviewNotifier>::autoDispose(
    [] { return std::make_unique<BrandingPreviewNotifier>(); }, "brandingPreviewProvider");

}  // namespace hub::invoicing
