/*
 * Builds three accounting pages: the contact list with its add dialogs, one contact's statement,
 * and receivables by age. Each page state starts load from initState, keeps the outcome in the
 * answer_ it inherits from LoadedPageState, and has build pass that on to be shown as loading,
 * error or content. Retry runs the same load again. The contact page also reloads after a client
 * or vendor is saved and after a pushed statement page has finished, so its list is fetched anew
 * and not patched in place.
 */
#include "features/accounting/presentation/pages/accounting_contacts_page.h"

#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "engine/async/uncaught.h"
#include "engine/ui/ui.h"
#include "features/accounting/data/accounting_service.h"
#include "features/accounting/data/books_reads.h"
#include "features/accounting/locations/accounting_locations.h"
#include "features/accounting/presentation/providers/client_form_sheet_provider.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_metric_row.h"
#include "shared/widgets/commerce_nav_tile.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::accounting {

using namespace engine;

namespace {

constexpr Color kContactGreen = 0xFF2E7D32;
constexpr Color kAgingPurple = 0xFF5E35B1;

}  // namespace

namespace {

// One answer of the accounting service, fetched on opening and on retry.
template <typename Record>
class LoadedPageState {
 protected:
  using Answer = platform::AsyncValue<Record>;
  // Starts as loading, so a build that runs before load has set anything still has a valid state
  // to show. The three load methods write it only inside setState.
  Answer answer_ = Answer::loading();
};

// ---- the vendor dialog ----

class VendorDialog final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

class VendorDialogState final : public State<VendorDialog> {
  TextEditingController name_, email_, phone_, address_;
  std::optional<std::string> nameError_;

  // Closes the dialog only when the name has a non-blank character. A name of three spaces trims
  // to nothing, so the message is set and the dialog stays open. The other three fields may be
  // empty.
  void save() {
    if (trim(name_.text()).empty()) {
      setState([&] { nameError_ = "Enter a name"; });
      return;
    }
    // The popped type has to match the showDialog<VendorDraft> in addContact, which waits for this
    // value. Cancel pops without one, and addContact then stops before anything is created.
    Navigator::of(context()).pop(
        VendorDraft{.name = name_.text(), .email = email_.text(), .phone = phone_.text(), .address = address_.text()});
  }

  // The fields are bound to controllers held by the state, so the rebuild that shows the name
  // error keeps what was typed.
  Node build(BuildContext& context) override {
    return Dialog(
        {.title = Text("New vendor"),
         .content =
             ScrollView(Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                               {TextField({.controller = &name_,
                                           .label = "Name *",
                                           .errorText = nameError_,
                                           .capitalization = TextCapitalization::Words}),
                                TextField({.controller = &email_, .label = "Email", .keyboard = KeyboardType::Email}),
                                TextField({.controller = &phone_, .label = "Phone", .keyboard = KeyboardType::Phone}),
                                TextField({.controller = &address_, .label = "Address"})})),
         .actions = {TextButton({.onPressed = [this] { Navigator::of(this->context()).pop(); }, .label = "Cancel"}),
                     FilledButton({.onPressed = [this] { save(); }, .label = "Save"})}});
  }
};

std::unique_ptr<StateBase> VendorDialog::createState() const { return std::make_unique<VendorDialogState>(); }

// ---- contacts ----

class AccountingContactsPageState final : public platform::ConsumerState<AccountingContactsPage>,
                                          LoadedPageState<std::vector<AccountingContact>> {
  // initState is no coroutine and cannot co_await, so the task is detached. A failed read does not
  // get lost: load catches it and stores it in answer_.
  void initState() override { detach(load()); }

  Task<void> load() {
    setState([&] { answer_ = Answer::loading(); });
    std::optional<std::vector<AccountingContact>> list;
    std::exception_ptr failure;
    try {
      auto reading = readContacts(ref().read(accountingServiceProvider));
      list = co_await reading;
    } catch (...) {
      failure = std::current_exception();
    }
    // list holds a value only if the read finished; otherwise the catch has filled failure, so the
    // error branch does not get a null exception_ptr. An empty list counts as data and leads to
    // the empty state, not to an error.
    setState([&] { answer_ = list ? Answer::data(std::move(*list)) : Answer::error(failure); });
  }

  void message(std::string text) { showFloatingMessage(context(), {.text = std::move(text)}); }

  // Waits until the pushed page is done and only then reloads, so changes made there can show up
  // in the list. A reload right after the push would read too early.
  Task<void> openAndReload(std::string location) {
    auto pushing = platform::Router::of(context()).pushAny(std::move(location));
    co_await pushing;
    auto reloading = load();
    co_await reloading;
  }

  // Asks for the kind of contact, runs the matching form, and reloads only after a save. A dialog
  // or sheet that yields no value ends the method with the list untouched.
  Task<void> addContact() {
    // The provider may hold an empty function. The customer option is then left out, so the choice
    // cannot be "customer" and the call to clientForm below does not meet an empty target.
    const ShowClientFormSheet clientForm = ref().read(clientFormSheetProvider);
    const bool offerCustomer = static_cast<bool>(clientForm);
    auto choosing = showDialog<std::string>(context(), [offerCustomer](BuildContext& dialog) {
      // Built inside the builder because the move at its end empties the vector; a second run of
      // the builder starts from a fresh one.
      std::vector<Node> options;
      if (offerCustomer)
        options.push_back(ListTile({.leading = Icon("person"),
                                    .title = Text("Customer (client)"),
                                    .subtitle = Text("Same as booking clients — used on invoices"),
                                    .onTap = [&dialog] { Navigator::of(dialog).pop(std::string("customer")); }}));
      options.push_back(ListTile({.leading = Icon("store"),
                                  .title = Text("Vendor"),
                                  .subtitle = Text("Supplier for bills only"),
                                  .onTap = [&dialog] { Navigator::of(dialog).pop(std::string("vendor")); }}));
      return Dialog({.title = Text("Add contact"),
                     .content = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min},
                                       std::move(options))});
    });
    auto choice = co_await choosing;
    if (!choice) co_return;
    // The string must equal the one popped by the customer tile. A choice other than "customer"
    // goes on to the vendor dialog, so a third option would need its own branch.
    if (*choice == "customer") {
      auto sheet = clientForm(context());
      auto saved = co_await sheet;
      if (!saved) co_return;
      showFloatingMessage(context(), {.text = "Client saved", .duration = std::chrono::seconds(4)});
      auto reloading = load();
      co_await reloading;
      // Ends the customer path; without it the vendor dialog would open after the client was
      // saved.
      co_return;
    }
    auto asking = showDialog<VendorDraft>(context(), [](BuildContext&) { return make<VendorDialog>(); });
    auto vendor = co_await asking;
    if (!vendor) co_return;
    // The error text is kept outside the try so that one check after it decides: on failure the
    // message is shown and neither the success notice nor the reload runs.
    std::optional<std::string> failure;
    try {
      // Gives the draft away; vendor must not be read after this line.
      auto creating = createVendor(ref().read(accountingServiceProvider), std::move(*vendor));
      co_await creating;
    } catch (...) {
      failure = describeException(std::current_exception());
    }
    if (failure) {
      message(*failure);
      co_return;
    }
    showFloatingMessage(context(), {.text = "Vendor created", .duration = std::chrono::seconds(4)});
    auto reloading = load();
    co_await reloading;
  }

  Node list(const std::vector<AccountingContact>& contacts) {
    if (contacts.empty())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "people",
          .title = "No contacts yet",
          .message = "Add a client — they appear here and when creating invoices",
          .action =
              FilledButton({.action = [this] { return addContact(); }, .label = "Add client", .icon = "person_add"})});
    std::vector<Node> tiles;
    for (const auto& contact : contacts) {
      // Stays empty for a contact without an id, because the statement location cannot be built
      // without one. With id 7 the tile opens /accounting/contacts/7/statement.
      Callback onTap;
      if (contact.id) {
        const std::string location = contactStatementLocation(*contact.id);
        // Copies location, which is gone when this loop pass ends, before a tap can come.
        onTap = [this, location] { detach(openAndReload(location)); };
      }
      tiles.push_back(
          make<widgets::CommerceNavTile>(widgets::CommerceNavTileProps{.title = contact.name.value_or("Contact"),
                                                                       .icon = "person",
                                                                       .onTap = std::move(onTap),
                                                                       .subtitle = contact.subtitle(),
                                                                       .color = kContactGreen}));
    }
    return ListView(
        {Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8}, std::move(tiles))},
        EdgeInsets::ltrb(16, 16, 16, 88));
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    Node body =
        widgets::asyncValueView(answer_, {.loadingMessage = "Loading contacts…", .onRetry = [this] { detach(load()); }},
                                [&](const std::vector<AccountingContact>& contacts) { return list(contacts); });
    // Looked up during build and captured as a plain pointer, so the button handler needs no
    // context.
    platform::Router* router = &platform::Router::of(context);
    return Scaffold(
        {.appBar =
             AppBar({.titleText = "Customers & vendors",
                     .leading = widgets::appBarBackButton(context, "/accounting"),
                     .actions = {IconButton({.onPressed = [router] { detach(router->pushAny("/booking/clients")); },
                                             .icon = "group",
                                             .tooltip = "All clients (booking)"})}}),
         .body = std::move(body),
         .floatingButton = FloatingButton(
             {.action = [this] { return addContact(); }, .icon = "person_add", .tooltip = "Add contact"})});
  }
};

// ---- statement ----

class ContactStatementPageState final : public platform::ConsumerState<ContactStatementPage>,
                                        LoadedPageState<ContactStatement> {
  void initState() override { detach(load()); }

  Task<void> load() {
    setState([&] { answer_ = Answer::loading(); });
    std::optional<ContactStatement> statement;
    std::exception_ptr failure;
    try {
      // The id comes from the page object, so a retry asks for the same contact again.
      auto reading = readContactStatement(ref().read(accountingServiceProvider), widget().contactId);
      statement = co_await reading;
    } catch (...) {
      failure = std::current_exception();
    }
    setState([&] { answer_ = statement ? Answer::data(std::move(*statement)) : Answer::error(failure); });
  }

  // Puts the contact card first, then the Invoices heading and the invoices in the order received.
  // Email and phone rows are added only when present, while the open balance row is there in every
  // case.
  Node statementView(BuildContext& context, const ContactStatement& statement) {
    const auto& t = theme::themeOf(context);
    const AccountingContact& contact = statement.contact;
    std::vector<Node> card;
    if (contact.email) card.push_back(Text(*contact.email, {.style = t.textTheme.bodyMedium}));
    if (contact.phone) card.push_back(Text(*contact.phone, {.style = t.textTheme.bodyMedium}));
    card.push_back(make<widgets::CommerceMetricRow>(widgets::CommerceMetricRowProps{
        .label = "Open balance", .value = statement.openBalanceText + " MWK", .emphasize = true}));
    // card is moved into the highlight card here, so its rows have to be complete by this point.
    std::vector<Node> items = {
        make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
            .title = contact.name.value_or("Customer"),
            .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 6},
                            std::move(card)),
            .icon = "person"}),
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Invoices", .icon = "receipt"})};
    // The heading stays when there are no invoices, and this line of text takes the place of the
    // cards; the loop below then adds nothing.
    if (statement.invoices.empty()) {
      TextStyle small = t.textTheme.bodySmall;
      small.color = t.colorScheme.onSurfaceVariant;
      items.push_back(Text("No invoices for this contact", {.style = small}));
    }
    for (const auto& invoice : statement.invoices) {
      const std::string& status = invoice.status;
      // One lookup feeds both the card and its badge, so the two cannot show different colours for
      // one status.
      const Color color = widgets::CommerceStatusBadge::colorFor(status);
      items.push_back(make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
          .title = invoice.title,
          .icon = "receipt",
          .color = color,
          .subtitle = invoice.issueDate + " · " + status,
          .trailing = Text(invoice.totalText + " MWK", {.style = t.textTheme.titleSmall}),
          .badge =
              make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{.label = status, .color = color})}));
    }
    return ListView({Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                            std::move(items))},
                    EdgeInsets::all(16));
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    Node body = widgets::asyncValueView(
        answer_, {.loadingMessage = "Loading statement…", .onRetry = [this] { detach(load()); }},
        [&](const ContactStatement& statement) { return statementView(context, statement); });
    return Scaffold({.appBar = AppBar({.titleText = "Customer statement",
                                       .leading = widgets::appBarBackButton(context, "/accounting")}),
                     .body = std::move(body)});
  }
};

// ---- aging ----

class ArAgingPageState final : public platform::ConsumerState<ArAgingPage>, LoadedPageState<std::vector<AgingBucket>> {
  void initState() override { detach(load()); }

  Task<void> load() {
    setState([&] { answer_ = Answer::loading(); });
    std::optional<std::vector<AgingBucket>> aging;
    std::exception_ptr failure;
    try {
      auto reading = readArAging(ref().read(accountingServiceProvider));
      aging = co_await reading;
    } catch (...) {
      failure = std::current_exception();
    }
    setState([&] { answer_ = aging ? Answer::data(std::move(*aging)) : Answer::error(failure); });
  }

  // With no buckets only the opening card remains; there is no separate empty state.
  Node agingView(BuildContext& context, const std::vector<AgingBucket>& buckets) {
    const auto& t = theme::themeOf(context);
    TextStyle small = t.textTheme.bodySmall;
    small.color = t.colorScheme.onSurfaceVariant;
    // The styles are copied before they are changed, since the theme is held by const reference.
    // The heavier weight therefore applies to the amounts on this page and not to the shared
    // theme.
    TextStyle amount = t.textTheme.titleMedium;
    amount.fontWeight = 700;
    std::vector<Node> items = {make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
        .title = "Accounts receivable",
        .child = Text("Outstanding invoice balances by age bucket.", {.style = small}),
        .icon = "hourglass_empty",
        .accentColor = kAgingPurple})};
    // Buckets keep the order received, and their amounts arrive as finished text; only the
    // currency is added, so 1200.00 is shown as 1200.00 MWK.
    for (const auto& bucket : buckets)
      items.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
          .child = ListTile(
              {.title = Text(bucket.label), .trailing = Text(bucket.amountText + " MWK", {.style = amount})})}));
    return ListView({Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                            std::move(items))},
                    EdgeInsets::all(16));
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    Node body =
        widgets::asyncValueView(answer_, {.loadingMessage = "Loading AR aging…", .onRetry = [this] { detach(load()); }},
                                [&](const std::vector<AgingBucket>& buckets) { return agingView(context, buckets); });
    return Scaffold(
        {.appBar = AppBar({.titleText = "AR aging", .leading = widgets::appBarBackButton(context, "/accounting")}),
         .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> AccountingContactsPage::createState() const {
  return std::make_unique<AccountingContactsPageState>();
}
std::unique_ptr<StateBase> ContactStatementPage::createState() const {
  return std::make_unique<ContactStatementPageState>();
}
std::unique_ptr<StateBase> ArAgingPage::createState() const { return std::make_unique<ArAgingPageState>(); }

}  // namespace hub::accounting
