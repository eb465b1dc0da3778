/*
 * Shows one invoice or quote and runs the actions its state allows. load() puts the record into
 * record_, and build() derives the title, the menu and the body from it. Marking as sent, voiding,
 * collection changes and payments go through act(), which runs the service call, reports a
 * failure, and otherwise reloads so that the page shows the stored state. Promotion skips act(),
 * because success leads to another invoice's page. The dialogs return what was entered and change
 * nothing themselves; the page methods check the answer and make the call.
 */
#include "features/invoicing/presentation/pages/invoice_detail_page.h"

#include "core/config/app_config.h"
#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/export_saved_notice.h"
#include "core/utils/file_save_utils.h"
#include "core/utils/text.h"
#include "core/utils/url_launch_utils.h"
#include "engine/async/uncaught.h"
#include "engine/ui/ui.h"
#include "features/accounting/data/accounting_service.h"
#include "features/invoicing/data/invoice_book.h"
#include "features/invoicing/locations/invoice_locations.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_metric_row.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::invoicing {

using namespace engine;

namespace {

constexpr Color kGreen = 0xFF2E7D32;
constexpr Color kOrange = 0xFFFF7A00;
constexpr Color kTeal = 0xFF00695C;
constexpr Color kPickupBlue = 0xFF1E88E5;
// Route handed to the app bar's back button.
constexpr const char* kFallback = "/accounting/invoices";

// Text for failures in act() and promote(). The PDF download formats its errors with
// formatApiError instead.
std::string errorText(std::exception_ptr error) { return describeException(error); }

// ---- "How to pay" ----

class PaymentMethodRow final : public StatelessComponent {
 public:
  explicit PaymentMethodRow(PaymentMethodRowText row) : row(std::move(row)) {}
  PaymentMethodRowText row;
  Node build(BuildContext& context) const override {
    const auto& t = theme::themeOf(context);
    // Without a tag the line takes the full width, with no empty column before it.
    if (row.tag.empty()) return Text(row.line, {.style = t.textTheme.bodyMedium, .selectable = true});
    // A copy of the theme's style, so the colour and weight set below stay with this tag.
    TextStyle tag = t.textTheme.labelMedium;
    tag.color = t.colorScheme.primary;
    tag.fontWeight = 600;
    // The tag's fixed width of 64 makes the lines of neighbouring rows start at the same place.
    return Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 8},
               {SizedBox(64, std::nullopt, Text(row.tag, {.style = tag})),
                Expanded(Text(row.line, {.style = t.textTheme.bodyMedium, .selectable = true}))});
  }
};

}  // namespace

// The structured rows win over the free text: instructions appear when there are no rows, and are
// left out when there is at least one. With neither, the widget is a box of size zero, without the
// "How to pay" header.
Node InvoicePaymentDisplay::build(BuildContext& context) const {
  const auto& rows = props.paymentMethods;
  const std::string& instructions = props.paymentInstructions;
  if (rows.empty() && instructions.empty()) return SizedBox(0, 0);
  const auto& t = theme::themeOf(context);
  std::vector<Node> inner;
  if (!rows.empty()) {
    for (size_t i = 0; i < rows.size(); ++i) {
      // Dividers go between rows, not before the first: three rows get two dividers.
      if (i > 0) inner.push_back(Divider());
      inner.push_back(make<PaymentMethodRow>(rows[i]));
    }
  } else {
    inner.push_back(Text(instructions, {.style = t.textTheme.bodyMedium, .selectable = true}));
  }
  return Column(
      {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
      {make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "How to pay", .icon = "payments"}),
       make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
           .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(inner)),
           .padding = EdgeInsets::all(16)})});
}

namespace {

// ---- dialogs ----

struct PaymentEntry {
  // The text exactly as typed; recordPayment() trims and parses it after the dialog has closed.
  std::string amountText;
  // One of the dropdown's keys, such as "mobile_money", not the label the user sees.
  std::string method;
};

class PaymentDialog final : public StatefulComponent {
 public:
  explicit PaymentDialog(DecimalAmount balance) : balance(balance) {}
  DecimalAmount balance;
  std::unique_ptr<StateBase> createState() const override;
};

// Holds the unfinished entry. Nothing is recorded until the page receives the popped PaymentEntry.
class PaymentDialogState final : public State<PaymentDialog> {
  TextEditingController amount_;
  // The preselected method; it has to be one of the keys in the dropdown below.
  std::string method_ = "cash";

  // Proposes the whole balance, so a full payment needs no typing.
  void initState() override { amount_.setText(invoiceMoneyText(widget().balance)); }

  Node build(BuildContext& context) override {
    return Dialog(
        {.title = Text("Record payment received"),
         .content =
             Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                    {Text("Balance due: " + invoiceMoneyText(widget().balance) + " MWK"),
                     TextField({.controller = &amount_, .label = "Amount (MWK)", .keyboard = KeyboardType::Decimal}),
                     DropdownOf<std::string>({.items = {{"cash", "Cash"},
                                                        {"mobile_money", "Mobile money"},
                                                        {"bank_transfer", "Bank transfer"},
                                                        {"other", "Other"}},
                                              .value = method_,
                                              .onChanged = [this](std::string m) { setState([&] { method_ = m; }); },
                                              .label = "Method"})}),
         .actions = {TextButton({.onPressed = [this] { Navigator::of(this->context()).pop(); }, .label = "Cancel"}),
                     FilledButton({.onPressed =
                                       [this] {
                                         // Pops the entry unchecked. An amount that does not parse
                                         // is therefore reported by the page once the dialog is
                                         // gone, and the user has to open it again.
                                         Navigator::of(this->context()).pop(PaymentEntry{amount_.text(), method_});
                                       },
                                   .label = "Record"})}});
  }
};

std::unique_ptr<StateBase> PaymentDialog::createState() const { return std::make_unique<PaymentDialogState>(); }

// What the collection dialog returns on Save; Cancel returns no entry at all, which is different
// from an entry without a status.
struct CollectionEntry {
  // Empty when "Not applicable" was chosen.
  std::optional<std::string> status;
  std::string location;
};

class CollectionDialog final : public StatefulComponent {
 public:
  CollectionDialog(std::string status, std::string location)
      : status(std::move(status)), location(std::move(location)) {}
  std::string status;  // "" for none
  std::string location;
  std::unique_ptr<StateBase> createState() const override;
};

// Edits copies of the status and location, so Cancel leaves the invoice's values untouched.
class CollectionDialogState final : public State<CollectionDialog> {
  TextEditingController location_;
  std::string status_;

  void initState() override {
    status_ = widget().status;
    location_.setText(widget().location);
  }

  Node build(BuildContext& context) override {
    std::vector<Node> fields = {
        DropdownOf<std::string>({.items = {{"", "Not applicable"},
                                           {"pending_pickup", "Pending pickup"},
                                           {"pending_delivery", "Pending delivery"},
                                           {"collected", "Collected / delivered"}},
                                 .value = status_,
                                 .onChanged = [this](std::string s) { setState([&] { status_ = s; }); },
                                 .label = "Status"})};
    // The location field appears for the two pending states, labelled to match. Its controller
    // belongs to the state, not to the field, so switching to "collected" and back brings the
    // typed text back.
    if (status_ == "pending_pickup" || status_ == "pending_delivery")
      fields.push_back(
          TextField({.controller = &location_,
                     .label = status_ == "pending_pickup" ? "Pickup location" : "Delivery address or area"}));
    return Dialog(
        {.title = Text("Collection status"),
         .content = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                           std::move(fields)),
         .actions = {TextButton({.onPressed = [this] { Navigator::of(this->context()).pop(); }, .label = "Cancel"}),
                     FilledButton({.onPressed =
                                       [this] {
                                         // The location is returned for whichever status is
                                         // chosen, even while its field is hidden.
                                         CollectionEntry entry{.location = trim(location_.text())};
                                         // The dropdown needs a key for "Not applicable" and uses
                                         // the empty string. Here it is turned into an absent
                                         // status, so the service call receives no value instead
                                         // of "".
                                         if (!status_.empty()) entry.status = status_;
                                         Navigator::of(this->context()).pop(entry);
                                       },
                                   .label = "Save"})}});
  }
};

std::unique_ptr<StateBase> CollectionDialog::createState() const { return std::make_unique<CollectionDialogState>(); }

// Asks a yes/no question. The texts are taken by value and copied into the dialog's builder, so
// callers may pass temporaries. `destructive` gives the confirm button the theme's error colours.
Task<bool> confirm(BuildContext& context, std::string title, std::string text, std::string action, bool destructive) {
  auto asking = showDialog<bool>(context, [=](BuildContext& dialog) {
    const auto& s = theme::themeOf(dialog).colorScheme;
    ButtonProps confirmButton{.onPressed = [&dialog] { Navigator::of(dialog).pop(true); }, .label = action};
    if (destructive) confirmButton.style = {.background = s.error, .foreground = s.onError};
    return Dialog(
        {.title = Text(title),
         .content = Text(text),
         .actions = {TextButton({.onPressed = [&dialog] { Navigator::of(dialog).pop(false); }, .label = "Cancel"}),
                     FilledButton(std::move(confirmButton))}});
  });
  auto answer = co_await asking;
  // A dialog closed without either button gives no answer, which counts as "no".
  co_return answer.value_or(false);
}

// ---- the page ----

class InvoiceDetailPageState final : public platform::ConsumerState<InvoiceDetailPage> {
  using Record = platform::AsyncValue<InvoiceRecord>;
  // Starts as loading, so the first frame has something to show before load() answers.
  Record record_ = Record::loading();

  std::int64_t id() const { return widget().invoiceId; }
  // Looked up for each action. The actions run through act() copy the shared pointer into their
  // closure, which keeps the service alive until the call has finished.
  std::shared_ptr<accounting::AccountingService> service() { return ref().read(accounting::accountingServiceProvider); }

  void initState() override { detach(load()); }

  void message(std::string text) { showFloatingMessage(context(), {.text = std::move(text)}); }

  // Returns to the loading state first, so a reload replaces the old record by the loading view
  // and its actions go away with it. A failure ends in record_ and is not thrown on, so awaiting
  // callers need no handler.
  Task<void> load() {
    setState([&] { record_ = Record::loading(); });
    std::optional<InvoiceRecord> answer;
    std::exception_ptr failure;
    try {
      auto reading = readInvoice(service(), id());
      answer = co_await reading;
    } catch (...) {
      failure = std::current_exception();
    }
    // Exactly one of the two is set here: `answer` if the read returned, `failure` if it threw.
    setState([&] { record_ = answer ? Record::data(std::move(*answer)) : Record::error(failure); });
  }

  // Runs `action`; on success reloads, on failure shows the error's text and
  // leaves the record as shown. True on success.
  Task<bool> act(std::function<Task<void>()> action) {
    std::optional<std::string> failure;
    try {
      // The actions passed in are lambdas that are coroutines themselves, and such a coroutine
      // reads its captures from the closure object, not from its own frame. `action` is a by-value
      // parameter, so it lives in this coroutine's frame and keeps those captures valid across the
      // await. Taking it by reference could leave them dangling.
      auto running = action();
      co_await running;
    } catch (...) {
      failure = errorText(std::current_exception());
    }
    if (failure) {
      message(*failure);
      co_return false;
    }
    // load() absorbs its own errors, so the result stays true even if this reload fails. True
    // speaks for the action, not for the refreshed view.
    auto reloading = load();
    co_await reloading;
    co_return true;
  }

  // Fetches the PDF and writes it to a file under one try block, so a failed download and a failed
  // save are reported in the same way. The record is not changed, hence no act() and no reload.
  Task<void> downloadPdf(std::string fileName) {
    std::optional<std::string> path;
    std::optional<std::string> failure;
    try {
      auto downloading = service()->downloadInvoicePdf(id());
      auto bytes = co_await downloading;
      auto saving = saveBytesToFile(std::move(bytes), fileName);
      path = co_await saving;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      message(*failure);
      co_return;
    }
    notifyExportSaved(context(), fileName, *path);
  }

  // Takes the link by value: the function suspends while it navigates or launches, and the record
  // the link came from may be replaced by then. An unavailable link and a refused one get
  // different messages; a failed external launch shares the message of the refused one.
  Task<void> openLink(InvoiceLink link) {
    switch (link.kind) {
      case InvoiceLink::Kind::unavailable: message("Invoice link is not available"); co_return;
      case InvoiceLink::Kind::inApp: {
        auto pushing = platform::Router::of(context()).pushAny(link.target);
        co_await pushing;
        co_return;
      }
      case InvoiceLink::Kind::refused: message("Could not open invoice link"); co_return;
      case InvoiceLink::Kind::external: {
        auto launching = launchExternalUrl(link.target);
        if (!co_await launching) message("Could not open invoice link");
        co_return;
      }
    }
  }

  // The menu offers this for drafts. The closure captures the service and the id as values and
  // does not need the page object.
  Task<void> markSent() {
    auto s = service();
    const auto invoiceId = id();
    auto acting = act([s, invoiceId]() -> Task<void> {
      auto sending = s->sendInvoice(invoiceId, false);
      co_await sending;
    });
    co_await acting;
  }

  // Quotes and invoices are voided by the same service call; `quote` chooses the wording of the
  // question. Anything but a clear confirmation returns before the service is touched.
  Task<void> voidRecord(bool quote) {
    auto asking = confirm(context(), quote ? "Void quote?" : "Void invoice?",
                          quote ? "This cannot be undone. The quote will be cancelled."
                                : "This cannot be undone. The invoice will no longer be collectible.",
                          "Void", true);
    if (!co_await asking) co_return;
    auto s = service();
    const auto invoiceId = id();
    auto acting = act([s, invoiceId]() -> Task<void> {
      auto voiding = s->voidInvoice(invoiceId);
      co_await voiding;
    });
    co_await acting;
  }

  // Has its own error handling in place of act(), since a reload of this id is not what should
  // follow: on success the page moves on to the new invoice.
  Task<void> promote() {
    auto asking =
        confirm(context(), "Promote to invoice?",
                "This converts the quote into a collectible invoice with a new invoice number.", "Promote", false);
    if (!co_await asking) co_return;
    std::optional<std::int64_t> newId;
    std::optional<std::string> failure;
    try {
      auto promoting = promoteQuote(service(), id());
      newId = co_await promoting;
    } catch (...) {
      failure = errorText(std::current_exception());
    }
    if (failure) {
      message(*failure);
      co_return;
    }
    message("Quote promoted to invoice");
    // Uses replace, not push, so the promoted quote's page does not stay underneath the new
    // invoice. If no id came back, the message is shown and the page stays where it is.
    if (newId) platform::Router::of(context()).replace(invoiceLocation(*newId));
  }

  // Opens the dialog with the current values and sends whatever it returns. Status and location go
  // together in one call, so changing one sends the other again as well.
  Task<void> setCollection(std::string status, std::string location) {
    auto asking = showDialog<CollectionEntry>(
        context(), [status, location](BuildContext&) { return make<CollectionDialog>(status, location); });
    auto entry = co_await asking;
    if (!entry) co_return;
    auto s = service();
    const auto invoiceId = id();
    // The entry is copied into the closure, as act() runs it later from its own frame.
    auto acting = act([s, invoiceId, e = *entry]() -> Task<void> {
      auto updating = s->updateInvoiceCollection(invoiceId, e.location, e.status);
      co_await updating;
    });
    co_await acting;
  }

  // Asks for an amount, checks it, and records it. A balance of zero or less returns at once,
  // without a dialog.
  Task<void> recordPayment(DecimalAmount balance) {
    if (balance.sign() <= 0) co_return;
    auto asking =
        showDialog<PaymentEntry>(context(), [balance](BuildContext&) { return make<PaymentDialog>(balance); });
    auto entry = co_await asking;
    if (!entry) co_return;
    const auto amount = DecimalAmount::parse(trim(entry->amountText));
    // Text that does not parse, zero and negative amounts all stop here with the same message.
    if (!amount || amount->sign() <= 0) {
      message("Enter a valid amount");
      co_return;
    }
    // More than the balance is allowed, but only after a second question. With a balance of 1500,
    // an entry of 1500 is recorded directly, while 2000 asks first and a "no" records nothing.
    if (*amount > balance) {
      auto checking = confirm(context(), "Record payment received",
                              "The balance due is " + invoiceMoneyText(balance) + " MWK. Record " +
                                  invoiceMoneyText(*amount) + " MWK anyway?",
                              "Record", false);
      if (!co_await checking) co_return;
    }
    auto s = service();
    const auto invoiceId = id();
    auto acting = act([s, invoiceId, method = entry->method, a = *amount]() -> Task<void> {
      auto recording = s->recordInvoicePayment(invoiceId, method, a);
      co_await recording;
    });
    // act() has already shown the error if it returned false, so the success message is tied to
    // true. It comes after the reload, when the new balance has been requested.
    if (co_await acting) message("Payment recorded");
  }

  // ---- display ----

  Node badges(const InvoiceRecord& invoice, const InvoiceFigures& f) {
    // The badges' order is status, pickup if awaited, then quote or invoice; the reference follows
    // as plain text when there is one.
    std::vector<Node> row = {make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{
        .label = f.status, .color = widgets::CommerceStatusBadge::colorFor(f.status)})};
    if (invoice.awaitingPickup)
      row.push_back(make<widgets::CommerceStatusBadge>(
          widgets::CommerceStatusBadgeProps{.label = invoice.pickupLabel, .color = kPickupBlue}));
    row.push_back(make<widgets::CommerceStatusBadge>(
        widgets::CommerceStatusBadgeProps{.label = f.quote ? "Quote" : "Invoice", .color = f.quote ? kTeal : kOrange}));
    if (invoice.reference) row.push_back(Text("Ref: " + *invoice.reference));
    return Wrap({.spacing = 6, .runSpacing = 6}, std::move(row));
  }

  Node header(BuildContext& context, const InvoiceRecord& invoice, const InvoiceFigures& f) {
    const auto& t = theme::themeOf(context);
    std::vector<Node> lines = {badges(invoice, f), Text("Issued " + invoice.issueDateText + " · Due " + invoice.dueText,
                                                        {.style = t.textTheme.bodyMedium})};
    const bool showLogo = invoice.showFarmLogo;
    const bool showName = invoice.showFarmName;
    // The farm row depends on the farm's name even when just the logo is to be shown: without a
    // name the whole row is left out.
    if (invoice.farmName && (showLogo || showName)) {
      std::vector<Node> farm;
      if (showLogo) {
        // A logo whose address cannot be resolved is skipped; one that resolves but fails to load
        // is drawn as the farm icon.
        if (auto url = AppConfig::resolveImageUrl(invoice.farmLogoUrl))
          farm.push_back(Image(ImageSource::url(*url), {.width = 32,
                                                        .height = 32,
                                                        .fit = BoxFit::Cover,
                                                        .radius = BorderRadius::all(6),
                                                        .error = Icon("agriculture", {.color = kOrange})}));
      }
      if (showName) {
        TextStyle name = t.textTheme.bodyMedium;
        name.fontWeight = 600;
        farm.push_back(Text("Farm: " + *invoice.farmName, {.style = name}));
      }
      lines.push_back(Row({.spacing = 8}, std::move(farm)));
    }
    // A record without a contact name is headed "Customer".
    return make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
        .title = invoice.contactName.value_or("Customer"),
        .child =
            Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 8}, std::move(lines)),
        .icon = "receipt_long"});
  }

  static Node metric(std::string label, std::string value, bool emphasize = false) {
    return make<widgets::CommerceMetricRow>(
        widgets::CommerceMetricRowProps{.label = std::move(label), .value = std::move(value), .emphasize = emphasize});
  }

  // Builds the sum block from the top down, leaving out rows that do not apply: no discount row
  // for a discount of zero, no "Paid" row before a payment, no balance unless the record is open.
  Node totals(const InvoiceRecord& invoice, const InvoiceFigures& f) {
    std::vector<Node> rows = {metric("Subtotal", invoice.subtotalText + " MWK")};
    // discountValue has two meanings. With type "fixed" it is an amount, shown with a minus sign
    // and MWK; with another type it is a percentage, so 10 means ten percent and not 10 MWK.
    if (f.discountValue.sign() > 0)
      rows.push_back(metric("Invoice discount", f.discountType == "fixed"
                                                    ? "-" + invoiceMoneyText(f.discountValue) + " MWK"
                                                    : invoicePercentText(f.discountValue) + "%"));
    rows.push_back(metric("Tax", invoice.taxTotalText + " MWK"));
    if (f.paid.sign() > 0) rows.push_back(metric("Paid", invoiceMoneyText(f.paid) + " MWK"));
    if (f.open) rows.push_back(metric("Balance due", invoiceMoneyText(f.balance) + " MWK"));
    rows.push_back(Divider());
    // The label comes from the figures, so it can vary with the record; the value is the record's
    // total.
    rows.push_back(metric(f.lastRowLabel(), invoice.totalText + " MWK", true));
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 4},
                        std::move(rows)),
        .padding = EdgeInsets::all(16)});
  }

  // Lays out the whole record and decides which buttons it gets. A voided record gets no payment
  // details and none of the buttons below.
  Node details(BuildContext& context, const InvoiceRecord& invoice) {
    const auto& t = theme::themeOf(context);
    const InvoiceFigures& f = invoice.figures;
    std::vector<Node> body = {header(context, invoice, f), make<widgets::SectionHeader>(widgets::SectionHeaderProps{
                                                               .title = "Line items", .icon = "list_alt"})};
    for (const auto& line : invoice.lines) {
      body.push_back(make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
          .title = line.description,
          .icon = "inventory_2",
          .color = kOrange,
          .subtitle = line.subtitle,
          .trailing = Text(line.lineTotalText + " MWK", {.style = t.textTheme.titleSmall})}));
    }
    body.push_back(totals(invoice, f));
    // Payment details are shown while something is open to pay; on a settled record they would
    // invite a second payment.
    if (f.open && !f.isVoid())
      body.push_back(make<InvoicePaymentDisplay>(InvoicePaymentDisplayProps{
          .paymentMethods = invoice.paymentMethods, .paymentInstructions = invoice.paymentInstructions}));
    if (!invoice.payments.empty()) {
      body.push_back(make<widgets::SectionHeader>(
          widgets::SectionHeaderProps{.title = "Payments received", .icon = "check_circle"}));
      for (const auto& payment : invoice.payments)
        body.push_back(make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
            .title = payment.amountText + " MWK", .icon = "check", .color = kGreen, .subtitle = payment.subtitle}));
    }
    if (invoice.notes) body.push_back(Text(*invoice.notes, {.style = t.textTheme.bodyMedium}));
    if (invoice.awaitingPickup) body.push_back(Text(invoice.pickupNote, {.style = t.textTheme.bodyMedium}));
    // Promotion is for quotes, while collection and payment buttons are for invoices, so the two
    // blocks exclude each other.
    if (f.quote && !f.isVoid())
      body.push_back(
          FilledButton({.action = [this] { return promote(); }, .label = "Promote to invoice", .icon = "upgrade"}));
    if (!f.quote && !f.isVoid()) {
      // Status and location are copied into the handler because it runs later, when a reload may
      // have replaced the record.
      body.push_back(
          OutlinedButton({.action = [this, status = invoice.collectionStatus,
                                     location = invoice.collectionLocation] { return setCollection(status, location); },
                          .label = "Set collection status",
                          .icon = "local_shipping"}));
      // The balance is fixed at the time of drawing. After a payment, act() reloads and the button
      // is rebuilt with the new balance.
      if (f.open)
        body.push_back(FilledButton({.action = [this, b = f.balance] { return recordPayment(b); },
                                     .label = "Record payment received",
                                     .icon = "payments"}));
    }
    return ListView(
        {Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12}, std::move(body))},
        EdgeInsets::all(16));
  }

  std::vector<Node> actions(const InvoiceRecord& invoice) {
    const InvoiceFigures& f = invoice.figures;
    std::vector<Node> out;
    // Editing is offered for drafts and sent records; with another status the edit button is
    // absent.
    if (f.status == "draft" || f.status == "sent") {
      const std::string edit = invoiceEditLocation(id());
      out.push_back(IconButton({.onPressed = [this, edit] { detach(platform::Router::of(context()).pushAny(edit)); },
                                .icon = "edit",
                                .tooltip = "Edit"}));
    }
    // Two parallel lists: the entry at index i is carried out by effects[i]. Each item must be
    // pushed together with its effect and in the same order, or a tap would run the wrong action.
    std::vector<Action> effects;
    std::vector<MenuEntry> items;
    items.push_back({.label = "Download PDF", .icon = "picture_as_pdf"});
    effects.push_back([this, name = invoice.pdfFileName(id())] { return downloadPdf(name); });
    items.push_back({.label = "Open invoice link", .icon = "link"});
    effects.push_back([this, link = invoice.link] { return openLink(link); });
    if (f.status == "draft") {
      items.push_back({.label = "Mark as sent", .icon = "send"});
      effects.push_back([this] { return markSent(); });
    }
    // Shifts position with the entries before it: for a draft "Void" is index 3, after "Mark as
    // sent" at 2; for a sent invoice it is index 2. For this reason the handler looks up by index
    // in the list built here and not by fixed numbers.
    if (f.status != "paid" && !f.isVoid()) {
      items.push_back({.label = f.quote ? "Void quote" : "Void invoice", .icon = "block", .destructive = true});
      effects.push_back([this, q = f.quote] { return voidRecord(q); });
    }
    // The handler owns a copy of the effects, as the local vector ends with this call. An index
    // outside the list runs nothing and returns a finished task.
    out.push_back(MenuButton(
        {.items = std::move(items),
         .action = [effects](int i) { return i >= 0 && size_t(i) < effects.size() ? effects[size_t(i)]() : ready(); },
         .tooltip = "More actions"}));
    return out;
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    // Null while loading or after a failed load, so the title stays "Invoice" and the app bar has
    // no actions that could run on a record about to be replaced.
    const InvoiceRecord* invoice = record_.hasValue() && !record_.isLoading() ? &*record_.value() : nullptr;
    std::string title = "Invoice";
    std::vector<Node> appBarActions;
    if (invoice) {
      title = invoice->title();
      appBarActions = actions(*invoice);
    }
    // While loading, a fresh loading value is passed in place of record_, so the view has no
    // earlier record to draw. This matches the test above: body and app bar change together.
    Node body = widgets::asyncValueView(record_.isLoading() ? Record::loading() : record_,
                                        {.loadingMessage = "Loading invoice…", .onRetry = [this] { detach(load()); }},
                                        [&](const InvoiceRecord& record) { return details(context, record); });
    return Scaffold({.appBar = AppBar({.titleText = std::move(title),
                                       .leading = widgets::appBarBackButton(context, kFallback),
                                       .actions = std::move(appBarActions)}),
                     .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> InvoiceDetailPage::createState() const { return std::make_unique<InvoiceDetailPageState>(); }

}  // namespace hub::invoicing
