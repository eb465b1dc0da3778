/*
 * Lets a seller record a payment received outside the app, in full or in part, with a method,
 * reference, notes and proof link. The sheet starts from the figures its caller passes and keeps
 * its own copy, which build() draws from. save() checks the input, reads the order again and posts
 * only if the balance is still the one shown. The sheet closes with true after a successful record
 * and with false on Cancel; a failure shows a message and leaves it open.
 */
#include "features/marketplace_orders/presentation/widgets/settlement_record_sheet.h"

#include <algorithm>

#include "core/config/app_config.h"
#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/image_picker_util.h"
#include "core/utils/text.h"
#include "engine/ui/ui.h"
#include "features/accounting/data/accounting_service.h"
#include "features/marketplace_orders/data/marketplace_orders_service.h"
#include "features/marketplace_orders/data/order_record.h"
#include "platform/state/ui/provider_scope.h"
#include "shared/widgets/commerce_highlight_card.h"

namespace hub::marketplace_orders {

using namespace engine;

namespace {

constexpr Color kSettledGreen = 0xFF2E7D32;
constexpr const char* kPaymentsNotProcessed = " · Quorvel does not process buyer payments";

// The caller's figures at opening time. They are only the starting point: after a new read the
// state's total_ and alreadyPaid_ count, not these.
struct SheetValues {
  std::int64_t orderId = 0;
  std::optional<std::string> orderNumber;
  std::optional<DecimalAmount> total;
  DecimalAmount alreadyPaid;
};

class SettlementSheetBody final : public StatefulComponent {
 public:
  explicit SettlementSheetBody(SheetValues values) : values(std::move(values)) {}
  SheetValues values;
  std::unique_ptr<StateBase> createState() const override;
};

class SettlementSheetState final : public State<SettlementSheetBody> {
  // Decides where the amount comes from: the typed field when true, remaining() when false.
  bool partial_ = false;
  std::string method_{payment_method::cash};
  TextEditingController amount_, reference_, notes_, proofUrl_;
  // The order's figures: as the caller had them, then as the server has
  // them now (read again before each record).
  std::optional<DecimalAmount> total_;
  DecimalAmount alreadyPaid_;

  // A missing total counts as zero, so nothing remains to be recorded.
  DecimalAmount total() const { return total_.value_or(DecimalAmount()); }
  const DecimalAmount& alreadyPaid() const { return alreadyPaid_; }
  // Never negative: a total of 1000 with 200 paid leaves 800, and with 1200 paid leaves 0.
  DecimalAmount remaining() const {
    const DecimalAmount left = total() - alreadyPaid();
    return left.sign() > 0 ? left : DecimalAmount();
  }
  std::string remainingText() const { return settlementAmountText(remaining()); }

  void initState() override {
    total_ = widget().values.total;
    alreadyPaid_ = widget().values.alreadyPaid;
    // Filled even though the field is hidden in full mode, so switching to Partial starts from the
    // whole remainder.
    if (remaining().sign() > 0) amount_.setText(remainingText());
  }

  // Reads the order again: a payment recorded elsewhere since the sheet
  // opened (the order page, another device) changes the balance. True when
  // the balance is as shown; else the sheet shows the new one and says so.
  Task<bool> balanceStillAsShown() {
    auto orders = platform::ProviderScope::containerOf(context()).read(marketplaceOrdersServiceProvider);
    auto asking = orders->getOrder(widget().values.orderId);
    const Order order = Order::fromJson(co_await asking);
    // Taken before setState replaces the figures, since remaining() is computed from them.
    const DecimalAmount before = remaining();
    setState([&] {
      total_ = order.totalAmountText.empty() ? std::nullopt : std::optional(order.totalAmount);
      alreadyPaid_ = order.amountPaid;
    });
    // Compares the balance alone. A change from total 1000 and 200 paid to 1100 and 300 paid still
    // leaves 800, so recording goes on with the new figures.
    if (remaining() == before) co_return true;
    // A partial amount stays as typed for the seller to judge against the new balance; in full
    // mode the hidden text follows it.
    if (!partial_) amount_.setText(remaining().sign() > 0 ? remainingText() : "");
    message(remaining().sign() > 0 ? "The balance is now " + remainingText() + " MWK: check the amount and record again"
                                   : std::string("This order is already paid in full"));
    co_return false;
  }

  void message(std::string text) { showFloatingMessage(context(), {.text = std::move(text)}); }

  accounting::AccountingService& accounts() {
    return *platform::ProviderScope::containerOf(context()).read(accounting::accountingServiceProvider);
  }

  // Works in a fixed order: local checks first, then the new read of the balance, then the record.
  // Each step that fails shows its message and returns, so nothing is posted after it and the
  // entered values stay.
  Task<void> save() {
    const std::string typed = trim(amount_.text());
    // Must come before the parse below, which dereferences its result and so relies on unreadable
    // text having been refused here. Full mode skips the check because it does not use the typed
    // text.
    if (auto refusal = partial_ ? settlementAmountRefusal(typed, remaining()) : std::nullopt) {
      message(*refusal);
      co_return;
    }
    // The full balance is the remainder itself, not the rounded text.
    const DecimalAmount amount = partial_ ? *DecimalAmount::parse(typed) : remaining();
    const std::string proof = trim(proofUrl_.text());
    // The proof is optional, so only a non-empty link is checked.
    if (!proof.empty() && !isProofUrl(proof)) {
      message(kProofUrlRefusal);
      co_return;
    }
    std::optional<std::string> failure;
    try {
      auto checking = balanceStillAsShown();
      // The amount was worked out before this read. When the balance has changed it may no longer
      // fit, so the sheet stops and the seller has to press Record again.
      if (!co_await checking) co_return;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // A balance that could not be read again also stops the record, since the amount would rest on
    // old figures.
    if (failure) {
      message(*failure);
      co_return;
    }
    // For a part payment of 300 on a balance of 800, amount is 300 and balanceDue 800: the balance
    // before this payment, not after it.
    Settlement settlement{.amount = amount,
                          .balanceDue = remaining(),
                          .paymentMethod = method_,
                          .paymentReference = trim(reference_.text()),
                          .paymentNotes = trim(notes_.text()),
                          .settlementProofUrl = proof};
    try {
      auto recording = accounts().recordOrderSettlement(widget().values.orderId, settlement.toJson());
      co_await recording;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (!failure) {
      // Reached only when the record went through, so true tells the caller that the order's
      // payment has changed.
      Navigator::of(context()).pop(true);
      co_return;
    }
    message(*failure);
  }

  // Fills the proof field and records nothing itself; the link is sent when save() runs. Closing
  // the picker without an image leaves the field as it was.
  Task<void> uploadReceipt() {
    std::optional<std::string> failure;
    try {
      auto picking = ImagePickerUtil::pickAndCropImage(ImageSourceKind::gallery);
      auto picked = co_await picking;
      if (picked) {
        auto uploading = accounts().uploadReceipt(picked->path);
        const std::string url = co_await uploading;
        // The server may answer a path of its own ("/media/r.png"): the
        // proof is the full link, as every shown image is.
        proofUrl_.setText(AppConfig::resolveImageUrl(url).value_or(url));
      }
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) message(*failure);
  }

  // Going back to the full balance discards a typed part: 300 typed against 800 becomes 800 again.
  // Going to Partial keeps the text, which is then the remainder.
  void chooseMode(bool partial) {
    setState([&] {
      partial_ = partial;
      if (!partial) amount_.setText(remainingText());
    });
  }

  Node build(BuildContext& context) override {
    const auto& t = theme::themeOf(context);
    const auto& v = widget().values;
    TextStyle title = t.textTheme.titleLarge;
    title.fontWeight = 700;
    // With a total of 1000 and 200 paid, this line sets 200 against 1000 and the balance line
    // gives 800. Without a positive total there is nothing to compare, so a general hint takes its
    // place.
    const std::string received = total().sign() > 0 ? settlementAmountText(alreadyPaid()) + " of " +
                                                          settlementAmountText(total()) + " MWK received"
                                                    : "Log how the buyer paid you outside the app.";
    const std::string balance =
        (remaining().sign() > 0 ? remainingText() + " MWK balance remaining" : std::string("Paid in full")) +
        kPaymentsNotProcessed;
    std::vector<Node> rows = {
        Text("Record payment received", {.style = title}),
        make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
            .title = v.orderNumber ? *v.orderNumber : "Order #" + std::to_string(v.orderId),
            .child = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 4},
                            {Text(received), Text(balance, {.style = t.textTheme.bodySmall})}),
            .icon = "payments",
            .accentColor = kSettledGreen}),
        Segmented({.segments = {{.label = "Full balance"}, {.label = "Partial"}},
                   .selected = {partial_ ? 1 : 0},
                   .onChanged = [this](std::vector<int> picked) {
                     // Segment 1 is Partial, matching the selected index above; an empty selection
                     // keeps the current mode.
                     if (!picked.empty()) chooseMode(picked.front() == 1);
                   }})};
    if (partial_)
      rows.push_back(TextField({.controller = &amount_,
                                .label = "Amount received (MWK)",
                                .helper = "Remaining: " + remainingText() + " MWK",
                                .keyboard = KeyboardType::Decimal}));
    rows.push_back(DropdownOf<std::string>({.items = {{std::string(payment_method::cash), "Cash"},
                                                      {std::string(payment_method::mobileMoney), "Mobile money"},
                                                      {std::string(payment_method::bankTransfer), "Bank transfer"},
                                                      {std::string(payment_method::other), "Other"}},
                                            .value = method_,
                                            .onChanged = [this](std::string m) { setState([&] { method_ = m; }); },
                                            .label = "Payment method"}));
    rows.push_back(TextField({.controller = &reference_, .label = "Reference (optional)"}));
    rows.push_back(TextField(
        {.controller = &notes_, .label = "Notes (optional)", .multiline = true, .minLines = 2, .maxLines = 2}));
    rows.push_back(TextField({.controller = &proofUrl_,
                              .label = "Proof URL (optional)",
                              .hint = "Receipt image link",
                              .keyboard = KeyboardType::Url}));
    // While the receipt uploads the sheet holds its action: Record waits
    // for the proof link.
    rows.push_back(OutlinedButton(
        {.action = [this] { return uploadReceipt(); }, .label = "Upload receipt photo", .icon = "upload"}));
    // With nothing remaining the button gets an empty action. This also applies after save() finds
    // the order paid meanwhile, because the new figures rebuild the sheet.
    rows.push_back(FilledButton({.action = remaining().sign() > 0 ? Action([this] { return save(); }) : Action(),
                                 .label = partial_ ? "Record partial payment" : "Record full payment",
                                 .icon = "check"}));
    rows.push_back(TextButton({.onPressed = [this] { Navigator::of(this->context()).pop(false); }, .label = "Cancel"}));
    return ScrollView(Padding(
        EdgeInsets::ltrb(16, 0, 16, 16),
        Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12}, std::move(rows))));
  }
};

std::unique_ptr<StateBase> SettlementSheetBody::createState() const { return std::make_unique<SettlementSheetState>(); }

}  // namespace

Task<std::optional<bool>> showSettlementRecordSheet(BuildContext& context, std::int64_t orderId,
                                                    std::optional<std::string> orderNumber,
                                                    std::optional<DecimalAmount> total, DecimalAmount alreadyPaid) {
  SheetValues values{
      .orderId = orderId, .orderNumber = std::move(orderNumber), .total = total, .alreadyPaid = alreadyPaid};
  // The builder captures the values by copy, because it can run after this function has returned
  // its task.
  return showModalBottomSheet<bool>(context, [values](BuildContext&) { return make<SettlementSheetBody>(values); },
                                    {.showDragHandle = true, .scrollControlled = true});
}

}  // namespace hub::marketplace_orders
