/*
 * Asks whether a saved log should become a listing, posts the draft and opens the marketplace. The
 * dialog's state checks the typed numbers and closes with a ListingDraft only when they can be
 * read; showLogToListDialog() awaits that draft, sends it and reports the result on the caller's
 * screen. Errors end in a message or a false answer, while Cancelled is passed on so that the task
 * stops with its caller.
 */
#include "features/seller_tools/presentation/widgets/log_to_list_dialog.h"

#include "core/utils/decimal_amount.h"
#include "engine/async/uncaught.h"
#include "features/marketplace/data/marketplace_service.h"
#include "platform/json/number_text.h"
#include "platform/routing/router.h"
#include "platform/state/ui/provider_scope.h"

namespace hub::seller_tools {

using namespace engine;

namespace {

// What "Create listing" closes with: the fields as typed, the numbers read.
struct ListingDraft {
  // May be empty: create() checks only the two numbers.
  std::string name;
  // None: the field was left empty.
  std::optional<double> quantity;
  std::optional<DecimalAmount> price;
};

std::string notANumber(const std::string& text) { return "Not a number: \"" + text + "\""; }

// Why a typed number cannot be sent, shown under its field.
std::optional<std::string> quantityProblem(const std::string& text) {
  // Empty is no problem, as the number is optional; it later becomes a missing value, not 0.
  if (text.empty() || platform::parseNumber(text)) return std::nullopt;
  return notANumber(text);
}
std::optional<std::string> priceProblem(const std::string& text) {
  if (text.empty() || DecimalAmount::parse(text)) return std::nullopt;
  // An amount that is too large also fails to parse, so it is told apart here before the text is
  // called no number.
  if (DecimalAmount::tooLarge(text)) return std::string(kAmountTooLargeMessage);
  return notANumber(text);
}

// Called after quantityProblem() has passed the text, so a missing result can only mean an empty
// field.
std::optional<double> typedQuantity(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return platform::parseNumber(text);
}
std::optional<DecimalAmount> typedPrice(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return DecimalAmount::parse(text);
}

class ListingDialog final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

class ListingDialogState final : public State<ListingDialog> {
  TextEditingController name_, quantity_, price_;
  // Set by create() and shown under the fields; editing a field clears its own message and leaves
  // the other.
  std::optional<std::string> quantityError_, priceError_;

  // Closes with the draft, unless a typed number cannot be read: then each
  // such field says so and nothing is sent.
  void create(BuildContext& context) {
    // Both fields are checked before either can stop the close, so two mistakes show together.
    // With quantity "2.5" and price "abc", only the price gets a message and the dialog stays
    // open.
    setState([this] {
      quantityError_ = quantityProblem(quantity_.text());
      priceError_ = priceProblem(price_.text());
    });
    if (quantityError_ || priceError_) return;
    // The popped type must match the one showDialog is called with below. "Skip" pops without a
    // value, which arrives there as an empty draft.
    Navigator::of(context).pop(ListingDraft{name_.text(), typedQuantity(quantity_.text()), typedPrice(price_.text())});
  }

 public:
  Node build(BuildContext& context) override {
    return Dialog(
        {.title = Text("List on marketplace?"),
         .content = Column(
             {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
             {TextField({.controller = &name_, .label = "Listing name"}),
              TextField({.controller = &quantity_,
                         .label = "Quantity",
                         .errorText = quantityError_,
                         .keyboard = KeyboardType::Decimal,
                         .onChanged = [this](const std::string&) { setState([this] { quantityError_.reset(); }); }}),
              TextField({.controller = &price_,
                         .label = "Price per unit (MWK)",
                         .errorText = priceError_,
                         .keyboard = KeyboardType::Decimal,
                         .onChanged = [this](const std::string&) { setState([this] { priceError_.reset(); }); }})}),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Skip"}),
                     FilledButton({.onPressed = [this, &context] { create(context); }, .label = "Create listing"})}});
  }
};

std::unique_ptr<StateBase> ListingDialog::createState() const { return std::make_unique<ListingDialogState>(); }

}  // namespace

Task<bool> showLogToListDialog(StateBase& caller, std::int64_t logId, std::function<void()> leaveCaller) {
  try {
    auto service = platform::ProviderScope::containerOf(caller.context()).read(marketplace::marketplaceServiceProvider);
    auto asking = showDialog<ListingDraft>(caller.context(), [](BuildContext&) { return make<ListingDialog>(); });
    auto draft = co_await asking;
    // Skipped: nothing is posted and the caller stays where it is.
    if (!draft) co_return false;
    const marketplace::LogListingDraft body{
        .logId = logId, .name = draft->name, .quantity = draft->quantity, .pricePerUnit = draft->price};
    // The posting has its own try so that its error text can be shown; the outer catch swallows
    // errors silently.
    std::optional<std::string> failure;
    std::string name;
    try {
      auto posting = service->createDraftFromLog(body);
      name = co_await posting;
    } catch (const Cancelled&) {
      // Must come before the catch-all, which would otherwise turn a cancellation into an error
      // message on the caller's screen.
      throw;
    } catch (...) {
      failure = describeException(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(caller.context(), {.text = *failure});
      co_return false;
    }
    showFloatingMessage(caller.context(), {.text = "Listing submitted: " + name});
    // Fetched before leaveCaller(), because the caller's context may no longer be usable once its
    // screen has closed.
    auto& router = platform::Router::of(caller.context());
    if (leaveCaller) leaveCaller();
    // Detached, so the true answer does not wait for the marketplace page to be left again.
    detach(router.pushAny("/marketplace"));
    co_return true;
  } catch (const Cancelled&) {
    throw;
  } catch (...) {
    // The caller waits for the dialog and goes on whatever happened in it.
  }
  // Reached only after the catch-all above, so an unexpected error looks like a skip to the
  // caller.
  co_return false;
}

}  // namespace hub::seller_tools
