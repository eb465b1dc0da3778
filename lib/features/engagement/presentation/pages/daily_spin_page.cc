/*
 * Lets the user draw the daily reward and shows what came out. A press runs spin(), which awaits
 * the service, parses the answer and stores it in result_ through setState; build() then adds the
 * reward's label and message. No provider is watched for the result, so setState is what brings it
 * to the screen.
 */
#include "features/engagement/presentation/pages/daily_spin_page.h"

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "features/engagement/data/engagement_service.h"
#include "features/engagement/data/reward_records.h"
#include "features/engagement/presentation/widgets/engagement_colors.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"

namespace hub::engagement {
namespace {

using namespace engine;

class DailySpinPageState final : public platform::ConsumerState<DailySpinPage> {
  // The button is busy until the answer: a second press spins nothing.
  Task<void> spin() {
    // Holds the error text until the try block is left; it stays empty on success, and then no
    // message is shown.
    std::optional<std::string> failure;
    try {
      auto service = ref().read(engagementServiceProvider);
      auto spinning = service->dailySpin();
      // Parsing is inside the try as well, so an answer that fromJson rejects by throwing is
      // reported like a failed call.
      SpinResult spun = SpinResult::fromJson(co_await spinning);
      // Runs after the parse has succeeded, so a failure leaves the earlier result_ in place.
      setState([&] { result_ = std::move(spun); });
    } catch (...) {
      failure = "Error: " + formatApiError(std::current_exception());
    }
    if (failure) showFloatingMessage(context(), {.text = *failure});
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    std::vector<Node> children = {Icon("casino", {.size = 96, .color = colors::orange})};
    if (result_) {
      children.push_back(Text(result_->rewardLabel, {.style = t.textTheme.headlineSmall, .align = TextAlign::Center}));
      // The reward may come without a message; then the label stands alone.
      if (auto message = result_->rewardMessage()) children.push_back(Text(*message, {.align = TextAlign::Center}));
    }
    ButtonProps button{.label = result_ ? "Come back tomorrow" : "Spin today"};
    // The action is left unset once the stored result says alreadySpun; before the first answer
    // there is no result and the button can spin.
    if (!result_ || !result_->alreadySpun) button.action = [this] { return spin(); };
    children.push_back(FilledButton(std::move(button)));
    return Scaffold(
        {.appBar = AppBar({.titleText = "Daily reward", .leading = widgets::appBarBackButton(context, "/home")}),
         .body =
             Center(Padding(EdgeInsets::all(24),
                            Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 16},
                                   std::move(children))))});
  }

  // Empty until a spin succeeds. It lives in the page state, so a newly created state starts
  // without a result.
  std::optional<SpinResult> result_;
};

}  // namespace

std::unique_ptr<StateBase> DailySpinPage::createState() const { return std::make_unique<DailySpinPageState>(); }

}  // namespace hub::engagement
