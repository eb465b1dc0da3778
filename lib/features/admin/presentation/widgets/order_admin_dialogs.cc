/*
 * Shows two modal forms, one that picks an order status and one that picks a payment status with a
 * method and a reference. The show functions move their props into a dialog builder, and each
 * dialog's state keeps the choice as an index into a fixed status list. The confirm button takes
 * one of two paths: with `send` it awaits the request and closes only on success, without it the
 * dialog closes at once with the choice. The two functions at the end fill in the props for an
 * order and always pass their `send` on.
 */
#include "features/admin/presentation/widgets/order_admin_dialogs.h"

#include <algorithm>

#include "engine/ui/ui.h"
#include "features/admin/presentation/widgets/console_send.h"
#include "features/admin/presentation/widgets/console_status_controls.h"

namespace hub::admin {

using namespace engine;

namespace {

// Compares the whole string, case included, and takes the first match. With the list {a, b, c},
// "b" gives 1, while "B", "x" or no value give -1, which the dialogs treat as nothing selected.
int presetIndex(const std::vector<std::string>& values, const std::optional<std::string>& value) {
  if (!value) return -1;
  const auto it = std::find(values.begin(), values.end(), *value);
  return it == values.end() ? -1 : int(it - values.begin());
}

// Keeps the order and length of `values`, because the drop-down reports only an index and
// `chosen()` uses that index on the same list. Sorting or filtering here would make a label stand
// for another status.
std::vector<DropdownItem> statusItems(const std::vector<std::string>& values) {
  std::vector<DropdownItem> items;
  for (const auto& v : values) items.push_back({.label = capitalizedStatus(v)});
  return items;
}

class OrderStatusDialog final : public StatefulComponent {
 public:
  explicit OrderStatusDialog(OrderStatusDialogProps props) : props(std::move(props)) {}
  OrderStatusDialogProps props;
  std::unique_ptr<StateBase> createState() const override;
};

class OrderStatusDialogState final : public State<OrderStatusDialog> {
 public:
  // The preset is read once, when the state starts; after that the user's choice is kept across
  // rebuilds.
  void initState() override { selected_ = presetIndex(adminOrderStatuses(), widget().props.preset); }

  Node build(BuildContext& context) override {
    const auto& p = widget().props;
    std::vector<Node> content;
    if (p.currentLine) content.push_back(Text(*p.currentLine));
    content.push_back(Dropdown({.items = statusItems(adminOrderStatuses()),
                                .selected = selected_,
                                .onChanged = [this](int i) { setState([&] { selected_ = i; }); },
                                .label = p.fieldLabel}));
    ButtonProps confirm{.label = p.confirmLabel};
    // While a choice is still needed, neither handler is set, so the button has nothing to run.
    // Choosing an entry calls setState, and the rebuild then attaches one.
    if (selected_ >= 0 || !p.needsChoice) {
      // `action` returns a task the button can follow until the request ends; `onPressed` is
      // enough for the path that closes at once.
      if (p.send)
        confirm.action = [this] { return sendChoice(); };
      else
        confirm.onPressed = [this] { answer(); };
    }
    return Dialog(
        {.title = Text(p.title),
         .content = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                           std::move(content)),
         .actions = {TextButton({.onPressed = [this] { Navigator::of(this->context()).pop(); }, .label = "Cancel"}),
                     FilledButton(std::move(confirm))},
         .maxWidth = 420});
  }

 private:
  // Turns the index back into the status it stands for. The negative check has to come first,
  // since -1 cast to size_t would be a huge index.
  std::optional<std::string> chosen() const {
    if (selected_ < 0) return std::nullopt;
    return adminOrderStatuses()[std::size_t(selected_)];
  }
  // Popping without a value makes the caller's result none, the same as a cancel. That branch is
  // reached only when `needsChoice` is false and nothing was selected.
  void answer() {
    if (const auto status = chosen())
      Navigator::of(context()).pop(*status);
    else
      Navigator::of(context()).pop();
  }

  Task<void> sendChoice() {
    // Taken once before the request, so the value popped at the end is the one that was sent, even
    // if the drop-down changes meanwhile.
    const auto status = chosen();
    if (!status) co_return;
    auto sending = sendReported(*this, widget().props.send(*status), widget().props.failurePrefix);
    // False means the request did not succeed: returning here skips the pop and keeps the dialog
    // open with its selection for another try.
    if (!co_await sending) co_return;
    Navigator::of(context()).pop(*status);
  }

  // Either -1 or a valid index into `adminOrderStatuses()`.
  int selected_ = -1;
};

std::unique_ptr<StateBase> OrderStatusDialog::createState() const { return std::make_unique<OrderStatusDialogState>(); }

class SettlementDialog final : public StatefulComponent {
 public:
  explicit SettlementDialog(SettlementDialogProps props) : props(std::move(props)) {}
  SettlementDialogProps props;
  std::unique_ptr<StateBase> createState() const override;
};

class SettlementDialogState final : public State<SettlementDialog> {
 public:
  void initState() override {
    selected_ = presetIndex(adminPaymentStatuses(), widget().props.preset);
    // Only the method can be prefilled; the reference field starts empty.
    method_.setText(widget().props.methodPreset);
  }

  Node build(BuildContext& context) override {
    const auto& p = widget().props;
    ButtonProps confirm{.label = "Save"};
    // Only the payment status holds the button back. Method and reference may stay empty.
    if (selected_ >= 0 || !p.needsChoice) {
      if (p.send)
        confirm.action = [this] { return sendChoice(); };
      else
        confirm.onPressed = [this] { answer(); };
    }
    return Dialog(
        {.title = Text(p.title),
         .content = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                           {Dropdown({.items = statusItems(adminPaymentStatuses()),
                                      .selected = selected_,
                                      .onChanged = [this](int i) { setState([&] { selected_ = i; }); },
                                      .label = "Payment status"}),
                            TextField({.controller = &method_, .label = p.methodLabel, .hint = p.methodHint}),
                            TextField({.controller = &reference_, .label = p.referenceLabel})}),
         .actions = {TextButton({.onPressed = [this] { Navigator::of(this->context()).pop(); }, .label = "Cancel"}),
                     FilledButton(std::move(confirm))},
         .maxWidth = 420});
  }

 private:
  // None: no payment status selected (nothing is sent).
  std::optional<AdminSettlement> chosen() const {
    if (selected_ < 0) return std::nullopt;
    // Both texts go in as typed, without trimming; an untouched field gives an empty string rather
    // than none.
    return AdminSettlement{.paymentStatus = adminPaymentStatuses()[std::size_t(selected_)],
                           .method = method_.text(),
                           .reference = reference_.text()};
  }
  void answer() {
    if (const auto settlement = chosen())
      Navigator::of(context()).pop(*settlement);
    else
      Navigator::of(context()).pop();
  }

  Task<void> sendChoice() {
    // The selection and both texts are read before the request starts, so later typing changes
    // neither what is sent nor what is answered.
    const auto settlement = chosen();
    if (!settlement) co_return;
    auto sending = sendReported(*this, widget().props.send(*settlement), widget().props.failurePrefix);
    if (!co_await sending) co_return;
    Navigator::of(context()).pop(*settlement);
  }

  // Either -1 or a valid index into `adminPaymentStatuses()`.
  int selected_ = -1;
  // Held by the state because each build passes their addresses to new text fields; controllers
  // local to build would lose the typed text and leave dangling pointers.
  TextEditingController method_, reference_;
};

std::unique_ptr<StateBase> SettlementDialog::createState() const { return std::make_unique<SettlementDialogState>(); }

}  // namespace

Task<std::optional<std::string>> showOrderStatusDialog(BuildContext& context, OrderStatusDialogProps props) {
  // The props move into the builder because this function returns before the dialog is done. The
  // builder copies them into each component it makes, so it can run more than once.
  return showDialog<std::string>(context,
                                 [props = std::move(props)](BuildContext&) { return make<OrderStatusDialog>(props); });
}

Task<std::optional<AdminSettlement>> showPaymentDialog(BuildContext& context, SettlementDialogProps props) {
  return showDialog<AdminSettlement>(
      context, [props = std::move(props)](BuildContext&) { return make<SettlementDialog>(props); });
}

Task<std::optional<std::string>> showUpdateOrderStatusDialog(BuildContext& context, const AdminOrder& order,
                                                             std::function<Task<void>(std::string)> send) {
  // An order without a status reads "Current status: Unknown". The current status is shown as text
  // only and no preset is given, so the user has to pick the new one before "Update" works.
  const std::string current = order.status ? upperCaseStatus(*order.status) : std::string("Unknown");
  return showOrderStatusDialog(context, {.title = "Update Order #" + order.number(),
                                         .currentLine = "Current status: " + current,
                                         .fieldLabel = "New Status",
                                         .confirmLabel = "Update",
                                         .needsChoice = true,
                                         .send = std::move(send),
                                         .failurePrefix = "Error: "});
}

Task<std::optional<AdminSettlement>> showSettlementDialog(BuildContext& context, const AdminOrder& order,
                                                          std::function<Task<void>(AdminSettlement)> send) {
  // The order's own payment status is preselected when listed, so "Save" works at once in that
  // case. The empty prefix leaves the error text to stand alone.
  return showPaymentDialog(context, {.title = "Payment \u00b7 Order #" + order.number(),
                                     .preset = order.paymentStatus,
                                     .methodLabel = "Method (optional)",
                                     .methodHint = "cash, mobile money, bank",
                                     .referenceLabel = "Reference (optional)",
                                     .needsChoice = true,
                                     .send = std::move(send),
                                     .failurePrefix = ""});
}

}  // namespace hub::admin
