/*
 * Shows a short form for something a buyer wants and posts it to the demand board. The text
 * controllers and the quantity's error live in the state object, so they outlast rebuilds.
 * Pressing Post checks the quantity, builds the body and waits for the service, then either
 * reports the failure or leaves the page. After a failure the typed text is still there and can be
 * sent again.
 */
#include "features/marketplace/presentation/pages/buyer_demand_post_page.h"

#include "core/network/format_api_error.h"
#include "features/market_intelligence/data/market_intelligence_service.h"
#include "platform/intl/date_time.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::marketplace {
namespace {

using namespace engine;
namespace mi = market_intelligence;

class BuyerDemandPostPageState final : public platform::ConsumerState<BuyerDemandPostPage> {
  // Quantity and unit start filled in, so a buyer who wants 1 kg has just the description to type.
  TextEditingController description_, quantity_{"1"}, unit_{"kg"};
  std::optional<std::string> quantityError_;

  // A quantity that is no number above 0 is refused under its field rather
  // than posted as some other amount.
  Task<void> submit() {
    // Entering 0 gives no value here, so the error is shown and no request is made.
    const auto quantity = mi::positiveNumber(quantity_.text());
    if (!quantity) {
      setState([this] { quantityError_ = "Enter a quantity above 0"; });
      co_return;
    }
    // An error left from an earlier press goes away before the request starts; without one, no
    // rebuild is asked for.
    if (quantityError_) setState([this] { quantityError_.reset(); });
    auto body = mi::demandPostBody(description_.text(), *quantity, unit_.text(), platform::DateTime::now());
    std::optional<std::string> failure;
    try {
      auto service = ref().read(mi::marketIntelligenceServiceProvider);
      auto posting = service->postDemand(std::move(body));
      co_await posting;
    } catch (...) {
      // The handler names no exception, so the current one is fetched and turned into text. The
      // code below then has a single value to test for success.
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      // Returning here keeps the page open with its fields as typed.
      co_return;
    }
    // Shown before leaving, while `context` still belongs to an open page.
    showFloatingMessage(context(), {.text = "Posted to demand board"});
    // The fallback address is the same as the back button's, so both ways out agree.
    widgets::popOrGo(context(), "/marketplace/seller");
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    // The fields get pointers to the state's controllers, which therefore have to live as long as
    // the page. `form` is moved into the card below and must not be used after that.
    Node form = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                       {TextField({.controller = &description_,
                                   .label = "What do you need?",
                                   .multiline = true,
                                   .minLines = 1,
                                   .maxLines = 3}),
                        Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 12},
                            {Expanded(TextField({.controller = &quantity_,
                                                 .label = "Quantity",
                                                 .errorText = quantityError_,
                                                 .keyboard = KeyboardType::Decimal,
                                                 .onChanged =
                                                     [this](const std::string&) {
                                                       // The first edit after a refusal clears the message;
                                                       // the test spares later keystrokes a rebuild.
                                                       if (quantityError_) setState([this] { quantityError_.reset(); });
                                                     }})),
                             Expanded(TextField({.controller = &unit_, .label = "Unit"}))}),
                        FilledButton({.action = [this] { return submit(); }, .label = "Post"})});
    return Scaffold(
        {.appBar =
             AppBar({.titleText = "Post wanted", .leading = widgets::appBarBackButton(context, "/marketplace/seller")}),
         .body =
             ListView({make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
                           .title = "Demand board",
                           .child = Text("Tell farmers what you are looking to buy. Matching sellers may be notified."),
                           .icon = "search",
                           .accentColor = 0xFF2E7D32}),
                       SizedBox(std::nullopt, 16),
                       make<widgets::QuorvelCard>(
                           widgets::QuorvelCardProps{.child = std::move(form), .padding = EdgeInsets::all(16)})},
                      EdgeInsets::all(16))});
  }
};

}  // namespace

std::unique_ptr<StateBase> BuyerDemandPostPage::createState() const {
  return std::make_unique<BuyerDemandPostPageState>();
}

}  // namespace hub::marketplace
