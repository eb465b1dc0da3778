/*
 * Creates or edits one invoice or quote in a single form. load() reads the reference data and, for
 * an existing document, the stored invoice into draft_ and payment_; the form sections then bind
 * to those fields, and their callbacks write back inside setState so that totals and labels are
 * recomputed on the next build. save() checks the draft, turns it into a request, creates or
 * updates the document depending on documentId(), sends it when asked, and replaces this page with
 * the document's own page. The customer picker is a bottom sheet that hands its result back as a
 * CustomerPick. Code after a co_await checks mounted() before it touches the page, because the
 * page may have closed in the meantime.
 */
#include "features/invoicing/presentation/pages/invoice_editor_page.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/network/format_api_error.h"
#include "core/utils/text.h"
#include "engine/ui/ui.h"
#include "features/accounting/data/accounting_service.h"
#include "features/accounting/data/books_reads.h"
#include "features/accounting/presentation/providers/client_form_sheet_provider.h"
#include "features/crm/data/crm_service.h"
#include "features/farms/data/farm_list_service.h"
#include "features/invoicing/data/invoice_editor_sources.h"
#include "features/invoicing/data/invoice_saves.h"
#include "features/invoicing/domain/invoice_branding.h"
#include "features/invoicing/domain/invoice_draft.h"
#include "features/invoicing/domain/invoice_editor_rules.h"
#include "features/invoicing/domain/payment_profile.h"
#include "features/invoicing/locations/invoice_locations.h"
#include "platform/intl/date_format.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_metric_row.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::invoicing {

using namespace engine;
using accounting::AccountingContact;

namespace {

// Handed to the app bar's back button as its fallback location.
constexpr const char* kEditorFallback = "/accounting/invoices";
// Shown when unticking one branding flag would leave both off.
constexpr const char* kEditorFarmFlagMessage = "Show farm logo or farm name — at least one is required";
// Shared by the plain messages and the "Undo" message, so it is also the time given for bringing
// replaced instructions back.
constexpr auto kEditorMessageTime = std::chrono::seconds(4);

// Drops the time of day; together with localDay() it converts between the draft's DateTime values
// and the date picker's plain days.
CalendarDate calendarDay(const platform::DateTime& t) { return {t.year(), t.month(), t.day()}; }
platform::DateTime localDay(const CalendarDate& d) { return platform::DateTime::local(d.year, d.month, d.day); }
// std::clamp needs first <= last, otherwise its behaviour is undefined, so callers must order the
// bounds. With a first day of 2020-01-01, a stored 2019-12-31 opens the picker on 2020-01-01.
CalendarDate clampDay(CalendarDate day, CalendarDate first, CalendarDate last) { return std::clamp(day, first, last); }

// ---- the customer picker ----

// What the picker closed with: a customer, or the wish to add a client.
struct CustomerPick {
  // Left empty when addClient is set; pickContact() therefore looks at addClient before it uses
  // this id.
  std::optional<std::int64_t> customerId;
  bool addClient = false;
};

struct CustomerPickerProps {
  // The sheet's own copy of the list, so a change to the page's customers does not reach a sheet
  // that is already open.
  std::vector<AccountingContact> customers;
  // Shows the "Add client" button; pickContact() sets it when a client form is available to open.
  bool canAddClient = false;
};

class CustomerPickerSheet final : public StatefulComponent {
 public:
  explicit CustomerPickerSheet(CustomerPickerProps props) : props(std::move(props)) {}
  CustomerPickerProps props;
  std::unique_ptr<StateBase> createState() const override;
};

// Keeps the search text as its sole state. The visible rows are derived from it on each build, so
// nothing else has to be kept in step.
class CustomerPickerSheetState final : public State<CustomerPickerSheet> {
  // Released with the sheet.
  TextEditingController search_;

  // The second line shows the e-mail, or the phone when the e-mail is missing or empty, or nothing
  // when both are. The context is the sheet's, and the tap callback keeps a reference to it for
  // closing the sheet.
  Node row(BuildContext& context, const AccountingContact& customer) {
    std::string detail = customer.email.value_or("");
    if (detail.empty()) detail = customer.phone.value_or("");
    // Copied so that the callback does not hold on to the customer, which belongs to a list local
    // to the builder and is gone by the time of a tap.
    const auto id = customer.id;
    return ListTile({.leading = Icon("person_outline"),
                     .title = Text(customer.name.value_or("")),
                     .subtitle = detail.empty() ? Node() : Text(detail),
                     .onTap = [&context, id] {
                       // A customer without an id cannot be put on an invoice, so the tap is
                       // ignored and the sheet stays open.
                       if (id) Navigator::of(context).pop(CustomerPick{.customerId = id});
                     }});
  }

  Node build(BuildContext&) override {
    // The builder's scroll controller goes to the list at the end, which ties the list's scrolling
    // to the sheet that contains it.
    return DraggableSheet(
        {.initial = 0.7, .min = 0.4, .max = 0.95, .builder = [this](BuildContext& sheet, ScrollController& scroll) {
           std::vector<Node> header = {
               Expanded(Text("Select customer", {.style = {.fontSize = 18, .fontWeight = 700}}))};
           // Closes the sheet with addClient instead of opening the form from here; the page opens
           // the client form once the sheet is gone.
           if (widget().props.canAddClient)
             header.push_back(
                 TextButton({.onPressed = [&sheet] { Navigator::of(sheet).pop(CustomerPick{.addClient = true}); },
                             .label = "Add client",
                             .icon = "person_add"}));
           Node clear;
           // Tests the untrimmed text, so a search of just spaces still gets a clear button, while
           // the empty-list message further down trims and treats it as no search.
           if (!search_.text().empty())
             clear = IconButton({.onPressed = [this] { setState([this] { search_.clear(); }); },
                                 .icon = "clear",
                                 .tooltip = "Clear search"});
           // The field's onChanged runs an empty setState: the controller already holds the new
           // text, and the rebuild is what refilters the list and shows or hides the clear button.
           std::vector<Node> children = {
               Row({.crossAxis = CrossAxisAlignment::Center}, std::move(header)),
               TextField({.controller = &search_,
                          .hint = "Search by name, email, or phone…",
                          .prefixIcon = "search",
                          .suffix = std::move(clear),
                          .onChanged = [this](const std::string&) { setState([] {}); },
                          .autofocus = true,
                          .semantics = {.label = "Search customers"}}),
           };
           // Filters the full list again on each build, so deleting characters brings customers
           // back.
           const auto found = filterCustomers(widget().props.customers, search_.text());
           if (found.empty())
             children.push_back(
                 Padding(EdgeInsets::all(24),
                         Center(Text(trim(search_.text()).empty() ? "No customers yet" : "No customers match"))));
           for (const auto& customer : found) children.push_back(row(sheet, customer));
           return ListView(std::move(children), EdgeInsets::all(16), &scroll);
         }});
  }
};

std::unique_ptr<StateBase> CustomerPickerSheet::createState() const {
  return std::make_unique<CustomerPickerSheetState>();
}

// ---- the editor ----

class InvoiceEditorPageState final : public platform::ConsumerState<InvoiceEditorPage> {
  // The reference data and, in edit mode, the stored document. A failed
  // customer or invoice load leaves nothing to save: the stored document is
  // never replaced by initial values.
  platform::AsyncValue<bool> loaded_ = platform::AsyncValue<bool>::loading();
  // Text fields hold pointers to the controllers inside this draft, so it is filled in place and
  // has to live as long as the form that shows it.
  InvoiceDraft draft_;
  // Also the source of the selected customer's name and e-mail, so a customer has to be in this
  // list before chooseCustomer() selects it.
  std::vector<AccountingContact> customers_;
  std::vector<farms::FarmChoice> farms_;
  // When empty, the template section is left out of the form.
  std::vector<InvoiceTemplateMeta> templates_;
  // The saved payment profile plus the method keys chosen for this document. request() copies the
  // keys into the draft just before saving.
  PaymentChoice payment_;
  // The instructions last written from the chosen methods: text that
  // differs from them was typed by the user.
  std::string generatedInstructions_;
  // Text for the quote banner; without a name the banner falls back to the lead's number.
  std::optional<std::string> leadName_;
  // The document a create of this page made: later saves update it.
  std::optional<std::int64_t> createdId_;

  const InvoiceEditorArgs& args() const { return widget().args; }
  // Decides between create and update in save(): empty means nothing is stored yet. The id the
  // page was opened with takes precedence over one created here.
  std::optional<std::int64_t> documentId() const { return args().invoiceId ? args().invoiceId : createdId_; }
  // Looks at the page's arguments and not at createdId_, so a page that has just created a
  // document but failed to send it has no preview button yet.
  bool isEdit() const { return args().invoiceId.has_value(); }
  // True for a stored quote and for a page opened from a lead, even before that quote exists.
  bool quoteFlow() const { return draft_.isQuote() || args().leadId.has_value(); }
  // A quote for a lead not yet stored: its request carries only the farm,
  // the lines and the notes, so nothing else is offered.
  bool newLeadQuote() const { return !documentId() && args().leadId.has_value(); }
  // No status means a document not stored yet. With a status other than "draft" or "sent" the
  // fields turn read-only and the action bar disappears.
  bool editable() const { return !draft_.status || *draft_.status == "draft" || *draft_.status == "sent"; }
  // Looked up on each call, so it follows changes to both the customer list and the selection
  // without a cached value to refresh.
  std::optional<std::string> selectedEmail() const { return customerEmail(customers_, draft_.contactId); }

  // Starts the load without waiting for it; until it finishes, loaded_ makes the page show its
  // loading view.
  void initState() override { detach(load()); }

  void message(std::string text) {
    showFloatingMessage(context(), {.text = std::move(text), .duration = kEditorMessageTime});
  }

  // ---- loading ----

  Task<void> load() {
    // The retry button also lands here, so an earlier error gives way to the loading view before
    // the sources are read again.
    setState([this] { loaded_ = platform::AsyncValue<bool>::loading(); });
    InvoiceEditorSources sources;
    try {
      auto reading = readInvoiceEditorSources(ref().read(accounting::accountingServiceProvider),
                                              ref().read(farms::farmListServiceProvider), args().invoiceId);
      sources = co_await reading;
    } catch (...) {
      // The exception itself is stored in loaded_, which makes the body show the error with a
      // retry button. The draft is left untouched.
      const auto error = std::current_exception();
      if (mounted()) setState([&] { loaded_ = platform::AsyncValue<bool>::error(error); });
      co_return;
    }
    // A lead is read just for a new document; when an invoice id is present the lead id is ignored
    // here.
    std::optional<QuoteLead> lead;
    if (!args().invoiceId && args().leadId) {
      auto reading = readQuoteLead(ref().read(crm::crmServiceProvider), *args().leadId);
      lead = co_await reading;
    }
    if (!mounted()) co_return;
    // All fields change in one setState, so no build sees, for example, a selected customer
    // without the list it is looked up in.
    setState([&] {
      customers_ = std::move(sources.customers);
      draft_.taxCodes = std::move(sources.taxCodes);
      farms_ = std::move(sources.farms);
      templates_ = std::move(sources.templates);
      // Starts from an empty choice so that a reload does not carry over methods ticked before.
      // The profile must be in place before hydrate(), which asks payment_ whether there are
      // methods.
      payment_ = PaymentChoice{};
      payment_.profile = sources.profile;
      if (sources.stored) {
        hydrate(*sources.stored);
      } else if (payment_.hasMethods()) {
        // A new document starts with the profile's methods chosen and their text written. No
        // "Undo" is offered, because the user has not typed anything yet.
        payment_.init();
        regenerateInstructions(false);
      }
      if (lead) fillFromLead(*lead);
      // Applied to new documents alone; an existing one keeps its stored customer.
      if (!args().invoiceId && args().contactId) draft_.contactId = args().contactId;
      // With exactly one farm there is nothing to choose, so it is preselected, also for a stored
      // document that has none. With two or more the field stays on "No farm selected".
      if (!draft_.farmId && farms_.size() == 1) draft_.farmId = farms_.front().id;
      // Having a value here is what shows the form and lets save() proceed, so it is set together
      // with the data it vouches for.
      loaded_ = platform::AsyncValue<bool>::data(true);
    });
  }

  // A stored document fills the page; its saved payment methods are chosen
  // again when the profile still has them.
  void hydrate(const StoredInvoice& invoice) {
    // Runs inside the caller's setState: from load() for a stored document and from save() after a
    // quote was created for a lead.
    invoice.fill(draft_);
    // Forgetting the generated text makes stored instructions count as typed. If "Pay cash" was
    // stored and a method is then toggled, the replacement comes with an "Undo".
    generatedInstructions_.clear();
    if (!payment_.hasMethods()) return;
    // The keys have to be chosen before any text is generated, since the text is written from the
    // chosen methods.
    payment_.init(invoice.paymentMethodKeys());
    // Stored instructions are kept as they are; blank ones, including those of just spaces, are
    // filled from the chosen methods.
    if (trim(draft_.paymentInstructions.text()).empty()) regenerateInstructions(false);
  }

  // Runs after the defaults are in place and overrides just what the lead supplies. When the lead
  // has neither products nor a value, the draft's starting lines remain.
  void fillFromLead(const QuoteLead& lead) {
    if (lead.name) leadName_ = *lead.name;
    if (lead.productsInterest || lead.estimatedValueText) {
      // The old lines are parked in retiredLines instead of being destroyed, as in removeLine().
      // Moving them out leaves empty pointers behind, so the vector must be cleared right away.
      for (auto& line : draft_.lines) draft_.retiredLines.push_back(std::move(line));
      draft_.lines.clear();
      // Products and value share one line: a lead with products "Maize" and value "5000" gives a
      // line described "Maize" with unit price "5000". The value is taken over as text and goes
      // through the same number check at saving as typed input.
      auto line = std::make_unique<InvoiceLineDraft>();
      if (lead.productsInterest) line->description.setText(*lead.productsInterest);
      if (lead.estimatedValueText) line->unitPrice.setText(*lead.estimatedValueText);
      draft_.lines.push_back(std::move(line));
    }
    // Notes that are already there win over the lead's.
    if (lead.notes && draft_.notes.text().empty()) draft_.notes.setText(*lead.notes);
  }

  // ---- payment methods ----

  // Writes the chosen methods' instructions; a text the user typed that this
  // replaces can be brought back with "Undo".
  void regenerateInstructions(bool offerUndo) {
    // Changes the draft without a setState of its own, so callers wrap it in theirs. When there is
    // no text to write, the current instructions stay.
    auto text = payment_.regenerated();
    if (!text) return;
    const std::string before = draft_.paymentInstructions.text();
    // Compares trimmed texts. If "Bank A" was generated, a field holding "Bank A " does not count
    // as typed, but "Bank A, ref 12" does. A blank field has nothing worth restoring.
    const bool handTyped = !trim(before).empty() && trim(before) != trim(generatedInstructions_);
    draft_.paymentInstructions.setText(*text);
    // Recorded together with the field, so that the next call can tell this text from one the user
    // has edited.
    generatedInstructions_ = *text;
    // No message when the replacement makes no difference beyond surrounding spaces.
    if (!offerUndo || !handTyped || trim(before) == trim(*text)) return;
    showFloatingMessage(
        context(), {.text = "Payment instructions replaced",
                    .duration = kEditorMessageTime,
                    .action = FloatingMessageAction{.label = "Undo", .onPressed = [this, before] {
                                                      // The message can still be on screen after the page
                                                      // has closed.
                                                      if (!mounted()) return;
                                                      // generatedInstructions_ keeps the generated text,
                                                      // so the restored one still counts as typed and the
                                                      // next replacement offers "Undo" again.
                                                      setState([&] { draft_.paymentInstructions.setText(before); });
                                                    }}});
  }

  // The choice must change before the text is regenerated, because the text follows the chosen
  // keys. The key is the one listed by enumeratePaymentMethodKeys().
  void togglePaymentMethod(const std::string& key, bool on) {
    setState([&] {
      payment_.toggle(key, on);
      regenerateInstructions(true);
    });
  }

  // Starts the choice over from the profile, dropping what was ticked by hand, and rewrites the
  // instructions to match.
  void applySavedPaymentProfile() {
    if (!payment_.hasMethods()) return;
    setState([&] {
      payment_.init();
      regenerateInstructions(true);
    });
  }

  // The details page returns the saved profile as its route result. Closing it without a result
  // changes nothing here; a result replaces the profile and starts the choice of methods over,
  // since the old keys may no longer exist in it.
  Task<void> openPaymentProfile() {
    auto opening = platform::Router::of(context()).push<PaymentProfile>("/accounting/payment-details");
    auto saved = co_await opening;
    if (!saved || !mounted()) co_return;
    setState([&] {
      payment_.profile = *saved;
      payment_.init();
      regenerateInstructions(true);
    });
  }

  // ---- customer ----

  Task<void> pickContact() {
    // Read once, so that the sheet's "Add client" button and the later call depend on the same
    // function. An empty function hides the button.
    const accounting::ShowClientFormSheet clientForm = ref().read(accounting::clientFormSheetProvider);
    CustomerPickerProps props{.customers = customers_, .canAddClient = static_cast<bool>(clientForm)};
    auto picking = showModalBottomSheet<CustomerPick>(
        context(), [props](BuildContext&) { return make<CustomerPickerSheet>(props); }, {.scrollControlled = true});
    auto picked = co_await picking;
    // Dismissing the sheet gives no pick and leaves the current customer selected.
    if (!picked || !mounted()) co_return;
    if (picked->addClient) {
      auto adding = addClientAsCustomer(clientForm);
      co_await adding;
      co_return;
    }
    setState([&] { chooseCustomer(picked->customerId); });
  }

  // Expects to run inside setState and with the customer already in customers_. Switching to a
  // customer without an e-mail also clears the e-mail wish, so it does not linger unseen;
  // switching to one with an address does not turn it on.
  void chooseCustomer(std::optional<std::int64_t> id) {
    draft_.contactId = id;
    if (!selectedEmail()) draft_.emailClient = false;
  }

  // Gets from a new client to a selected customer in one of two ways: directly when the form
  // returns an accounting contact id, otherwise by reading the customers again and finding the one
  // linked to the client.
  Task<void> addClientAsCustomer(accounting::ShowClientFormSheet clientForm) {
    if (!clientForm) co_return;
    auto opening = clientForm(context());
    auto result = co_await opening;
    if (!result || !mounted()) co_return;
    if (result->accountingContactId) {
      // Builds the list entry from the form's own result, which saves reading the customers again.
      AccountingContact record{.id = *result->accountingContactId,
                               .name = result->name,
                               .email = result->email,
                               .phone = result->phone,
                               .farmerClientId = result->id};
      setState([&] {
        // Added before it is chosen: chooseCustomer() looks the e-mail up in this list and would
        // otherwise find none and clear the e-mail wish.
        customers_.push_back(std::move(record));
        chooseCustomer(result->accountingContactId);
      });
      co_return;
    }
    std::vector<AccountingContact> fetched;
    try {
      auto fetching =
          accounting::readContacts(ref().read(accounting::accountingServiceProvider), std::string("customer"));
      fetched = co_await fetching;
    } catch (...) {
      co_return;  // the list stays as it was
    }
    if (!mounted()) co_return;
    // The first customer linked to the new client is selected. When none is linked, the fresh list
    // is dropped and both the old list and the selection stay.
    for (const auto& customer : fetched)
      if (customer.farmerClientId == result->id) {
        const auto id = customer.id;
        setState([&] {
          // The new list goes in before the choice, for the same lookup in chooseCustomer().
          customers_ = fetched;
          chooseCustomer(id);
        });
        co_return;
      }
  }

  // ---- farm, dates ----

  void setShowFarmLogo(bool on) {
    // With the name already off, unticking the logo is refused with a message and the flag keeps
    // its value. Turning a flag on needs no check.
    if (!on && !draft_.showFarmName) {
      message(kEditorFarmFlagMessage);
      return;
    }
    setState([&] { draft_.showFarmLogo = on; });
  }

  void setShowFarmName(bool on) {
    // Mirror of setShowFarmLogo(): the name can go as long as the logo stays.
    if (!on && !draft_.showFarmLogo) {
      message(kEditorFarmFlagMessage);
      return;
    }
    setState([&] { draft_.showFarmName = on; });
  }

  // Offers days from 2020-01-01 to 365 days from now. A stored date outside that range is clamped
  // for the picker's starting day alone; the draft changes when a day is picked.
  Task<void> pickIssueDate() {
    const CalendarDate first{2020, 1, 1};
    const CalendarDate last = calendarDay(platform::DateTime::now().addDays(365));
    auto picking = showDatePicker(
        context(), {.initial = clampDay(calendarDay(draft_.issueDate), first, last), .first = first, .last = last});
    auto picked = co_await picking;
    if (!picked || !mounted()) co_return;
    setState([&] {
      // Set first, because the due date is then compared with the new issue date. Issue 10 May,
      // due 20 May: moving the issue date to 25 May moves the due date to 25 May as well, while an
      // issue date of 15 May leaves it. An empty due date stays empty.
      draft_.issueDate = localDay(*picked);
      // A due date before the issue date would be refused: it follows.
      if (draft_.dueDate && accounting::localDayText(*draft_.dueDate) < accounting::localDayText(draft_.issueDate))
        draft_.dueDate = draft_.issueDate;
    });
  }

  Task<void> pickDueDate() {
    const CalendarDate first = calendarDay(draft_.issueDate);
    // Keeps last from falling before first, which the clamp below relies on. For an issue date 800
    // days ahead, the 730-day limit would end too early, so the issue date becomes the one day on
    // offer.
    const CalendarDate last = std::max(first, calendarDay(platform::DateTime::now().addDays(730)));
    auto picking = showDatePicker(
        context(), {.initial = clampDay(calendarDay(draft_.dueDate.value_or(draft_.issueDate)), first, last),
                    .first = first,
                    .last = last});
    auto picked = co_await picking;
    if (!picked || !mounted()) co_return;
    // The picker's first day is the issue date, so the picked day cannot precede it.
    setState([&] { draft_.dueDate = localDay(*picked); });
  }

  // ---- saving ----

  // The bodies as the draft stands, with the methods chosen for it.
  InvoiceSaveRequest request(bool markSent) {
    // Must come before the request is built, which reads the draft; the ticked methods live in
    // payment_ until this point.
    draft_.paymentMethodKeys = payment_.keys;
    return InvoiceSaveRequest::of(draft_, markSent, selectedEmail().has_value(),
                                  payment_.resolved(draft_.paymentInstructions.text()));
  }

  // A text that is not a number would be sent as 0 or 1: refused.
  std::optional<std::string> unreadableMessage() const {
    // Reports just the first problem; the next one surfaces at the next attempt to save.
    const auto unreadable = draft_.unreadableNumbers();
    if (unreadable.empty()) return std::nullopt;
    const auto& first = unreadable.front();
    const std::string problem = first.tooLarge ? std::string(": ") + kAmountTooLargeMessage : " is not a number";
    if (!first.line) return "Invoice discount" + problem;
    return "Line " + std::to_string(*first.line + 1) + ": " + first.field + problem;
  }

  // Shared by both buttons; markSent tells "Save draft" from sending. The checks run before any
  // call to the service and leave the page as it is when one fails, so the user can correct the
  // draft and try again.
  Task<void> save(bool markSent) {
    if (!loaded_.hasValue()) co_return;
    if (auto problem = unreadableMessage()) {
      message(*problem);
      co_return;
    }
    // Built once and moved into whichever of the two calls below runs, so it must not be used
    // after that.
    InvoiceSaveRequest saving = request(markSent);
    if (!saving.hasLines()) {
      message("Add at least one line item");
      co_return;
    }
    // A draft may be stored with descriptions missing; sending may not. Lines without any content
    // are passed over, so an empty extra line does not block the send.
    if (markSent)
      for (const auto& line : draft_.lines)
        if (line->hasContent() && trim(line->description.text()).empty()) {
          message("Each line item needs a description before sending");
          co_return;
        }
    // Taken before the first wait, so the e-mail request and the closing message describe the
    // draft as it was when the button was pressed.
    const auto email = selectedEmail();
    const bool emailRequested = draft_.emailClient && email.has_value();
    auto service = ref().read(accounting::accountingServiceProvider);
    InvoiceSaveAnswer answer;
    std::optional<std::string> failure;
    try {
      // Nothing stored yet: create the document, then send it if that is still needed.
      if (!documentId()) {
        auto creating = createInvoiceDocument(service, std::move(saving), args().leadId);
        answer = co_await creating;
        // From here on this page edits the document it made: a retry after
        // a failed send must not make a second one.
        if (answer.id) {
          // Set as soon as the id is known and without a mounted check, because the send below
          // needs it even if the page has closed.
          createdId_ = answer.id;
          // The creating request for a lead carries part of the draft, so the page is refilled
          // from the stored quote. From here newLeadQuote() is false, the full form appears, and a
          // later save starts from the stored values.
          if (args().leadId && mounted()) setState([&] { hydrate(answer.stored); });
        }
        // The create may already have answered "sent"; a second call is then skipped.
        if (markSent && createdId_ && answer.status != "sent") {
          auto sending = sendInvoiceDocument(service, *createdId_, false);
          answer = co_await sending;
        }
      } else {
        // The branch above handled the empty case, so an id is present here, either from the
        // page's arguments or from an earlier create.
        const std::int64_t id = *documentId();
        auto updating = updateInvoiceDocument(service, id, std::move(saving), markSent);
        answer = co_await updating;
        // An invoice that is already "sent" still gets the e-mail asked for.
        if (markSent && (answer.status != "sent" || emailRequested)) {
          // This answer replaces the update's, so the closing message and the target page come
          // from the last call made.
          auto sending = sendInvoiceDocument(service, id, emailRequested);
          answer = co_await sending;
        }
      }
    } catch (...) {
      // Kept as text and shown after the mounted check. Whatever succeeded before the failure
      // stands: with createdId_ set, the next attempt is an update.
      failure = formatApiError(std::current_exception());
    }
    if (!mounted()) co_return;
    if (failure) {
      message(*failure);
      co_return;
    }
    message(invoiceSavedMessage(markSent, answer.emailSent, emailRequested, email.value_or("")));
    // Replaces the editor instead of stacking on top of it, so going back does not return to the
    // finished form. Without an id in the answer the page stays open.
    if (answer.id) platform::Router::of(context()).replace(invoiceLocation(*answer.id));
  }

  // ---- the page ----

  std::string title() const {
    // The stored number can be shown once the load is done; until then, and after a failed load,
    // an existing document is titled "Edit invoice", even if it is a quote.
    if (!args().invoiceId) return args().leadId ? "New quote" : "New invoice";
    if (!loaded_.hasValue()) return "Edit invoice";
    if (draft_.invoiceNumber) return *draft_.invoiceNumber;
    return draft_.isQuote() ? "Edit quote" : "Edit invoice";
  }

  Node card(Node child) {
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = std::move(child), .padding = EdgeInsets::all(12), .margin = EdgeInsets::ltrb(0, 0, 0, 8)});
  }

  Node column(std::vector<Node> children, double spacing = 8) {
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = spacing},
                  std::move(children));
  }

  Node section(std::string title, std::string icon = {}) {
    return make<widgets::SectionHeader>(
        widgets::SectionHeaderProps{.title = std::move(title), .icon = std::move(icon)});
  }

  // An empty onChanged is how callers in this page make the box read-only. An empty subtitle adds
  // no second row.
  Node checkRow(std::string title, std::string subtitle, bool value, ValueChanged<bool> onChanged) {
    std::vector<Node> rows = {Checkbox({.value = value, .onChanged = std::move(onChanged), .label = std::move(title)})};
    if (!subtitle.empty())
      rows.push_back(Padding(EdgeInsets::ltrb(32, 0, 0, 0), Text(std::move(subtitle), {.style = {.fontSize = 12}})));
    return column(std::move(rows), 2);
  }

  Node quoteBanner() {
    // A stored quote is described as such even when a lead id is present. Otherwise the detail is
    // the lead's name or, for lead 7 without one, "Lead #7".
    std::string heading = draft_.isQuote() ? "This is a sales quote" : "Creating quote for lead";
    std::string detail = draft_.isQuote() ? "Promote to invoice when the customer accepts"
                         : leadName_      ? *leadName_
                                          : "Lead #" + std::to_string(args().leadId.value_or(0));
    return card(ListTile({.leading = Icon("request_quote"), .title = Text(heading), .subtitle = Text(detail)}));
  }

  // In a read-only document the row gets an empty callback and no chevron, and the e-mail option
  // is left out.
  Node customerSection(bool canEdit) {
    std::vector<Node> out = {section("Customer", "person")};
    const auto email = selectedEmail();
    const auto name = customerName(customers_, draft_.contactId);
    // Tells three cases apart: the address when there is one, "No email on file" for a chosen
    // customer without one, and "Bill to" when nobody is chosen.
    const std::string subtitle = email ? *email : draft_.contactId ? "No email on file" : "Bill to";
    out.push_back(card(ListTile({.leading = Icon("person_outline"),
                                 .title = Text(name.value_or("Select customer")),
                                 .subtitle = Text(subtitle),
                                 .trailing = canEdit ? Icon("chevron_right") : Node(),
                                 .onTap = canEdit ? Callback([this] { detach(pickContact()); }) : Callback()})));
    if (canEdit)
      out.push_back(
          card(checkRow("Email invoice to client",
                        email ? "Send to " + *email + " when you save" : "Select a customer with an email address",
                        draft_.emailClient,
                        email ? ValueChanged<bool>([this](bool on) { setState([&] { draft_.emailClient = on; }); })
                              : ValueChanged<bool>())));
    return column(std::move(out));
  }

  Node farmSection(bool canEdit) {
    // The empty id stands for "no farm". Farms without an id are skipped, since they could not be
    // told apart from that entry.
    std::vector<std::pair<std::optional<std::int64_t>, std::string>> items = {{std::nullopt, "No farm selected"}};
    for (const auto& farm : farms_)
      if (farm.id) items.emplace_back(*farm.id, farm.label);
    // The dropdown's value is an optional inside an optional: the outer one says that something is
    // selected, and an empty inner one selects "No farm selected".
    std::vector<Node> out = {
        section("Farm", "agriculture"),
        DropdownOf<std::optional<std::int64_t>>(
            {.items = std::move(items),
             .value = std::optional<std::optional<std::int64_t>>(draft_.farmId),
             .onChanged = canEdit ? ValueChanged<std::optional<std::int64_t>>([this](std::optional<std::int64_t> id) {
               setState([&] {
                 draft_.farmId = id;
                 // Clearing the farm puts both flags back on, so the next farm starts with logo
                 // and name shown and the rule of at least one still holds.
                 if (!id) draft_.showFarmLogo = draft_.showFarmName = true;
               });
             })
                                  : ValueChanged<std::optional<std::int64_t>>(),
             .label = "Invoice for farm"}),
        Text("Choose which farm branding appears on the PDF", {.style = {.fontSize = 12}}),
    };
    // The flags concern a chosen farm, so their boxes appear once there is one.
    if (draft_.farmId && canEdit)
      out.push_back(
          card(column({checkRow("Show farm logo", "", draft_.showFarmLogo, [this](bool on) { setShowFarmLogo(on); }),
                       checkRow("Show farm name", "Hides the farm name text only — location and email still appear",
                                draft_.showFarmName, [this](bool on) { setShowFarmName(on); })})));
    return column(std::move(out));
  }

  // Takes no canEdit because form() leaves it out of read-only documents. An empty template id
  // means the account default.
  Node templateSection() {
    std::vector<std::pair<std::optional<std::string>, std::string>> items = {{std::nullopt, "Account default"}};
    for (const auto& meta : templates_) items.emplace_back(meta.templateId, meta.displayName);
    return column(
        {DropdownOf<std::optional<std::string>>(
             {.items = std::move(items),
              .value = std::optional<std::optional<std::string>>(draft_.templateId),
              .onChanged = [this](std::optional<std::string> id) { setState([&] { draft_.templateId = id; }); },
              .label = "Invoice template"}),
         Text("Leave as account default or pick a layout for this invoice", {.style = {.fontSize = 12}})});
  }

  Node datesSection(bool canEdit) {
    // "Same day" stands for a missing due date; the draft itself keeps it empty.
    const std::string due = draft_.dueDate ? platform::formatDate(*draft_.dueDate, "yMMMd") : "Same day";
    return column({section("Dates & reference", "event"),
                   ListTile({.leading = Icon("calendar_today"),
                             .title = Text("Issue date"),
                             .subtitle = Text(platform::formatDate(draft_.issueDate, "yMMMd")),
                             .onTap = canEdit ? Callback([this] { detach(pickIssueDate()); }) : Callback()}),
                   ListTile({.leading = Icon("event"),
                             .title = Text("Due date"),
                             .subtitle = Text(due),
                             .onTap = canEdit ? Callback([this] { detach(pickDueDate()); }) : Callback()}),
                   TextField({.controller = &draft_.reference, .label = "PO / reference number", .enabled = canEdit})});
  }

  // Segment 1 is the fixed amount and segment 0 the percentage; a type other than kFixedDiscount
  // shows as "%". Switching changes the type alone, so a typed "10" turns from 10% into MWK 10.
  Node discountToggle(const std::string& type, bool canEdit, std::function<void(std::string)> onChanged) {
    return Segmented({.segments = {{.label = "%"}, {.label = "MWK"}},
                      .selected = {type == kFixedDiscount ? 1 : 0},
                      .onChanged = canEdit
                                       ? std::function<void(std::vector<int>)>([onChanged](std::vector<int> picked) {
                                           // An empty selection is ignored, which keeps the
                                           // current type.
                                           if (!picked.empty())
                                             onChanged(picked.front() == 1 ? kFixedDiscount : kPercentDiscount);
                                         })
                                       : std::function<void(std::vector<int>)>(),
                      .semantics = {.label = "Discount type"}});
  }

  void removeLine(InvoiceLineDraft* target) {
    // At least one line stays in the form. The delete button is hidden for a single line as well;
    // this check covers a call that still arrives.
    if (draft_.lines.size() < 2) return;
    setState([&] {
      auto& lines = draft_.lines;
      auto it = std::find_if(lines.begin(), lines.end(), [&](const auto& line) { return line.get() == target; });
      if (it == lines.end()) return;
      // Kept alive because text fields already built still point to this line's controllers;
      // destroying it here would leave them with dangling pointers.
      draft_.retiredLines.push_back(std::move(*it));
      lines.erase(it);
    });
  }

  Node lineCard(std::size_t index, bool canEdit) {
    // The lines sit behind unique_ptr, so this address stays valid when the vector grows or
    // shrinks. The callbacks below rely on that when they capture &line.
    InvoiceLineDraft& line = *draft_.lines[index];
    // The controller already holds the typed text; the empty setState makes the line total and the
    // invoice totals recompute.
    const auto redraw = [this](const std::string&) { setState([] {}); };
    // Limits the characters of the discount field. Quantity and unit price have no such filter,
    // and what is typed there is checked when saving.
    const std::vector<InputFilter> digits = {InputFilter::allow("[0-9.]")};
    std::vector<Node> heading = {Expanded(Text("Line " + std::to_string(index + 1), {.style = {.fontWeight = 700}}))};
    if (canEdit && draft_.lines.size() > 1)
      heading.push_back(IconButton({.onPressed = [this, target = &line] { removeLine(target); },
                                    .icon = "delete_outline",
                                    .tooltip = "Remove line",
                                    .style = {.foreground = Color(0xFFC62828)}}));
    std::vector<Node> fields = {
        Row({.crossAxis = CrossAxisAlignment::Center}, std::move(heading)),
        TextField({.controller = &line.description, .label = "Description *", .enabled = canEdit}),
        Row({.spacing = 8}, {Expanded(TextField({.controller = &line.quantity,
                                                 .label = "Qty",
                                                 .keyboard = KeyboardType::Decimal,
                                                 .onChanged = redraw,
                                                 .enabled = canEdit})),
                             Expanded(TextField({.controller = &line.unitPrice,
                                                 .label = "Unit price",
                                                 .keyboard = KeyboardType::Decimal,
                                                 .onChanged = redraw,
                                                 .enabled = canEdit}))}),
    };
    // Without tax codes there is nothing to pick, so the field is left out. An empty code is the
    // "No tax" entry.
    if (!draft_.taxCodes.empty()) {
      std::vector<std::pair<std::optional<std::string>, std::string>> items = {{std::nullopt, "No tax"}};
      for (auto& [code, label] : draft_.taxCodeChoices()) items.emplace_back(std::move(code), std::move(label));
      fields.push_back(DropdownOf<std::optional<std::string>>(
          {.items = std::move(items),
           .value = std::optional<std::optional<std::string>>(line.taxCode),
           .onChanged = canEdit ? ValueChanged<std::optional<std::string>>(
                                      [this, target = &line](std::optional<std::string> code) {
                                        setState([&] { target->taxCode = code; });
                                      })
                                : ValueChanged<std::optional<std::string>>(),
           .label = "Tax code"}));
    }
    // Label and suffix follow the discount type, so the same number is read either as an amount or
    // as a percentage.
    const bool fixed = line.discountType == kFixedDiscount;
    fields.push_back(Row({.crossAxis = CrossAxisAlignment::Center, .spacing = 8},
                         {discountToggle(line.discountType, canEdit,
                                         [this, target = &line](std::string type) {
                                           setState([&] { target->discountType = std::move(type); });
                                         }),
                          Expanded(TextField({.controller = &line.discountValue,
                                              .label = fixed ? "Line discount (MWK)" : "Line discount (%)",
                                              .suffixText = fixed ? "MWK" : "%",
                                              .filters = digits,
                                              .keyboard = KeyboardType::Decimal,
                                              .onChanged = redraw,
                                              .enabled = canEdit}))}));
    fields.push_back(Row(
        {Expanded(Text("Line total")), Text(invoiceAmountText(draft_.lineNet(line)), {.style = {.fontWeight = 700}})}));
    return card(column(std::move(fields)));
  }

  Node linesSection(bool canEdit) {
    // In a read-only document both the action label and its callback are empty, so the header
    // offers no "Add line".
    std::vector<Node> out = {make<widgets::SectionHeader>(widgets::SectionHeaderProps{
        .title = "Line items",
        .actionLabel = canEdit ? "Add line" : "",
        .onAction = canEdit ? Callback([this] {
          // Appending may reallocate the vector, but that moves just the pointers; the existing
          // lines keep their addresses and their controllers.
          setState([this] { draft_.lines.push_back(std::make_unique<InvoiceLineDraft>()); });
        })
                            : Callback(),
        .icon = "list"})};
    for (std::size_t i = 0; i < draft_.lines.size(); ++i) out.push_back(lineCard(i, canEdit));
    return column(std::move(out));
  }

  // withDiscount is false for a new lead quote, whose request has no invoice discount; the input
  // is then left out, while the summary card still shows its row.
  Node totalsSection(bool canEdit, bool withDiscount) {
    std::vector<Node> rows = {section("Totals", "calculate")};
    if (withDiscount) {
      const bool fixed = draft_.invoiceDiscountType == kFixedDiscount;
      rows.push_back(Row({.crossAxis = CrossAxisAlignment::Center, .spacing = 8},
                         {discountToggle(draft_.invoiceDiscountType, canEdit,
                                         [this](std::string type) {
                                           setState([&] { draft_.invoiceDiscountType = std::move(type); });
                                         }),
                          Expanded(TextField({.controller = &draft_.invoiceDiscount,
                                              .label = fixed ? "Invoice discount (MWK)" : "Invoice discount (%)",
                                              .suffixText = fixed ? "MWK" : "%",
                                              .filters = {InputFilter::allow("[0-9.]")},
                                              .keyboard = KeyboardType::Decimal,
                                              .onChanged = [this](const std::string&) { setState([] {}); },
                                              .enabled = canEdit}))}));
    }
    const auto metric = [](std::string label, std::string value, bool emphasize = false) {
      return make<widgets::CommerceMetricRow>(widgets::CommerceMetricRowProps{
          .label = std::move(label), .value = std::move(value), .emphasize = emphasize});
    };
    // Zero shows as a dash, any other amount with a minus sign in front. All the amounts are
    // computed from the draft on each build.
    const auto discount = draft_.discountAmount();
    rows.push_back(card(column({metric("Subtotal", invoiceAmountText(draft_.subtotal())),
                                metric("Invoice discount", discount ? "-" + invoiceAmountText(discount) : "—"),
                                metric("Tax", invoiceAmountText(draft_.taxTotal())), Divider(),
                                metric("Total due", invoiceAmountText(draft_.grandTotal()), true)})));
    return column(std::move(rows));
  }

  // With withPayment false the section shrinks to the notes, which are offered in both cases.
  Node paymentSection(bool canEdit, bool withPayment) {
    std::vector<Node> out;
    if (withPayment) {
      std::vector<Node> heading = {
          Expanded(Text("Payment instructions (shown on invoice)", {.style = {.fontWeight = 700}}))};
      if (canEdit)
        heading.push_back(
            TextButton({.onPressed = [this] { detach(openPaymentProfile()); }, .label = "Manage details"}));
      out.push_back(section("Payment & notes", "payments"));
      out.push_back(Row({.crossAxis = CrossAxisAlignment::Center}, std::move(heading)));
      // Has to hold before the profile is dereferenced in the loop below. Without methods the free
      // instruction text is still offered.
      if (payment_.hasMethods()) {
        if (canEdit)
          out.push_back(Align(Alignment::centerLeft(), TextButton({.onPressed = [this] { applySavedPaymentProfile(); },
                                                                   .label = "Select all saved methods"})));
        out.push_back(Text("Payment methods on this invoice"));
        // Lists the profile's methods, ticked or not. The key is copied into each callback,
        // because the loop variable is gone when the box is tapped.
        for (const auto& key : enumeratePaymentMethodKeys(*payment_.profile))
          out.push_back(checkRow(labelForPaymentMethodKey(*payment_.profile, key),
                                 subtitleForPaymentMethodKey(*payment_.profile, key), payment_.chosen(key),
                                 canEdit ? ValueChanged<bool>([this, key](bool on) { togglePaymentMethod(key, on); })
                                         : ValueChanged<bool>()));
      }
      out.push_back(TextField({.controller = &draft_.paymentInstructions,
                               .label = "Payment instructions",
                               .hint = "Bank transfer, mobile money, cash, etc.",
                               .multiline = true,
                               .maxLines = 5,
                               .enabled = canEdit}));
    } else {
      out.push_back(section("Notes", "notes"));
    }
    out.push_back(TextField({.controller = &draft_.notes,
                             .label = "Internal / footer notes",
                             .multiline = true,
                             .maxLines = 2,
                             .enabled = canEdit}));
    return column(std::move(out));
  }

  Node collectionSection(bool canEdit) {
    std::vector<std::pair<std::optional<std::string>, std::string>> items = {{std::nullopt, "Not applicable"},
                                                                             {"pending_pickup", "Pending pickup"},
                                                                             {"pending_delivery", "Pending delivery"},
                                                                             {"collected", "Collected / delivered"}};
    std::vector<Node> out = {
        section("Collection", "local_shipping"),
        Text("For paid invoices where the customer has not collected goods yet."),
        DropdownOf<std::optional<std::string>>(
            {.items = std::move(items),
             .value = std::optional<std::optional<std::string>>(draft_.collectionStatus),
             .onChanged = canEdit ? ValueChanged<std::optional<std::string>>([this](std::optional<std::string> status) {
               setState([&] { draft_.collectionStatus = status; });
             })
                                  : ValueChanged<std::optional<std::string>>(),
             .label = "Collection status"})};
    // An empty status equals neither text, so "Not applicable" shows no location field. Choosing
    // "collected" hides the field as well, but the text typed there stays in the draft.
    const auto& status = draft_.collectionStatus;
    if (status == "pending_pickup" || status == "pending_delivery")
      out.push_back(TextField({.controller = &draft_.collectionLocation,
                               .label = status == "pending_pickup" ? "Pickup location" : "Delivery address or area",
                               .hint = "e.g. Main farm gate, Area 25",
                               .enabled = canEdit}));
    return column(std::move(out));
  }

  Node form() {
    const bool canEdit = editable();
    // False for a quote about to be created for a lead: customer, template, dates and collection
    // are then left out, and totals and payment are shortened.
    const bool full = !newLeadQuote();
    std::vector<Node> children;
    if (quoteFlow()) children.push_back(quoteBanner());
    if (draft_.status)
      children.push_back(
          Align(Alignment::centerLeft(),
                make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{
                    .label = *draft_.status, .color = widgets::CommerceStatusBadge::colorFor(*draft_.status)})));
    if (full) children.push_back(customerSection(canEdit));
    children.push_back(farmSection(canEdit));
    // Needs a full form, at least one template and an editable document.
    if (full && !templates_.empty() && canEdit) children.push_back(templateSection());
    if (full) children.push_back(datesSection(canEdit));
    children.push_back(linesSection(canEdit));
    children.push_back(totalsSection(canEdit, full));
    children.push_back(paymentSection(canEdit, full));
    // Collection concerns invoices, so a stored quote does not show it.
    if (full && !draft_.isQuote()) children.push_back(collectionSection(canEdit));
    return ListView({column(std::move(children), 12)}, EdgeInsets::all(16));
  }

  // Both actions return the save task itself, and they share one actionKey so that they are
  // treated as the same running action.
  Node actionBar() {
    // Depends on the flow, the e-mail wish and whether an address exists, so it changes as the
    // customer or the e-mail box does.
    const std::string sendLabel = markSentButtonLabel(quoteFlow(), draft_.emailClient, selectedEmail().has_value());
    // One save at a time: both buttons wait while either runs.
    Node draftButton = OutlinedButton(
        {.action = [this] { return save(false); }, .label = "Save draft", .icon = "save", .actionKey = "invoice/save"});
    Node sendButton = FilledButton(
        {.action = [this] { return save(true); }, .label = sendLabel, .icon = "send", .actionKey = "invoice/save"});
    return Padding(EdgeInsets::all(12),
                   Row({.spacing = 12}, {Expanded(std::move(draftButton)), Expanded(std::move(sendButton))}));
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    std::vector<Node> actions;
    // The preview needs an id to navigate to, which isEdit() guarantees. It is pushed on top, so
    // the editor and its unsaved draft remain underneath.
    if (isEdit())
      actions.push_back(IconButton(
          {.onPressed =
               [this] { detach(platform::Router::of(this->context()).pushAny(invoiceLocation(*args().invoiceId))); },
           .icon = "visibility",
           .tooltip = "Preview"}));
    // Shows the loading text, the error with a retry that runs load() again, or the form,
    // depending on loaded_.
    Node body =
        widgets::asyncValueView(loaded_, {.loadingMessage = "Loading invoice…", .onRetry = [this] { detach(load()); }},
                                [&](bool) { return form(); });
    // The action bar is absent while loading, after a failed load and for a read-only document, so
    // there is no save button in those states.
    return Scaffold({.appBar = AppBar({.titleText = title(),
                                       .leading = widgets::appBarBackButton(context, kEditorFallback),
                                       .actions = std::move(actions)}),
                     .body = std::move(body),
                     .bottomBar = loaded_.hasValue() && editable() ? actionBar() : Node()});
  }
};

}  // namespace

std::unique_ptr<StateBase> InvoiceEditorPage::createState() const { return std::make_unique<InvoiceEditorPageState>(); }

}  // namespace hub::invoicing
