/*
 * Shows the tax codes held by taxCodesProvider and adds new ones through a dialog. Both add
 * buttons run addTaxCode(), which opens the dialog and waits for its result; only a result of true
 * invalidates the provider, so a new code reaches the list by a fresh fetch and is never inserted
 * locally. Inside the dialog, save() checks the rate, sends the code and closes the dialog once
 * the service call has succeeded.
 */
#include "features/accounting/presentation/pages/tax_codes_page.h"

#include "core/network/format_api_error.h"
#include "core/utils/text.h"
#include "engine/ui/action_key_builder.h"
#include "features/accounting/data/accounting_service.h"
#include "features/accounting/presentation/providers/books_providers.h"
#include "platform/state/ui/consumer.h"
#include "platform/state/ui/provider_scope.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/section_header.h"

namespace hub::accounting {

using namespace engine;

// Trimming comes before both checks, so a field of spaces counts as empty and " 16.5 " is parsed
// as "16.5".
std::optional<DecimalAmount> taxRateOf(const std::string& typed) {
  const std::string text = trim(typed);
  if (text.empty()) return DecimalAmount();
  return DecimalAmount::parse(text);
}

namespace {

// The Save button and the ActionKeyBuilder around the fields must share this key: it is how the
// fields learn that a save is running and lock themselves.
constexpr const char* kSaveKey = "tax-codes/save";

// The add dialog. It sends the code itself and stays open until the back end
// has it, so a refused code keeps what was typed; it closes with true.
class TaxCodeDialog final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

class TaxCodeDialogState final : public State<TaxCodeDialog> {
  // The rate starts at "0", so a dialog where it is left alone sends a zero rate. The text fields
  // hold pointers to these controllers, which live in the state so that typed text survives a
  // rebuild.
  TextEditingController code_, name_, rate_{"0"};
  // Set by the local rate check and shown at the rate field, while failure_ holds the error of a
  // refused request and is shown below all the fields.
  std::optional<std::string> rateError_;
  std::optional<std::string> failure_;

  Task<void> save() {
    auto rate = taxRateOf(rate_.text());
    // A rate such as "16,5" stops here, before anything is sent, and the dialog stays open with
    // its text.
    if (!rate) {
      setState([this] { rateError_ = kTaxRateError; });
      co_return;
    }
    // Messages of the previous attempt are cleared before the request, so they don't stand beside
    // a save that is still running.
    setState([this] {
      rateError_.reset();
      failure_.reset();
    });
    // Carries the error text out of the catch block; still empty after the try, it means the code
    // was created.
    std::optional<std::string> failure;
    try {
      auto service = platform::ProviderScope::containerOf(context()).read(accountingServiceProvider);
      auto creating = service->createTaxCode(trim(code_.text()), trim(name_.text()), *rate);
      co_await creating;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    setState([&] { failure_ = failure; });
    if (failure) {
      // The message floats as well as being shown in the dialog, where it stays until a later save
      // gets past the rate check.
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    // This true is what addTaxCode() waits for; Cancel pops without a value, so it causes no new
    // fetch.
    Navigator::of(context()).pop(true);
  }

  // Read-only while the Save runs.
  Node fields(bool saving) {
    std::vector<Node> fields = {
        TextField({.controller = &code_, .label = "Code (e.g. VAT)", .enabled = !saving}),
        TextField({.controller = &name_, .label = "Name", .enabled = !saving}),
        TextField({.controller = &rate_,
                   .label = "Rate %",
                   .errorText = rateError_,
                   .keyboard = KeyboardType::Decimal,
                   .enabled = !saving}),
    };
    if (failure_) fields.push_back(Text(*failure_, {.style = {.color = Color(0xFFC62828)}}));
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                  std::move(fields));
  }

 public:
  Node build(BuildContext& context) override {
    return Dialog(
        {.title = Text("New tax code"),
         .content = make<ActionKeyBuilder>(kSaveKey, [this](BuildContext&, bool saving) { return fields(saving); }),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
                     FilledButton({.action = [this] { return save(); }, .label = "Save", .actionKey = kSaveKey})}});
  }
};

std::unique_ptr<StateBase> TaxCodeDialog::createState() const { return std::make_unique<TaxCodeDialogState>(); }

class TaxCodesPageState final : public platform::ConsumerState<TaxCodesPage> {
  Task<void> addTaxCode() {
    auto asking = showDialog<bool>(context(), [](BuildContext&) { return make<TaxCodeDialog>(); });
    auto added = co_await asking;
    // The result can be absent as well as false, so both are tested before the list is fetched
    // again.
    if (added && *added) ref().invalidate(taxCodesProvider);
  }

  Node list(const std::vector<TaxCode>& codes) {
    if (codes.empty())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "percent",
          .title = "No tax codes",
          .message = "Add VAT or other rates used on invoices",
          .action = FilledButton({.action = [this] { return addTaxCode(); }, .label = "Add tax code", .icon = "add"})});
    std::vector<Node> children = {
        make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
            .title = "Invoice tax rates",
            .child = Text("Tax codes apply to invoice line items. Malawi VAT is commonly 16.5%.",
                          {.style = {.fontSize = 13}}),
            .icon = "percent"}),
        SizedBox(std::nullopt, 12),
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Active codes"}),
    };
    // The sign is added here, so a rateText of "16.5" is shown as "16.5%".
    for (const auto& code : codes)
      children.push_back(make<widgets::CommerceRecordCard>(
          widgets::CommerceRecordCardProps{.title = code.title(),
                                           .icon = "percent",
                                           .color = 0xFFFF7A00,
                                           .subtitle = "Applied on invoice lines",
                                           .trailing = Text(code.rateText + "%", {.style = {.fontWeight = 700}})}));
    // The bottom inset of 88, against 16 on the other sides, lets the last card scroll clear of
    // the floating button.
    return ListView(std::move(children), EdgeInsets::ltrb(16, 16, 16, 88));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // The retry runs after build() has returned, so it goes through this->ref() and not the ref
    // parameter, which hides the member of the same name.
    Node body = widgets::asyncValueView(
        ref.watch(taxCodesProvider),
        {.loadingMessage = "Loading tax codes…", .onRetry = [this] { this->ref().invalidate(taxCodesProvider); }},
        [&](const std::vector<TaxCode>& codes) { return list(codes); });
    return Scaffold(
        {.appBar = AppBar({.titleText = "Tax codes", .leading = widgets::appBarBackButton(context, "/accounting")}),
         .body = std::move(body),
         .floatingButton =
             FloatingButton({.action = [this] { return addTaxCode(); }, .icon = "add", .tooltip = "Add tax code"})});
  }
};

}  // namespace

std::unique_ptr<StateBase> TaxCodesPage::createState() const { return std::make_unique<TaxCodesPageState>(); }

}  // namespace hub::accounting
