/*
 * A request travels through the provider itself: show() stores the query and invalidates, and the
 * build() that follows reads the query back and asks the back end.
 */
#include "features/invoicing/presentation/providers/invoice_branding_preview_provider.h"

#include "features/accounting/data/accounting_service.h"

namespace hub::invoicing {

engine::Task<std::optional<std::string>> BrandingPreviewNotifier::build() {
  // Read before the request: the state is the last preview, now reloading.
  std::optional<std::string> last = state().value().value_or(std::nullopt);
  // Before the first show() there is nothing to ask for, so no request is sent.
  if (!query_) co_return last;
  // Copied because another show() can replace query_ while this build is suspended.
  const BrandingPreviewQuery query = *query_;
  try {
    auto rendering = ref()
                         .read(accounting::accountingServiceProvider)
                         ->getInvoiceBrandingPreviewHtml(query.templateId, query.primaryColor, query.secondaryColor,
                                                         query.footerTagline);
    co_return co_await rendering;
  } catch (...) {
    co_return last;
  }
}

void BrandingPreviewNotifier::show(BrandingPreviewQuery query) {
  query_ = std::move(query);
  ref().invalidate(brandingPreviewProvider);
}

}  // namespace hub::invoicing
