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
#include "features/invoicing/domain/invoice_detail.h"
#include "features/invoicing/locations/invoice_locations.h"
#include "platform/json/json_values.h"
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
using nlohmann::json;

namespace {

constexpr Color kGreen = 0xFF2E7D32;
constexpr Color kOrange = 0xFFFF7A00;
constexpr Color kTeal = 0xFF00695C;
constexpr Color kPickupBlue = 0xFF1E88E5;
constexpr const char* kFallback = "/accounting/invoices";

std::string invoiceText(const json& object, const char* key) {
  const json* value = platform::member(object, key);
  return value ? platform::textAsReceived(*value) : std::string();
}

bool invoiceHas(const json& object, const char* key) {
  const json* value = platform::member(object, key);
  return value && !value->is_null();
}

std::string errorText(std::exception_ptr error) { return describeException(error); }

// ---- "How to pay" ----

class PaymentMethodRow final : public StatelessComponent {
 public:
  explicit PaymentMethodRow(PaymentMethodRowText row) : row(std::move(row)) {}
  PaymentMethodRowText row;
  Node build(BuildContext& context) const override {
    const auto& t = theme::themeOf(context);
    if (row.tag.empty()) return Text(row.line, {.style = t.textTheme.bodyMedium, .selectable = true});
    TextStyle tag = t.textTheme.labelMedium;
    tag.color = t.colorScheme.primary;
    tag.fontWeight = 600;
    return Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 8},
               {SizedBox(64, std::nullopt, Text(row.tag, {.style = tag})),
                Expanded(Text(row.line, {.style = t.textTheme.bodyMedium, .selectable = true}))});
  }
};

}  // namespace

Node InvoicePaymentDisplay::build(BuildContext& context) const {
  const auto rows = paymentMethodRows(props.paymentMethods);
  const std::string instructions =
      props.paymentInstructions.is_string() ? trim(props.paymentInstructions.get<std::string>()) : "";
  if (rows.empty() && instructions.empty()) return SizedBox(0, 0);
  const auto& t = theme::themeOf(context);
  std::vector<Node> inner;
  if (!rows.empty()) {
    for (size_t i = 0; i < rows.size(); ++i) {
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
  std::string amountText;
  std::string method;
};

class PaymentDialog final : public StatefulComponent {
 public:
  explicit PaymentDialog(DecimalAmount balance) : balance(balance) {}
  DecimalAmount balance;
  std::unique_ptr<StateBase> createState() const override;
};

class PaymentDialogState final : public State<PaymentDialog> {
  TextEditingController amount_;
  std::string method_ = "cash";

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
                                         Navigator::of(this->context()).pop(PaymentEntry{amount_.text(), method_});
                                       },
                                   .label = "Record"})}});
  }
};

std::unique_ptr<StateBase> PaymentDialog::createState() const { return std::make_unique<PaymentDialogState>(); }

struct CollectionEntry {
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
                                         CollectionEntry entry{.location = trim(location_.text())};
                                         if (!status_.empty()) entry.status = status_;
                                         Navigator::of(this->context()).pop(entry);
                                       },
                                   .label = "Save"})}});
  }
};

std::unique_ptr<StateBase> CollectionDialog::createState() const { return std::make_unique<CollectionDialogState>(); }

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
  co_return answer.value_or(false);
}

// ---- the page ----

class InvoiceDetailPageState final : public platform::ConsumerState<InvoiceDetailPage> {
  using Record = platform::AsyncValue<json>;
  Record record_ = Record::loading();

  std::int64_t id() const { return widget().invoiceId; }
  std::shared_ptr<accounting::AccountingService> service() { return ref().read(accounting::accountingServiceProvider); }

  void initState() override { detach(load()); }

  void message(std::string text) { showFloatingMessage(context(), {.text = std::move(text)}); }

  Task<void> load() {
    setState([&] { record_ = Record::loading(); });
    std::optional<json> answer;
    std::exception_ptr failure;
    try {
      auto reading = service()->getInvoice(id());
      answer = co_await reading;
    } catch (...) {
      failure = std::current_exception();
    }
    setState([&] { record_ = answer ? Record::data(std::move(*answer)) : Record::error(failure); });
  }

  // Runs `action`; on success reloads, on failure shows the error's text and
  // leaves the record as shown. True on success.
  Task<bool> act(std::function<Task<void>()> action) {
    std::optional<std::string> failure;
    try {
      auto running = action();
      co_await running;
    } catch (...) {
      failure = errorText(std::current_exception());
    }
    if (failure) {
      message(*failure);
      co_return false;
    }
    auto reloading = load();
    co_await reloading;
    co_return true;
  }

  Task<void> downloadPdf(json invoice) {
    const std::string fileName = invoicePdfFileName(invoice, id());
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

  Task<void> openLink(json invoice) {
    const InvoiceLink link = invoiceLinkOf(invoice);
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

  Task<void> markSent() {
    auto s = service();
    const auto invoiceId = id();
    auto acting = act([s, invoiceId]() -> Task<void> {
      auto sending = s->sendInvoice(invoiceId, false);
      co_await sending;
    });
    co_await acting;
  }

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

  Task<void> promote() {
    auto asking =
        confirm(context(), "Promote to invoice?",
                "This converts the quote into a collectible invoice with a new invoice number.", "Promote", false);
    if (!co_await asking) co_return;
    std::optional<json> answer;
    std::optional<std::string> failure;
    try {
      auto promoting = service()->promoteQuoteToInvoice(id());
      answer = co_await promoting;
    } catch (...) {
      failure = errorText(std::current_exception());
    }
    if (failure) {
      message(*failure);
      co_return;
    }
    const auto newId = platform::intAt(*answer, "id");
    message("Quote promoted to invoice");
    if (newId) platform::Router::of(context()).replace(invoiceLocation(*newId));
  }

  Task<void> setCollection(json invoice) {
    const std::string status =
        invoiceHas(invoice, "collection_status") ? invoiceText(invoice, "collection_status") : "";
    const std::string location = invoiceText(invoice, "collection_location");
    auto asking = showDialog<CollectionEntry>(
        context(), [status, location](BuildContext&) { return make<CollectionDialog>(status, location); });
    auto entry = co_await asking;
    if (!entry) co_return;
    auto s = service();
    const auto invoiceId = id();
    auto acting = act([s, invoiceId, e = *entry]() -> Task<void> {
      auto updating = s->updateInvoiceCollection(invoiceId, e.location, e.status);
      co_await updating;
    });
    co_await acting;
  }

  Task<void> recordPayment(DecimalAmount balance) {
    if (balance.sign() <= 0) co_return;
    auto asking =
        showDialog<PaymentEntry>(context(), [balance](BuildContext&) { return make<PaymentDialog>(balance); });
    auto entry = co_await asking;
    if (!entry) co_return;
    const auto amount = DecimalAmount::parse(trim(entry->amountText));
    if (!amount || amount->sign() <= 0) {
      message("Enter a valid amount");
      co_return;
    }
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
    if (co_await acting) message("Payment recorded");
  }

  // ---- display ----

  Node badges(const json& invoice, const InvoiceFigures& f) {
    std::vector<Node> row = {make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{
        .label = f.status, .color = widgets::CommerceStatusBadge::colorFor(f.status)})};
    const json& fulfillment = platform::objectAt(invoice, "fulfillment");
    if (invoiceText(fulfillment, "state") == "awaiting_pickup") {
      const std::string label = invoiceHas(fulfillment, "label") ? invoiceText(fulfillment, "label") : "Pending pickup";
      row.push_back(
          make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{.label = label, .color = kPickupBlue}));
    }
    row.push_back(make<widgets::CommerceStatusBadge>(
        widgets::CommerceStatusBadgeProps{.label = f.quote ? "Quote" : "Invoice", .color = f.quote ? kTeal : kOrange}));
    if (invoiceHas(invoice, "reference")) row.push_back(Text("Ref: " + invoiceText(invoice, "reference")));
    return Wrap({.spacing = 6, .runSpacing = 6}, std::move(row));
  }

  Node header(BuildContext& context, const json& invoice, const InvoiceFigures& f) {
    const auto& t = theme::themeOf(context);
    const std::string due = invoiceHas(invoice, "due_date") ? invoiceText(invoice, "due_date") : "on receipt";
    std::vector<Node> lines = {
        badges(invoice, f),
        Text("Issued " + invoiceText(invoice, "issue_date") + " · Due " + due, {.style = t.textTheme.bodyMedium})};
    const bool showLogo = platform::boolAt(invoice, "show_farm_logo").value_or(true);
    const bool showName = platform::boolAt(invoice, "show_farm_name").value_or(true);
    if (invoiceHas(invoice, "farm_name") && (showLogo || showName)) {
      std::vector<Node> farm;
      if (showLogo) {
        std::optional<std::string> logo;
        if (invoiceHas(invoice, "farm_logo_url")) logo = invoiceText(invoice, "farm_logo_url");
        if (auto url = AppConfig::resolveImageUrl(logo))
          farm.push_back(Image(ImageSource::url(*url), {.width = 32,
                                                        .height = 32,
                                                        .fit = BoxFit::Cover,
                                                        .radius = BorderRadius::all(6),
                                                        .error = Icon("agriculture", {.color = kOrange})}));
      }
      if (showName) {
        TextStyle name = t.textTheme.bodyMedium;
        name.fontWeight = 600;
        farm.push_back(Text("Farm: " + invoiceText(invoice, "farm_name"), {.style = name}));
      }
      lines.push_back(Row({.spacing = 8}, std::move(farm)));
    }
    return make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
        .title = invoiceHas(invoice, "contact_name") ? invoiceText(invoice, "contact_name") : "Customer",
        .child =
            Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 8}, std::move(lines)),
        .icon = "receipt_long"});
  }

  static Node metric(std::string label, std::string value, bool emphasize = false) {
    return make<widgets::CommerceMetricRow>(
        widgets::CommerceMetricRowProps{.label = std::move(label), .value = std::move(value), .emphasize = emphasize});
  }

  Node totals(const json& invoice, const InvoiceFigures& f) {
    std::vector<Node> rows = {metric("Subtotal", invoiceText(invoice, "subtotal") + " MWK")};
    if (f.discountValue.sign() > 0)
      rows.push_back(metric("Invoice discount", f.discountType == "fixed"
                                                    ? "-" + invoiceMoneyText(f.discountValue) + " MWK"
                                                    : invoicePercentText(f.discountValue) + "%"));
    rows.push_back(metric("Tax", invoiceText(invoice, "tax_total") + " MWK"));
    if (f.paid.sign() > 0) rows.push_back(metric("Paid", invoiceMoneyText(f.paid) + " MWK"));
    if (f.open) rows.push_back(metric("Balance due", invoiceMoneyText(f.balance) + " MWK"));
    rows.push_back(Divider());
    rows.push_back(metric(f.lastRowLabel(), invoiceText(invoice, "total") + " MWK", true));
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 4},
                        std::move(rows)),
        .padding = EdgeInsets::all(16)});
  }

  template <typename Fn>
  Callback launch(Fn fn) {
    return [fn] { detach(fn()); };
  }

  Node details(BuildContext& context, const json& invoice) {
    const auto& t = theme::themeOf(context);
    const InvoiceFigures f = InvoiceFigures::of(invoice);
    std::vector<Node> body = {header(context, invoice, f), make<widgets::SectionHeader>(widgets::SectionHeaderProps{
                                                               .title = "Line items", .icon = "list_alt"})};
    for (const auto& line : platform::arrayAt(invoice, "lines")) {
      body.push_back(make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
          .title = invoiceText(line, "description"),
          .icon = "inventory_2",
          .color = kOrange,
          .subtitle = lineSubtitle(line),
          .trailing = Text(invoiceText(line, "line_total") + " MWK", {.style = t.textTheme.titleSmall})}));
    }
    body.push_back(totals(invoice, f));
    if (f.open && !f.isVoid())
      body.push_back(make<InvoicePaymentDisplay>(
          InvoicePaymentDisplayProps{.paymentMethods = invoice.value("payment_methods", json()),
                                     .paymentInstructions = invoice.value("payment_instructions", json())}));
    const json& payments = platform::arrayAt(invoice, "payments");
    if (!payments.empty()) {
      body.push_back(make<widgets::SectionHeader>(
          widgets::SectionHeaderProps{.title = "Payments received", .icon = "check_circle"}));
      for (const auto& payment : payments) {
        std::string subtitle;
        for (const char* key : {"payment_method", "paid_at"})
          if (invoiceHas(payment, key)) subtitle += (subtitle.empty() ? "" : " · ") + invoiceText(payment, key);
        body.push_back(make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
            .title = invoiceText(payment, "amount") + " MWK", .icon = "check", .color = kGreen, .subtitle = subtitle}));
      }
    }
    if (invoiceHas(invoice, "notes"))
      body.push_back(Text(invoiceText(invoice, "notes"), {.style = t.textTheme.bodyMedium}));
    const json& fulfillment = platform::objectAt(invoice, "fulfillment");
    if (invoiceText(fulfillment, "state") == "awaiting_pickup") {
      std::string pickup = "Payment received. Pending pickup.";
      if (invoiceHas(fulfillment, "customer_note"))
        pickup = invoiceText(fulfillment, "customer_note");
      else if (invoiceHas(fulfillment, "collection_detail"))
        pickup = invoiceText(fulfillment, "collection_detail");
      body.push_back(Text(pickup, {.style = t.textTheme.bodyMedium}));
    }
    if (f.quote && !f.isVoid())
      body.push_back(FilledButton(
          {.onPressed = launch([this] { return promote(); }), .label = "Promote to invoice", .icon = "upgrade"}));
    if (!f.quote && !f.isVoid()) {
      body.push_back(OutlinedButton({.onPressed = launch([this, invoice] { return setCollection(invoice); }),
                                     .label = "Set collection status",
                                     .icon = "local_shipping"}));
      if (f.open)
        body.push_back(FilledButton({.onPressed = launch([this, b = f.balance] { return recordPayment(b); }),
                                     .label = "Record payment received",
                                     .icon = "payments"}));
    }
    return ListView(
        {Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12}, std::move(body))},
        EdgeInsets::all(16));
  }

  std::vector<Node> actions(const json& invoice) {
    const InvoiceFigures f = InvoiceFigures::of(invoice);
    std::vector<Node> out;
    if (f.status == "draft" || f.status == "sent") {
      const std::string edit = invoiceEditLocation(id());
      out.push_back(IconButton({.onPressed = [this, edit] { detach(platform::Router::of(context()).pushAny(edit)); },
                                .icon = "edit",
                                .tooltip = "Edit"}));
    }
    std::vector<std::function<void()>> effects;
    std::vector<MenuEntry> items;
    items.push_back({.label = "Download PDF", .icon = "picture_as_pdf"});
    effects.push_back(launch([this, invoice] { return downloadPdf(invoice); }));
    items.push_back({.label = "Open invoice link", .icon = "link"});
    effects.push_back(launch([this, invoice] { return openLink(invoice); }));
    if (f.status == "draft") {
      items.push_back({.label = "Mark as sent", .icon = "send"});
      effects.push_back(launch([this] { return markSent(); }));
    }
    if (f.status != "paid" && !f.isVoid()) {
      items.push_back({.label = f.quote ? "Void quote" : "Void invoice", .icon = "block", .destructive = true});
      effects.push_back(launch([this, q = f.quote] { return voidRecord(q); }));
    }
    out.push_back(MenuButton({.items = std::move(items),
                              .onSelected =
                                  [effects](int i) {
                                    if (i >= 0 && size_t(i) < effects.size()) effects[size_t(i)]();
                                  },
                              .tooltip = "More actions"}));
    return out;
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const json* invoice = record_.hasValue() && !record_.isLoading() ? &*record_.value() : nullptr;
    std::string title = "Invoice";
    std::vector<Node> appBarActions;
    if (invoice) {
      const bool quote = invoiceText(*invoice, "document_type") == "quote";
      title = invoiceHas(*invoice, "invoice_number") ? invoiceText(*invoice, "invoice_number")
                                                     : (quote ? "Quote" : "Invoice");
      appBarActions = actions(*invoice);
    }
    Node body = widgets::asyncValueView(record_.isLoading() ? Record::loading() : record_,
                                        {.loadingMessage = "Loading invoice…", .onRetry = [this] { detach(load()); }},
                                        [&](const json& record) { return details(context, record); });
    return Scaffold({.appBar = AppBar({.titleText = std::move(title),
                                       .leading = widgets::appBarBackButton(context, kFallback),
                                       .actions = std::move(appBarActions)}),
                     .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> InvoiceDetailPage::createState() const { return std::make_unique<InvoiceDetailPageState>(); }

}  // namespace hub::invoicing
