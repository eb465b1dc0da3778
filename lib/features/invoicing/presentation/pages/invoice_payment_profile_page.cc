/*
 * Builds the payment details form over a stored profile and writes the edited profile back. The
 * state reads the profile once at start and copies it into the cash flag and three row lists,
 * which are the working copy from then on. Each edit, removal or added row goes through setState,
 * and the next build gathers the rows into a profile again to refresh the preview. Saving gathers
 * them the same way, refuses a profile without a payment method, and closes the page with what the
 * write returned. The fields point straight at controllers inside the rows, so a row has to stay
 * alive as long as a field may use it.
 */
#include "features/invoicing/presentation/pages/invoice_payment_profile_page.h"
#include "features/invoicing/data/invoice_settings_reads.h"
#include "features/invoicing/data/invoice_settings_writes.h"

#include <algorithm>
#include <vector>

#include "core/network/format_api_error.h"
#include "features/accounting/data/accounting_service.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::invoicing {

using namespace engine;

// An added row passes no entry, so the default argument in the header fills it from a default
// PaymentProfileBank.
BankForm::BankForm(const PaymentProfileBank& e)
    : accountName(e.accountName), bankName(e.bankName), accountNumber(e.accountNumber), phone(e.phone) {}
// The values are matched by position, so their order has to follow PaymentProfileBank. All four
// are plain texts of the same type, and a swapped pair would still compile.
PaymentProfileBank BankForm::toEntry() const {
  return {accountName.text(), bankName.text(), accountNumber.text(), phone.text()};
}

MobileForm::MobileForm(const PaymentProfileMobileMoney& e)
    : provider(e.provider), accountName(e.accountName), phone(e.phone) {}
PaymentProfileMobileMoney MobileForm::toEntry() const { return {provider.text(), accountName.text(), phone.text()}; }

UrlForm::UrlForm(const PaymentProfileUrl& e) : label(e.label), url(e.url) {}
PaymentProfileUrl UrlForm::toEntry() const { return {label.text(), url.text()}; }

namespace {

// Rows are held by pointer so that a form keeps its address when the vector grows or closes a gap.
// The text fields and the remove buttons both hold such addresses between builds.
template <typename Form>
using Rows = std::vector<std::unique_ptr<Form>>;

// Two kinds of state live here: stored_ decides whether loading, an error or the form is shown,
// while the flag and the rows hold what the user is editing. Edits don't touch stored_, and the
// form doesn't read the value inside it.
class InvoicePaymentProfilePageState final : public platform::ConsumerState<InvoicePaymentProfilePage> {
  // The stored profile; the form exists only once it has loaded, so a
  // failed load can never be saved over what is stored.
  using Stored = platform::AsyncValue<PaymentProfile>;
  Stored stored_ = Stored::loading();
  // Only a starting value: fill() replaces it with the stored choice before the form is first
  // built.
  bool acceptCash_ = true;
  Rows<BankForm> banks_;
  Rows<MobileForm> mobiles_;
  Rows<UrlForm> links_;
  // A removed row's fields outlive the frame that still shows them.
  Rows<BankForm> retiredBanks_;
  Rows<MobileForm> retiredMobiles_;
  Rows<UrlForm> retiredLinks_;

  // No setState is needed before this first read, because stored_ already starts out as loading.
  void initState() override { reload(); }

  // Nothing waits for the task. load() catches what the read throws and turns it into the error
  // state, so a failed read still reaches the screen.
  void reload() { detach(load()); }

  Task<void> load() {
    std::optional<PaymentProfile> profile;
    std::exception_ptr failure;
    try {
      auto reading = readPaymentProfile(ref().read(accounting::accountingServiceProvider));
      profile = co_await reading;
    } catch (...) {
      failure = std::current_exception();
    }
    // The rows and stored_ change inside one setState, so no build sees loaded data with the old
    // rows.
    setState([&] {
      if (!profile) {
        stored_ = Stored::error(failure);
        return;
      }
      // This has to come before the move on the next line, which would otherwise leave fill() a
      // profile whose lists may already be emptied.
      fill(*profile);
      stored_ = Stored::data(std::move(*profile));
    });
  }

  // Replaces the whole working copy, so anything typed before is dropped. The old rows move to the
  // retired lists instead of being destroyed here, which also frees whatever was retired earlier.
  void fill(const PaymentProfile& profile) {
    acceptCash_ = profile.acceptCash;
    retiredBanks_ = std::move(banks_);
    retiredMobiles_ = std::move(mobiles_);
    retiredLinks_ = std::move(links_);
    // A moved-from vector is only promised to be valid, not empty, so the lists are cleared before
    // new rows are appended.
    banks_.clear();
    mobiles_.clear();
    links_.clear();
    // Stored entries are taken over without checking the limit; that is applied only when a row is
    // added by button. A profile with one bank account and no mobile money gives one filled bank
    // row and, further down, one blank mobile row.
    for (const auto& e : profile.banks) banks_.push_back(std::make_unique<BankForm>(e));
    for (const auto& e : profile.mobileMoney) mobiles_.push_back(std::make_unique<MobileForm>(e));
    for (const auto& e : profile.paymentUrls) links_.push_back(std::make_unique<UrlForm>(e));
    // One row of each of the two usual kinds to start from; links only when stored.
    if (banks_.empty()) banks_.push_back(std::make_unique<BankForm>());
    if (mobiles_.empty()) mobiles_.push_back(std::make_unique<MobileForm>());
  }

  // Reads the controllers afresh on each call, in row order. Blank rows are included as blank
  // entries, so the result can hold more entries than the user filled in. Both the preview and
  // save() use it, which keeps them working from the same values.
  PaymentProfile profile() const {
    PaymentProfile p;
    p.acceptCash = acceptCash_;
    for (const auto& row : banks_) p.banks.push_back(row->toEntry());
    for (const auto& row : mobiles_) p.mobileMoney.push_back(row->toEntry());
    for (const auto& row : links_) p.paymentUrls.push_back(row->toEntry());
    return p;
  }

  Task<void> save() {
    // A snapshot taken before the write starts. It lives in the coroutine until the end, so typing
    // during the wait doesn't alter what is being written.
    const PaymentProfile typed = profile();
    // Checked before the service is called, so a refused profile writes nothing and the page stays
    // open with the rows as they are.
    if (!typed.hasAnyMethod()) {
      showFloatingMessage(context(), {.text = kNoPaymentMethodMessage});
      co_return;
    }
    std::optional<PaymentProfile> stored;
    std::optional<std::string> failure;
    try {
      auto writing = savePaymentProfile(ref().read(accounting::accountingServiceProvider), typed);
      stored = co_await writing;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // After a failed write the page stays open and the rows keep their text, so the user can press
    // save again.
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    showFloatingMessage(context(), {.text = "Payment details saved"});
    // The profile as stored: its payment method keys name the same entries
    // as those of the profile the editor reads back later (empty rows gone).
    auto& router = platform::Router::of(context());
    // When pop reports that it did not close the page, the user is taken to the accounting page
    // instead, and the saved profile is handed to nobody.
    if (!router.pop(*stored)) router.go("/accounting");
  }

  // Rows are found by address, not by index, because indexes shift on removal: once the first of
  // two rows is gone, the second sits at index 0. A target no longer in the list changes nothing.
  // The last row can be removed too, and no blank one takes its place.
  template <typename Form>
  void removeRow(Rows<Form>& rows, Rows<Form>& retired, const Form* target) {
    // Frees the row from the previous removal of this kind. The one removed now then stays in the
    // list until the next removal or the next fill().
    retired.clear();
    setState([&] {
      auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.get() == target; });
      if (it == rows.end()) return;
      retired.push_back(std::move(*it));
      rows.erase(it);
    });
  }

  // The node keeps a pointer to the controller, so pass one that belongs to a row, not a
  // temporary. The controller already holds the new text when a change arrives; the empty setState
  // is there just to rebuild, which brings the preview up to date.
  Node field(TextEditingController& controller, const char* label, const char* hint = "",
             KeyboardType keyboard = KeyboardType::Text) {
    return TextField({.controller = &controller,
                      .label = label,
                      .hint = hint,
                      .keyboard = keyboard,
                      .onChanged = [this](const std::string&) { setState([] {}); }});
  }

  Node rowCard(const std::string& title, Callback onRemove, std::vector<Node> fields) {
    std::vector<Node> children = {
        Row({.crossAxis = CrossAxisAlignment::Center},
            {Expanded(Text(title, {.style = {.fontWeight = 700}})),
             IconButton({.onPressed = std::move(onRemove), .icon = "delete_outline", .tooltip = "Remove"})})};
    for (auto& f : fields) children.push_back(std::move(f));
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
                        std::move(children)),
        .padding = EdgeInsets::all(12),
        .margin = EdgeInsets::ltrb(0, 0, 0, 8)});
  }

  // The callback keeps a reference to rows, so the argument has to be a member list of this state
  // and not a local one.
  template <typename Form>
  Node addButton(const char* label, Rows<Form>& rows) {
    // With one row and a limit of two the label ends in "(1/2)" and the button works; at "(2/2)"
    // it gets an empty callback. Less-than also covers a loaded list that is already over the
    // limit.
    const bool room = rows.size() < kPaymentEntriesPerKind;
    const std::string text =
        std::string(label) + " (" + std::to_string(rows.size()) + "/" + std::to_string(kPaymentEntriesPerKind) + ")";
    // The size is tested again on the press, since the button may have been built before the
    // latest row was added.
    return Align(Alignment::centerLeft(), OutlinedButton({.onPressed = room ? Callback([this, &rows] {
                                                            setState([&] {
                                                              if (rows.size() < kPaymentEntriesPerKind)
                                                                rows.push_back(std::make_unique<Form>());
                                                            });
                                                          })
                                                                            : Callback(),
                                                          .label = text,
                                                          .icon = "add"}));
  }

  Node form() {
    // Computed from the rows on each build, so the preview shows unsaved edits as well.
    const std::string instructions = formatPaymentInstructions(profile());
    std::vector<Node> children = {
        make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
            .title = "Saved for invoices",
            .child = Text("Fill in the bank and mobile money sections below (one row is shown by default). Saved "
                          "details appear on every invoice PDF under Payment instructions.",
                          {.style = {.fontSize = 13}}),
            .icon = "payments"}),
        SizedBox(std::nullopt, 12),
        make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
            .child =
                ListTile({.title = Text("Accept cash"),
                          .subtitle = Text("Include cash on invoice instructions"),
                          .trailing = Switch({.value = acceptCash_,
                                              .onChanged = [this](bool on) { setState([&] { acceptCash_ = on; }); },
                                              .semantics = {.label = "Accept cash"}}),
                          .onTap = [this] { setState([this] { acceptCash_ = !acceptCash_; }); }}),
            .padding = EdgeInsets::all(4)}),
        SizedBox(std::nullopt, 12),
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Bank accounts", .icon = "account_balance"}),
    };
    // Titles are numbered by current position, so after "Bank account 1" is removed the former
    // number 2 takes its title. The remove callback captures the form's own address, which stays
    // valid after this loop variable is gone.
    for (size_t i = 0; i < banks_.size(); ++i) {
      BankForm& row = *banks_[i];
      children.push_back(rowCard("Bank account " + std::to_string(i + 1),
                                 [this, target = &row] { removeRow(banks_, retiredBanks_, target); },
                                 {field(row.bankName, "Bank name", "e.g. National Bank of Malawi"),
                                  field(row.accountName, "Account holder name"),
                                  field(row.accountNumber, "Account number", "", KeyboardType::Number),
                                  field(row.phone, "Phone linked to bank", "", KeyboardType::Phone)}));
    }
    children.push_back(addButton("Add bank account", banks_));
    children.push_back(SizedBox(std::nullopt, 12));
    children.push_back(
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Mobile money", .icon = "phone_android"}));
    for (size_t i = 0; i < mobiles_.size(); ++i) {
      MobileForm& row = *mobiles_[i];
      children.push_back(rowCard(
          "Mobile money " + std::to_string(i + 1),
          [this, target = &row] { removeRow(mobiles_, retiredMobiles_, target); },
          {field(row.provider, "Provider", "e.g. Airtel Money, TNM Mpamba"), field(row.accountName, "Registered name"),
           field(row.phone, "Mobile money phone number", "", KeyboardType::Phone)}));
    }
    children.push_back(addButton("Add mobile money", mobiles_));
    children.push_back(SizedBox(std::nullopt, 12));
    children.push_back(
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Payment links", .icon = "link"}));
    for (size_t i = 0; i < links_.size(); ++i) {
      UrlForm& row = *links_[i];
      children.push_back(rowCard("Payment link " + std::to_string(i + 1),
                                 [this, target = &row] { removeRow(links_, retiredLinks_, target); },
                                 {field(row.label, "Link label (optional)", "e.g. Online payment page"),
                                  field(row.url, "Payment URL", "https://…", KeyboardType::Url)}));
    }
    children.push_back(addButton("Add payment link", links_));
    // The preview section, heading included, is left out while there are no instructions to show.
    if (!instructions.empty()) {
      children.push_back(SizedBox(std::nullopt, 12));
      children.push_back(make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Invoice preview"}));
      children.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
          .child = Text(instructions, {.selectable = true}), .padding = EdgeInsets::all(12)}));
    }
    // The save button sits below the expanded list and not inside it, so it stays in view while
    // the rows scroll.
    return Column({.crossAxis = CrossAxisAlignment::Stretch},
                  {Expanded(ListView(std::move(children), EdgeInsets::ltrb(16, 16, 16, 16))),
                   Padding(EdgeInsets::ltrb(16, 8, 16, 16), FilledButton({.action = [this] { return save(); },
                                                                          .label = "Save payment details",
                                                                          .icon = "save",
                                                                          .fullWidth = true}))});
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    Node body = widgets::asyncValueView(
        stored_,
        {.loadingMessage = "Loading payment details…",
         .onRetry =
             [this] {
               // reload() leaves stored_ alone until the read has finished, so the reloading state
               // is set first to show that the retry has begun.
               setState([this] { stored_ = stored_.asReloading(); });
               reload();
             },
         .errorText = [](std::exception_ptr e) { return "Could not load payment details: " + formatApiError(e); }},
        [this](const PaymentProfile&) { return form(); });
    return Scaffold({.appBar = AppBar({.titleText = "Payment details",
                                       .leading = widgets::appBarBackButton(context, "/accounting")}),
                     .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> InvoicePaymentProfilePage::createState() const {
  return std::make_unique<InvoicePaymentProfilePageState>();
}

}  // namespace hub::invoicing
