/*
 * Asks one of three pricing engines about a product and shows the latest answer below the tabs.
 * manual(), semi() and automatic() gather their own input and wrap their service call in a
 * function; run() supplies the service, awaits the answer and stores it in result_ or shows the
 * failure. The fourth tab holds the rules and works on its own widget. Inputs and result live in
 * the page's state, so the tabs share one result card.
 */
#include "features/seller_tools/presentation/pages/sell_assist_page.h"

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/decimal_amount.h"
#include "engine/ui/action_key_builder.h"
#include "features/engagement/data/engagement_service.h"
#include "features/seller_tools/data/sell_assist.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/section_header.h"

namespace hub::seller_tools {
namespace {

using namespace engine;

// The three engines' buttons share one key: one request at a time.
constexpr const char* kRunKey = "sell-assist/run";

class SellAssistPageState final : public platform::ConsumerState<SellAssistPage> {
  // Four tabs, opening on the first. The number has to match both the TabView's children and the
  // TabBar's labels in build().
  TabController tabs_{4, 0};
  TextEditingController price_, quantity_{"1"}, threshold_;
  std::optional<std::string> thresholdError_;
  // Empty until the first answer arrives. A later answer replaces it whichever engine gave it.
  std::optional<SellAssistResult> result_;

  // One request of the three engines at a time; a failure keeps the last result.
  Task<void> run(std::function<Task<SellAssistResult>(engagement::EngagementService&)> request) {
    std::optional<std::string> failure;
    try {
      // The request is handed a bare reference, so the handle it came from stays in this coroutine
      // until the answer is in.
      auto service = ref().read(engagement::engagementServiceProvider);
      auto asking = request(*service);
      auto answer = co_await asking;
      setState([&] { result_ = std::move(answer); });
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) showFloatingMessage(context(), {.text = *failure});
  }

  Task<void> manual() {
    const auto id = widget().productId;
    // Checked before parsing, so that an amount that is too large ends here with a message and no
    // request is sent.
    if (DecimalAmount::tooLarge(price_.text())) {
      showFloatingMessage(context(), {.text = kAmountTooLargeMessage});
      co_return;
    }
    const auto price = DecimalAmount::parse(price_.text());
    const auto quantity = decimalField(quantity_.text());
    // The inputs are captured by value, as read at the press, so typing during the request does
    // not alter it. The task stays in a local until it has been awaited to its end.
    auto running = run([=](engagement::EngagementService& s) {
      return SellAssistResult::of(s.sellAssistManual(id, price, quantity));
    });
    co_await running;
  }

  // Auto-accept is never switched on without a threshold above 0.
  Task<void> semi() {
    const auto error = thresholdError(threshold_.text());
    // Set in both cases: a valid entry clears the message left by an earlier attempt, and an
    // invalid one shows it and stops before the request.
    setState([&] { thresholdError_ = error; });
    if (error) co_return;
    const auto id = widget().productId;
    const auto threshold = decimalField(threshold_.text());
    auto running =
        run([=](engagement::EngagementService& s) { return SellAssistResult::of(s.sellAssistSemi(id, threshold)); });
    co_await running;
  }

  // Needs no input from the seller: the settings come from autoEngineSettings(), so there is
  // nothing to check first.
  Task<void> automatic() {
    const auto id = widget().productId;
    auto running = run([=](engagement::EngagementService& s) {
      return SellAssistResult::of(s.sellAssistAuto(id, autoEngineSettings()));
    });
    co_await running;
  }

  Node padded(std::vector<Node> children) {
    return ScrollView({.padding = EdgeInsets::all(16)},
                      Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                             std::move(children)));
  }

  Node manualTab() {
    return padded(
        {make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Price check"}),
         TextField({.controller = &price_, .label = "Your price (MWK)", .keyboard = KeyboardType::Decimal}),
         TextField({.controller = &quantity_, .label = "Quantity", .keyboard = KeyboardType::Decimal}),
         FilledButton({.action = [this] { return manual(); }, .label = "Get recommendation", .actionKey = kRunKey})});
  }

  Node semiTab() {
    return padded(
        {make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
             .title = "Semi-automatic",
             .child = Text("Auto-accept offers below your threshold without manual review."),
             .icon = "tune"}),
         TextField({.controller = &threshold_,
                    .label = "Auto-accept below (MWK)",
                    .errorText = thresholdError_,
                    .keyboard = KeyboardType::Decimal,
                    .onChanged =
                        [this](const std::string&) {
                          // The message goes away at the first change to the text, and the next
                          // check waits for the button. Without a message no rebuild is asked for.
                          if (thresholdError_) setState([this] { thresholdError_.reset(); });
                        }}),
         FilledButton({.action = [this] { return semi(); }, .label = "Enable semi-automatic", .actionKey = kRunKey})});
  }

  Node autoTab() {
    return padded(
        {make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
             .title = "Market-based pricing",
             .child = Text("Rule-based auto pricing uses demand board and market averages for this product."),
             .icon = "auto_graph"}),
         FilledButton(
             {.action = [this] { return automatic(); }, .label = "Configure auto engine", .actionKey = kRunKey})});
  }

  Node resultCard(BuildContext& context) {
    if (!result_) return {};
    const auto& t = theme::themeOf(context);
    TextStyle bold = t.textTheme.bodyLarge;
    bold.fontWeight = 700;
    std::vector<Node> lines;
    if (result_->price) lines.push_back(Text(*result_->price, {.style = bold}));
    // The pointers lead to optional texts: the first dereference tests whether there is one, the
    // second reaches the string. An answer with just a price and a market text therefore gives two
    // lines, the price in bold on top.
    for (const auto* line : {&result_->message, &result_->market, &result_->threshold})
      if (*line) lines.push_back(Text(**line));
    return Padding(
        EdgeInsets::ltrb(16, 8, 16, 16),
        make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
            .title = "Recommendation",
            .child = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 6},
                            std::move(lines)),
            .icon = "lightbulb"}));
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    // Tabs need not be kept alive, because the text controllers and the threshold message belong
    // to this state and outlast a tab that is dropped.
    std::vector<Node> body{
        Expanded(TabView({.controller = &tabs_,
                          .children = {manualTab(), semiTab(), autoTab(), make<SellAssistRulesTab>(widget().productId)},
                          .keepAlive = false}))};
    // Follows the shared key, so the bar shows for a request from any of the three engines, even
    // after the seller has changed tabs.
    body.push_back(make<ActionKeyBuilder>(
        kRunKey, [](BuildContext&, bool running) { return running ? LinearProgress() : Node(); }));
    // Placed outside the TabView, so the last result stays in view on all four tabs; before the
    // first answer it is an empty node.
    body.push_back(resultCard(context));
    return Scaffold(
        {.appBar =
             AppBar({.titleText = "Sell assist · " + widget().productName,
                     .leading = widgets::appBarBackButton(context, "/marketplace/seller"),
                     .bottom = TabBar(
                         {.controller = &tabs_,
                          .tabs = {{.label = "Manual"}, {.label = "Semi-auto"}, {.label = "Auto"}, {.label = "Rules"}},
                          .scrollable = true})}),
         .body = Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(body))});
  }
};

}  // namespace

std::unique_ptr<StateBase> SellAssistPage::createState() const { return std::make_unique<SellAssistPageState>(); }

}  // namespace hub::seller_tools
