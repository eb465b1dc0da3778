/*
 * Takes the details of one farm's breeding and fertility record and sends them through the flock
 * records service. The fields write into text controllers held by the page state, and the choice
 * of recording group lives beside them in a selection object. Group loading starts with the page
 * and runs again after a visit to the groups page. Saving checks the form and the group choice,
 * builds the record from the controllers, and then either leaves the page or stays on it with a
 * message.
 */
#include "features/farmer/presentation/pages/records/breeding_record_form.h"

#include "core/theme/app_theme_scope.h"
#include "features/farmer/data/record_field_values.h"
#include "features/farmer/data/recording_groups_service.h"
#include "features/farmer/data/records/flock_record_fields.h"
#include "features/farmer/data/records/flock_records_service.h"
#include "features/farmer/presentation/pages/records/record_group_selection.h"
#include "features/farmer/presentation/widgets/record_for_choice.h"
#include "features/farmer/presentation/widgets/record_form_parts.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"

namespace hub::farmer {

using namespace engine;

namespace {

class BreedingRecordFormState final : public platform::ConsumerState<BreedingRecordForm> {
 public:
  // initState cannot wait for a task, so the group load is detached; the first build may run
  // before the groups are there.
  void initState() override {
    recordDate_.setText(todayDayText());
    detach(loadGroups());
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    TextStyle heading = t.textTheme.titleMedium;
    heading.fontWeight = 700;
    // Builds a numeric field. Wrapping the check in std::function gives both arms of the
    // conditional one type, so nullptr becomes an empty function and an optional field has no
    // validator.
    auto count = [](TextEditingController& c, const char* label, bool required) {
      return TextField({.controller = &c,
                        .label = label,
                        .keyboard = KeyboardType::Number,
                        .validator = required ? std::function(positiveCountError) : nullptr});
    };
    std::vector<Node> fields = {
        recordHeaderCard(context, "favorite", "You are entering breeding/fertility data"),
        recordForChoice({.groups = &groups_.groups,
                         .loading = groups_.loading,
                         .byGroup = groups_.byGroup,
                         .selectedGroupId = groups_.groupId,
                         .groupError = groups_.error,
                         .onByGroupChanged = [this](bool on) { setState([&] { groups_.setByGroup(on); }); },
                         .onGroupSelected = [this](std::optional<std::int64_t> id) {
                           setState([&] { groups_.select(id); });
                         },
                         .onSetUpGroups = [this] { detach(openGroups()); }}),
        make<RecordDateField>(&recordDate_, "Record Date *"),
        Text("Breeder Stock", {.style = heading}),
        recordFieldRow({count(maleCount_, "Male Count *", true), count(femaleCount_, "Female Count *", true)}),
        count(parentStockAge_, "Parent Stock Age (weeks)", false),
        TextField({.controller = &breederGroupId_,
                   .label = "Breeder Group ID",
                   .helper = "Optional identifier for this breeder group"}),
        Text("Egg Collection", {.style = heading}),
        recordFieldRow({count(eggsCollected_, "Eggs Collected", false), count(eggsFertile_, "Fertile Eggs", false)}),
        TextField({.controller = &notes_, .label = "Notes", .multiline = true, .minLines = 3, .maxLines = 3}),
        recordSaveButton("Save Record", submitting_, [this] { detach(submit()); }),
    };
    return Scaffold(
        {.appBar = AppBar({.titleText = "Breeding / Fertility Record",
                           .leading = IconButton({.onPressed = [this] { widgets::popOrGo(this->context(), farmLocation()); },
                                                  .icon = "close",
                                                  .tooltip = "Close"}),
                           .actions = {recordGroupsAction(!groups_.groups.empty(), [this] { detach(openGroups()); })}}),
         .body = Form({.controller = &form_, .child = recordFormBody(std::move(fields))})});
  }

 private:
  std::string farmLocation() const { return "/farms/" + std::to_string(widget().farmId); }

  Task<void> loadGroups() {
    auto loading = tryLoadRecordingGroups(ref().read(recordingGroupsServiceProvider), widget().farmId);
    auto loaded = co_await loading;
    setState([&] { groups_.finishLoad(std::move(loaded)); });
  }

  // Waits until the pushed page is done, then loads the groups again so that changes made there
  // reach the choice on this form.
  Task<void> openGroups() {
    auto pushing = platform::Router::of(context()).pushAny(recordingGroupsLocation(widget().farmId));
    co_await pushing;
    auto reloading = loadGroups();
    co_await reloading;
  }

  Task<void> submit() {
    // A second press that arrives before the disabled button is drawn must
    // not send the record twice.
    if (submitting_) co_return;
    // Both checks run before either result is tested, so a bad field and a bad group choice are
    // reported in the same press. groupValid is read right after setState, which therefore has to
    // run its callback before it returns.
    const bool fieldsValid = form_.validate();
    bool groupValid = false;
    setState([&] { groupValid = groups_.validate(); });
    if (!fieldsValid || !groupValid) co_return;
    // No co_await stands between the test of submitting_ and this line, so a second press cannot
    // slip in between them.
    setState([this] { submitting_ = true; });
    std::optional<std::string> failure;
    try {
      const auto day = dayOf(recordDate_.text());
      // Thrown inside the try so that an unreadable date takes the same path as a failed send:
      // nothing is sent and the message is shown below.
      if (!day) throw std::invalid_argument("Record date is not a date");
      // Egg counts that wholeNumberOf cannot read are sent as 0, while an unread parent stock age
      // stays unset, so the two kinds of blank field reach the service differently.
      BreedingRecord record{.farmId = widget().farmId,
                            .recordDate = day,
                            .maleCount = wholeNumberOf(maleCount_.text()).value_or(0),
                            .femaleCount = wholeNumberOf(femaleCount_.text()).value_or(0),
                            .parentStockAgeWeeks = wholeNumberOf(parentStockAge_.text()),
                            .eggsCollected = wholeNumberOf(eggsCollected_.text()).value_or(0),
                            .eggsFertile = wholeNumberOf(eggsFertile_.text()).value_or(0),
                            .breederGroupId = typedOrNone(breederGroupId_.text()),
                            .notes = typedOrNone(notes_.text()),
                            .groupId = groups_.sentGroupId()};
      auto sending = ref().read(flockRecordsServiceProvider)->createBreedingRecord(widget().farmId, std::move(record));
      co_await sending;
    } catch (...) {
      failure = recordErrorMessage(std::current_exception());
    }
    // The page and its typed text stay in place after a failure, and clearing submitting_ lets the
    // user press save again.
    if (failure) {
      setState([this] { submitting_ = false; });
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    // submitting_ stays true on success, so the record cannot be sent again while the page is
    // closing.
    showFloatingMessage(context(), {.text = "Breeding record saved"});
    widgets::popOrGo(context(), farmLocation());
  }

  FormController form_;
  // The widgets receive raw pointers to these controllers, so they must live as long as the state
  // and not inside build.
  TextEditingController recordDate_, maleCount_, femaleCount_, parentStockAge_, eggsCollected_, eggsFertile_,
      breederGroupId_, notes_;
  bool submitting_ = false;
  RecordGroupSelection groups_;
};

}  // namespace

std::unique_ptr<StateBase> BreedingRecordForm::createState() const { return std::make_unique<BreedingRecordFormState>(); }

}  // namespace hub::farmer
