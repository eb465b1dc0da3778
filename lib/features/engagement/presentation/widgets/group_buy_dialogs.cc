/*
 * Two form dialogs that follow one path: the button's task reads the text controllers, checks the
 * values, awaits the action given by the page and then either shows the failure text or pops with
 * true. The typed text lives in the state's controllers and the messages in optional error
 * strings, so a rebuild redraws both without losing input. The actions report an expected failure
 * as a returned text, not as an exception, and nothing here catches one. Cancel pops without a
 * value, which the page receives as an empty optional.
 */
#include "features/engagement/presentation/widgets/group_buy_dialogs.h"

#include "core/utils/text.h"
#include "features/engagement/data/typed_quantity.h"
#include "platform/json/number_text.h"

namespace hub::engagement {
namespace {

using namespace engine;

constexpr const char* kRequired = "Required";
constexpr const char* kProductNumber = "Enter the product's number";

Node cancelButton(BuildContext& context) {
  return TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"});
}

// Carries the action from the page to the state, which reaches it through widget(); everything
// that changes while the dialog is open lives in the state.
class JoinGroupBuyDialog final : public StatefulComponent {
 public:
  explicit JoinGroupBuyDialog(JoinGroupBuyAction join) : join(std::move(join)) {}
  JoinGroupBuyAction join;
  std::unique_ptr<StateBase> createState() const override;
};

class JoinGroupBuyDialogState final : public State<JoinGroupBuyDialog> {
  // Returned as a task to the button's action, so the button can tell how long the request runs.
  Task<void> submit() {
    const auto quantity = positiveQuantity(quantity_.text());
    // Runs for a good value too, because that is what clears the message left by an earlier
    // refused try.
    setState([&] { error_ = quantity ? std::nullopt : std::optional<std::string>(kQuantityAboveZero); });
    if (!quantity) co_return;
    auto joining = widget().join(*quantity);
    const auto failure = co_await joining;
    // A text here means failure, so the test reads the opposite way to a success flag. Returning
    // without a pop keeps the dialog open for another try.
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    Navigator::of(context()).pop(true);
  }

  Node build(BuildContext& context) override {
    return Dialog(
        {.title = Text("Join group buy"),
         .content = TextField({.controller = &quantity_,
                               .label = "Quantity to add",
                               .errorText = error_,
                               .keyboard = KeyboardType::Decimal}),
         .actions = {cancelButton(context), FilledButton({.action = [this] { return submit(); }, .label = "Join"})}});
  }

  // Starts at "1", so pressing Join straight away asks for a quantity of 1.
  TextEditingController quantity_{"1"};
  std::optional<std::string> error_;
};

std::unique_ptr<StateBase> JoinGroupBuyDialog::createState() const {
  return std::make_unique<JoinGroupBuyDialogState>();
}

class CreateGroupBuyDialog final : public StatefulComponent {
 public:
  explicit CreateGroupBuyDialog(CreateGroupBuyAction create) : create(std::move(create)) {}
  CreateGroupBuyAction create;
  std::unique_ptr<StateBase> createState() const override;
};

// Same flow as the join dialog, but the checks are gathered in checked(), which fills the error
// strings as well as the draft.
class CreateGroupBuyDialogState final : public State<CreateGroupBuyDialog> {
  // Each field says what is wrong with it; nothing goes until all are right.
  std::optional<GroupBuyDraft> checked() {
    GroupBuyDraft draft{.title = trim(title_.text()), .unit = trim(unit_.text())};
    const std::string product = trim(product_.text());
    titleError_ = draft.title.empty() ? std::optional<std::string>(kRequired) : std::nullopt;
    // Cleared first because a blank product is allowed: it leaves productId empty and must not
    // keep an old message. Only text that is there but does not parse is refused.
    productError_.reset();
    if (!product.empty()) {
      draft.productId = platform::parseInteger(product);
      if (!draft.productId) productError_ = kProductNumber;
    }
    const auto target = positiveQuantity(target_.text());
    targetError_ = target ? std::nullopt : std::optional<std::string>(kQuantityAboveZero);
    // Tested after all three checks, so one press marks every wrong field together. With an empty
    // title and a target of 0, both messages appear.
    if (titleError_ || productError_ || targetError_) return std::nullopt;
    draft.targetQuantity = *target;
    return draft;
  }

  Task<void> submit() {
    std::optional<GroupBuyDraft> draft;
    // The check runs inside setState because it writes the error strings that build() reads.
    setState([&] { draft = checked(); });
    if (!draft) co_return;
    // The draft is moved out and not needed again: a retry builds a fresh one from the
    // controllers.
    auto creating = widget().create(std::move(*draft));
    const auto failure = co_await creating;
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    Navigator::of(context()).pop(true);
  }

  // Each error string is handed to its field here, and an empty one shows no message. The unit has
  // none, since checked() only trims it and accepts it blank.
  Node build(BuildContext& context) override {
    Node target = TextField({.controller = &target_,
                             .label = "Target quantity",
                             .errorText = targetError_,
                             .keyboard = KeyboardType::Decimal});
    return Dialog(
        {.title = Text("Create group buy"),
         .content =
             Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                    {TextField({.controller = &title_, .label = "Title", .errorText = titleError_}),
                     TextField({.controller = &product_,
                                .label = "Product ID",
                                .errorText = productError_,
                                .keyboard = KeyboardType::Number}),
                     Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 12},
                         {Expanded(std::move(target)), Expanded(TextField({.controller = &unit_, .label = "Unit"}))})}),
         .actions = {cancelButton(context), FilledButton({.action = [this] { return submit(); }, .label = "Create"})},
         .maxWidth = 480});
  }

  // Only the unit starts filled in; the brace applies to the last name in the list, so the other
  // three start empty.
  TextEditingController title_, product_, target_, unit_{"kg"};
  std::optional<std::string> titleError_, productError_, targetError_;
};

std::unique_ptr<StateBase> CreateGroupBuyDialog::createState() const {
  return std::make_unique<CreateGroupBuyDialogState>();
}

}  // namespace

Task<std::optional<bool>> showJoinGroupBuyDialog(BuildContext& context, JoinGroupBuyAction join) {
  // The builder keeps its own action and copies it into each dialog it makes, so it still works if
  // it is called more than once.
  return showDialog<bool>(context, [join = std::move(join)](BuildContext&) { return make<JoinGroupBuyDialog>(join); });
}

Task<std::optional<bool>> showCreateGroupBuyDialog(BuildContext& context, CreateGroupBuyAction create) {
  return showDialog<bool>(context,
                          [create = std::move(create)](BuildContext&) { return make<CreateGroupBuyDialog>(create); });
}

}  // namespace hub::engagement
