/*
 * Shows the form for one product's auto-confirm rule, loads it from the rules service and writes
 * it back. initState() starts load(), which fills the switch and the two text fields and marks the
 * form loaded; build() then hands over to form(). The button runs save(), which checks both
 * minimums, stores the rule and asks the service to apply auto-confirm at once. The switch value
 * and the text controllers are the shared working copy: load() overwrites them, the user edits
 * them, and save() reads them.
 */
#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "features/seller_tools/data/sell_assist.h"
#include "features/seller_tools/data/sell_assist_rules_service.h"
#include "features/seller_tools/presentation/pages/sell_assist_page.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::seller_tools {
namespace {

using namespace engine;

class SellAssistRulesTabState final : public platform::ConsumerState<SellAssistRulesTab> {
  // The rule as loaded; nothing can be saved before a load has succeeded, so
  // a failed load never overwrites the stored rule with an empty form.
  platform::AsyncValue<bool> loaded_ = platform::AsyncValue<bool>::loading();
  // Working copy of the switch. Flipping it changes this field alone; the service hears of it when
  // save() runs.
  bool enabled_ = false;
  TextEditingController minTotal_, minPrice_;
  std::optional<std::string> minTotalError_, minPriceError_;

  void initState() override { detach(load()); }

  // Also serves as the Retry handler, so it first puts the loading state back in place of an
  // earlier error. The fields and the loaded mark change in one setState, so the form is not
  // marked loaded before it holds the rule's values.
  Task<void> load() {
    setState([this] { loaded_ = platform::AsyncValue<bool>::loading(); });
    try {
      auto service = ref().read(sellAssistRulesServiceProvider);
      auto loading = service->getRule(widget().productId);
      auto rule = co_await loading;
      const auto form = SellAssistRuleForm::fromJson(rule);
      setState([&] {
        enabled_ = form.enabled;
        minTotal_.setText(form.minTotal);
        minPrice_.setText(form.minPrice);
        loaded_ = platform::AsyncValue<bool>::data(true);
      });
    } catch (const Cancelled&) {
      // Cancellation is passed on rather than stored as an error, so a cancelled load makes no
      // further state change.
      throw;
    } catch (...) {
      auto error = std::current_exception();
      setState([&] { loaded_ = platform::AsyncValue<bool>::error(error); });
    }
  }

  Task<void> save() {
    // The form is copied before the first await, so typing during the save does not change what is
    // sent.
    SellAssistRuleForm form{.enabled = enabled_, .minTotal = minTotal_.text(), .minPrice = minPrice_.text()};
    // Both minimums are checked on each save, so two bad fields show their errors together, and a
    // field that is now valid loses its old error because the result is assigned either way.
    setState([&] {
      minTotalError_ = SellAssistRuleForm::minimumError(form.minTotal);
      minPriceError_ = SellAssistRuleForm::minimumError(form.minPrice);
    });
    if (!form.valid()) co_return;
    std::string message;
    try {
      auto service = ref().read(sellAssistRulesServiceProvider);
      auto saving = service->saveRule(widget().productId, form.toJson());
      co_await saving;
      // Applying comes after the awaited save, so it starts once the service has reported the rule
      // stored. If saveRule throws, this step is skipped and the message carries the error
      // instead.
      auto applying = service->applyAutoConfirm();
      auto applied = co_await applying;
      message = rulesSavedMessage(applied);
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      message = formatApiError(std::current_exception());
    }
    showFloatingMessage(context(), {.text = message});
  }

  Node form(BuildContext& context) {
    const auto& t = theme::themeOf(context);
    TextStyle muted = t.textTheme.bodySmall;
    muted.color = t.colorScheme.onSurfaceVariant;
    // Builds the onChanged handler of a text field. The error is taken by reference to a member of
    // this state, which is still there when the user types; a field without an error triggers no
    // setState here.
    const auto clearing = [this](std::optional<std::string>& error) {
      return [this, &error](const std::string&) {
        if (error) setState([&] { error.reset(); });
      };
    };
    return ScrollView(
        {.padding = EdgeInsets::all(16)},
        Column(
            {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
            {make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
                 .title = "Order rules",
                 .child =
                     Text("When enabled, pending orders that meet your minimums are auto-confirmed on a schedule."),
                 .icon = "rule"}),
             make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
                 .child = Row({Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min},
                                               {Text("Rules enabled"),
                                                Text("Apply thresholds to new pending orders", {.style = muted})})),
                               Switch({.value = enabled_,
                                       .onChanged = [this](bool on) { setState([&] { enabled_ = on; }); },
                                       .semantics = {.label = "Rules enabled"}})}),
                 .padding = EdgeInsets::symmetric(16, 12)}),
             TextField({.controller = &minTotal_,
                        .label = "Min order total to auto-accept (MWK)",
                        .helper = "Leave empty to skip total check",
                        .errorText = minTotalError_,
                        .keyboard = KeyboardType::Decimal,
                        .onChanged = clearing(minTotalError_)}),
             TextField({.controller = &minPrice_,
                        .label = "Min price per unit (MWK)",
                        .helper = "Reject or hold orders below this unit price",
                        .errorText = minPriceError_,
                        .keyboard = KeyboardType::Decimal,
                        .onChanged = clearing(minPriceError_)}),
             FilledButton({.action = [this] { return save(); }, .label = "Save rules & apply now", .icon = "save"})}));
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    return widgets::asyncValueView(
        loaded_, {.loadingMessage = "Loading rules…", .onRetry = [this] { detach(load()); }, .retryLabel = "Retry"},
        [&](bool) { return form(context); });
  }
};

}  // namespace

std::unique_ptr<StateBase> SellAssistRulesTab::createState() const {
  return std::make_unique<SellAssistRulesTabState>();
}

}  // namespace hub::seller_tools
