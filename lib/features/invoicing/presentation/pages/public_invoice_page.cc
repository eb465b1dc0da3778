/*
 * The page moves between three looks, all worked out in build() from two flags: a spinner while
 * the hand-over runs, then a success or an error message with a button to go again. The first
 * attempt starts from initState() without a tap, and the button resets the flags and joins the
 * same path at startHandOver(). What counts as opened is the launch call's result; whether the
 * browser then got the PDF is not known here.
 */
#include "features/invoicing/presentation/pages/public_invoice_page.h"

#include "core/theme/app_theme_scope.h"
#include "core/utils/url_launch_utils.h"
#include "engine/ui/ui.h"
#include "features/accounting/data/accounting_service.h"
#include "platform/routing/router.h"

namespace hub::invoicing {
namespace {

using namespace engine;

class PublicInvoicePageState final : public State<PublicInvoicePage> {
 public:
  void initState() override { startHandOver(); }

  Node build(BuildContext& context) override {
    const auto& t = theme::themeOf(context);
    std::vector<Node> column{Icon("picture_as_pdf", {.size = 72, .color = t.colorScheme.primary}),
                             SizedBox(std::nullopt, 16),
                             Text("View invoice", {.style = t.textTheme.titleLarge, .align = TextAlign::Center}),
                             SizedBox(std::nullopt, 16)};
    if (opening_) {
      column.push_back(CircularProgress());
    } else {
      TextStyle message = t.textTheme.bodyMedium;
      if (!opened_) message.color = t.colorScheme.error;
      column.push_back(Text(opened_ ? "Invoice opened in your browser." : "Could not open the invoice PDF.",
                            {.style = message, .align = TextAlign::Center}));
      column.push_back(SizedBox(std::nullopt, 16));
      column.push_back(FilledButton(
          {.onPressed = [this] { openPdf(); }, .label = opened_ ? "Open again" : "Try again", .icon = "open_in_new"}));
    }
    Node body =
        Center(Padding(EdgeInsets::all(24),
                       Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min}, std::move(column))));
    // Opened from the invoice detail there is a way back to it; opened
    // directly (a shared link) the page is all there is.
    auto& router = platform::Router::of(context);
    if (router.canPop()) {
      // The handler runs after build() has returned, so it holds a copied pointer and not a
      // reference to this local.
      platform::Router* r = &router;
      body = Stack({.fit = StackFit::Expand},
                   {std::move(body),
                    Positioned({.left = 8, .top = 8},
                               TextButton({.onPressed = [r] { r->pop(); }, .label = "Back", .icon = "arrow_back"}))});
    }
    return Scaffold({.body = std::move(body)});
  }

 private:
  // Both flags are reset first, so the spinner takes the button's place while the new attempt
  // runs.
  void openPdf() {
    setState([&] {
      opening_ = true;
      opened_ = false;
    });
    startHandOver();
  }

  // Expects opening_ to be true and opened_ false: the member initialisers see to that for the
  // first run, openPdf() for later ones. With no address only opening_ changes, which brings up
  // the error text.
  void startHandOver() {
    auto url = accounting::AccountingService::publicInvoicePdfUrl(widget().shareToken);
    if (!url) {
      // A token that would name another address is never handed over.
      setState([&] { opening_ = false; });
      return;
    }
    detach(handOver(std::move(*url)));
  }

  // Takes the address by value because the detached coroutine outlives startHandOver() and its
  // local.
  Task<void> handOver(std::string url) {
    const bool ok = co_await launchExternalUrl(std::move(url));
    setState([&] {
      opening_ = false;
      opened_ = ok;
    });
  }

  // Starts true so that the first build shows the spinner and not an error before anything was
  // tried.
  bool opening_ = true;
  bool opened_ = false;
};

}  // namespace

std::unique_ptr<StateBase> PublicInvoicePage::createState() const { return std::make_unique<PublicInvoicePageState>(); }

}  // namespace hub::invoicing
