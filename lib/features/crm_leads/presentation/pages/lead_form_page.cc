/*
 * Shows one form that creates a lead or edits an existing one. On start it either turns an order
 * into a lead and routes to that lead's edit location, or reads the lead being edited, or opens
 * blank. The record as read stays in loaded_, while the text controllers and three plain members
 * (stage, priority, assignee) hold what the user changes; fill() copies a record into them and
 * fields() collects them again. save() submits the current fields together with the original, so
 * it depends on a finished load.
 */
#include "features/crm_leads/presentation/pages/lead_form_page.h"

#include "core/network/format_api_error.h"
#include "features/crm/data/crm_service.h"
#include "features/crm/data/crm_stages.h"
#include "features/crm/data/crm_team_members.h"
#include "features/crm/data/crm_team_provider.h"
#include "features/crm_leads/data/lead_form_submission.h"
#include "features/crm_leads/locations/lead_locations.h"
#include "platform/json/number_text.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"

namespace hub::crm_leads {

using crm::crmPipelineStagesProvider;
using crm::crmServiceProvider;
using crm::CrmStage;
using crm::CrmStages;
using crm::CrmTeamMember;
using crm::crmTeamMembersProvider;

namespace {

using namespace engine;

// What the form starts from: the lead being edited, or none for a new one.
using Loaded = std::optional<LeadFormOriginal>;

class LeadFormPageState final : public platform::ConsumerState<LeadFormPage> {
 public:
  // initState cannot wait, so start() runs detached; loaded_ begins as loading, which gives the
  // first build something to show meanwhile.
  void initState() override { detach(start()); }

 private:
  bool editing() const { return widget().lead.has_value(); }

  // The order id counts only when no lead was given; with both set the page simply edits the lead.
  // Once an order has become a lead, the router moves to its edit location and nothing is loaded
  // here. A failed conversion falls through to load(), which opens a blank form so the lead can
  // still be typed in.
  Task<void> start() {
    auto service = ref().read(crmServiceProvider);
    if (widget().orderId && !editing()) {
      // Held as text outside the try so that both ways to fail, an exception and an answer without
      // an id, end in the same message.
      std::optional<std::string> failure;
      try {
        auto creating = leadFromOrder(service, *widget().orderId);
        if (auto id = co_await creating) {
          platform::Router::of(context()).go(leadEditLocation(*id));
          co_return;
        }
        failure = "the answer has no lead id";
      } catch (...) {
        failure = formatApiError(std::current_exception());
      }
      showFloatingMessage(context(), {.text = "Could not load order: " + *failure});
    }
    co_await load();
  }

  // Also serves as the retry of the error view. A new lead has nothing to read, but still needs
  // data(nullopt): that counts as a loaded value, and without it save() would return early.
  Task<void> load() {
    if (!editing()) {
      setState([&] { loaded_ = platform::AsyncValue<Loaded>::data(std::nullopt); });
      co_return;
    }
    setState([&] { loaded_ = platform::AsyncValue<Loaded>::loading(); });
    auto service = ref().read(crmServiceProvider);
    try {
      auto reading = readLeadForm(service, *widget().lead);
      LeadFormOriginal lead = co_await reading;
      // Must come before the move into loaded_ below, which leaves lead's contents unspecified. It
      // needs no setState of its own, because the one that follows rebuilds the page.
      fill(lead.fields());
      setState([&] { loaded_ = platform::AsyncValue<Loaded>::data(std::move(lead)); });
    } catch (...) {
      auto error = std::current_exception();
      setState([&] { loaded_ = platform::AsyncValue<Loaded>::error(error); });
    }
  }

  void fill(const LeadFormFields& f) {
    name_.setText(f.name);
    phone_.setText(f.phone);
    email_.setText(f.email);
    company_.setText(f.company);
    source_.setText(f.source);
    orderId_.setText(f.orderId);
    products_.setText(f.productsInterest);
    value_.setText(f.estimatedValue);
    address_.setText(f.address);
    tags_.setText(f.tags);
    notes_.setText(f.notes);
    stage_ = f.stage;
    priority_ = f.priority;
    assignee_ = f.assignee;
    // The assignee goes to both the dropdown's value and the text box, since the member list
    // decides later which of the two is shown. An id of 7 becomes "7", and no assignee becomes an
    // empty text.
    assigneeText_.setText(f.assignee ? std::to_string(*f.assignee) : "");
  }

  // Texts are passed on exactly as typed, untrimmed. Stage, priority and assignee come from
  // members because their controls write there and not to a controller.
  LeadFormFields fields() const {
    return {.name = name_.text(),
            .phone = phone_.text(),
            .email = email_.text(),
            .company = company_.text(),
            .stage = stage_,
            .priority = priority_,
            .source = source_.text(),
            .orderId = orderId_.text(),
            .productsInterest = products_.text(),
            .estimatedValue = value_.text(),
            .address = address_.text(),
            .tags = tags_.text(),
            .notes = notes_.text(),
            .assignee = assignee_};
  }

  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }

  Task<void> save() {
    // Nothing is saved over a lead that did not load: its blank fields
    // would clear it.
    if (!loaded_.hasValue() || loaded_.hasError()) co_return;
    // A snapshot taken before the first wait, so typing during the submit does not alter what is
    // being sent.
    const LeadFormFields f = fields();
    // A name made only of spaces, tabs or line breaks counts as empty, and the save ends before
    // anything is built or sent.
    if (f.name.find_first_not_of(" \t\r\n") == std::string::npos) co_return;
    LeadFormSubmission submission;
    try {
      // value() is dereferenced once, giving the optional inside: empty for a new lead, the record
      // as read for an edit. Input that is refused with invalid_argument is reported by its own
      // text and never reaches the service.
      submission = LeadFormSubmission::of(f, *loaded_.value());
    } catch (const std::invalid_argument& e) {
      message(std::string("Error: ") + e.what());
      co_return;
    }
    auto service = ref().read(crmServiceProvider);
    std::optional<std::string> failure;
    try {
      auto submitting = submitLeadForm(service, widget().lead, std::move(submission));
      co_await submitting;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // A failed submit stays on the page with the controllers untouched, so the user can correct
    // the input and save again.
    if (failure) {
      message("Error: " + *failure);
      co_return;
    }
    message("Lead saved");
    widgets::popOrGo(context(), "/crm");
  }

  // The same count is used as minimum and maximum, so a box keeps its height: 3 for the notes
  // gives a fixed three-line box, and the default 1 stays single-line.
  Node field(TextEditingController& controller, std::string label, KeyboardType keyboard = KeyboardType::Text,
             int lines = 1, std::string helper = {}) {
    return TextField({.controller = &controller,
                      .label = std::move(label),
                      .helper = std::move(helper),
                      .multiline = lines > 1,
                      .minLines = lines,
                      .maxLines = lines,
                      .keyboard = keyboard});
  }

  // With no members to choose from, which includes a member list that failed to load, the user
  // types the id instead. That handler skips setState because the text box already shows its own
  // text through the controller.
  Node assigneeControl(const std::vector<CrmTeamMember>& members) {
    if (members.empty())
      return TextField({.controller = &assigneeText_,
                        .label = "Assigned to (user ID)",
                        .helper = "Optional — enter a Quorvel user ID",
                        .keyboard = KeyboardType::Number,
                        .onChanged = [this](const std::string& text) { assignee_ = platform::parseInteger(text); }});
    // The empty id comes first so that clearing the assignment is a choice like the others.
    // Members without a user id are skipped below: they would carry the same empty value as
    // "Unassigned".
    std::vector<std::pair<std::optional<std::int64_t>, std::string>> items{{std::nullopt, "Unassigned"}};
    for (const auto& member : members)
      if (member.userId) items.push_back({member.userId, member.name});
    return DropdownOf<std::optional<std::int64_t>>(
        {.items = std::move(items),
         .value = assignee_,
         .onChanged = [this](std::optional<std::int64_t> id) { setState([&] { assignee_ = id; }); },
         .label = "Assigned to"});
  }

  Node form(const std::vector<CrmStage>& stages, const std::vector<CrmTeamMember>& members) {
    std::vector<std::pair<std::string, std::string>> stageItems;
    // Tracks whether the lead's own stage is among the pipeline's keys. With keys "new" and "won"
    // and a lead at "trial" it stays false, and "trial" is appended so the dropdown has an item
    // for its current value.
    bool known = false;
    for (const auto& key : CrmStages::stageKeys(stages)) {
      stageItems.push_back({key, CrmStages::label(key, stages)});
      known = known || key == stage_;
    }
    // A stage the pipeline no longer has stays the lead's until one is picked.
    if (!known) stageItems.push_back({stage_, CrmStages::label(stage_, stages)});
    std::vector<Node> rows{
        field(name_, "Name *"),
        field(phone_, "Phone", KeyboardType::Phone),
        field(email_, "Email", KeyboardType::Email),
        field(company_, "Company / business"),
        DropdownOf<std::string>({.items = std::move(stageItems),
                                 .value = stage_,
                                 .onChanged = [this](std::string key) { setState([&] { stage_ = key; }); },
                                 .label = "Stage"}),
        DropdownOf<std::string>({.items = {{"low", "Low"}, {"normal", "Normal"}, {"high", "High"}},
                                 .value = priority_,
                                 .onChanged = [this](std::string key) { setState([&] { priority_ = key; }); },
                                 .label = "Priority"}),
        assigneeControl(members),
        field(source_, "Source (e.g. market, referral)"),
        field(orderId_, "Marketplace order ID (optional)", KeyboardType::Number, 1,
              "Link this lead to an existing order"),
        field(products_, "Products interested in"),
        field(value_, "Estimated value (MWK)", KeyboardType::Decimal),
        field(address_, "Address", KeyboardType::Multiline, 2),
        field(tags_, "Tags (comma-separated)"),
        field(notes_, "Notes", KeyboardType::Multiline, 3),
        FilledButton({.action = [this] { return save(); },
                      .label = editing() ? "Save changes" : "Add lead",
                      .fullWidth = true})};
    return ListView({Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(rows))},
                    EdgeInsets::all(16));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // The stages are not waited for: the form is built with an empty list until they have a value,
    // and the watch rebuilds it when they arrive.
    const auto& stagesValue = ref.watch(crmPipelineStagesProvider);
    const std::vector<CrmStage> stages = stagesValue.hasValue() ? *stagesValue.value() : std::vector<CrmStage>{};
    const auto& membersValue = ref.watch(crmTeamMembersProvider);
    Node body;
    // The first load of the members does hold the form back, so that the assignee control does not
    // turn from a text box into a dropdown while the user is filling it in.
    if (membersValue.isLoading() && !membersValue.hasValue())
      body = widgets::asyncLoadingView({.loadingMessage = "Loading…"});
    else
      body = widgets::asyncValueView(
          loaded_,
          {.loadingMessage = "Loading…",
           .onRetry = [this] { detach(load()); },
           .errorText = [](std::exception_ptr) { return std::string("Failed to load"); }},
          [&](const Loaded&) {
            // The loaded record is ignored here because fill() has already put it into the
            // controllers and members that form() reads.
            return form(stages, membersValue.hasValue() ? *membersValue.value() : std::vector<CrmTeamMember>{});
          });
    return Scaffold({.appBar = AppBar({.titleText = editing() ? "Edit lead" : "Add lead",
                                       .leading = widgets::appBarBackButton(context, "/crm")}),
                     .body = std::move(body)});
  }

  platform::AsyncValue<Loaded> loaded_ = platform::AsyncValue<Loaded>::loading();
  TextEditingController name_, phone_, email_, company_, source_, orderId_, products_, value_, address_, tags_, notes_,
      assigneeText_;
  // Starting choices for a new lead; fill() replaces them when editing. The priority must be one
  // of the keys listed in form().
  std::string stage_ = "new";
  std::string priority_ = "normal";
  std::optional<std::int64_t> assignee_;
};

}  // namespace

std::unique_ptr<StateBase> LeadFormPage::createState() const { return std::make_unique<LeadFormPageState>(); }

}  // namespace hub::crm_leads
