/*
 * Collects a new bird batch and posts it for the page's farm. Opening the form fills in today's
 * date and starts loading the incubator batches and the recording groups. The state of the
 * incubator load decides whether build shows a loading message, a source dropdown or neither. On
 * saving, send reads the controllers again, turns their text into a BirdBatch and passes it to the
 * service. The shared base class supplies the scaffold, the save button and the group choice.
 */
#include "features/flock_records/presentation/pages/bird_batch_record_form.h"

#include <array>

#include "features/farm_records/presentation/widgets/record_form_parts.h"
#include "features/flock_records/data/flock_record_fields.h"
#include "features/flock_records/data/flock_records_service.h"
#include "features/flock_records/presentation/pages/flock_record_form_state.h"
#include "platform/state/async_value.h"
#include "shared/widgets/loading_widget.h"

namespace hub::flock_records {

using farm_records::RecordDateField;
using farm_records::recordHeaderCard;
using farm_records::todayDayText;

using namespace engine;

namespace {

// The label is what the dropdown shows; the value is what the form stores and sends as the bird
// type.
struct BirdTypeChoice {
  const char* label;
  const char* value;
};
constexpr std::array<BirdTypeChoice, 4> kBirdTypes = {
    {{"Chick", "chick"}, {"Grower", "grower"}, {"Layer", "layer"}, {"Broiler", "broiler"}}};

class BirdBatchRecordFormState final : public FlockRecordFormState<BirdBatchRecordForm> {
 public:
  void initState() override {
    startDate_.setText(todayDayText());
    sourceBatchId_.reset();
    // Nothing waits for this task, so the form can be filled in while the list is still on its
    // way. That is also why loadIncubatorBatches handles a failed request itself.
    detach(loadIncubatorBatches());
    loadGroupsOnOpening();
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    std::vector<Node> fields = {
        recordHeaderCard(context, "pets", "You are entering bird batch data"),
        groupChoice(),
        TextField({.controller = &batchNumber_,
                   .label = "Batch Number *",
                   .helper = "Unique identifier for this batch",
                   .validator = [](const std::string& t) -> std::optional<std::string> {
                     if (t.empty()) return "Required";
                     return std::nullopt;
                   }}),
        TextField({.controller = &source_, .label = "Source", .helper = "e.g., Hatch, Purchase, Transfer"}),
    };
    // When the load has failed or brought no batches, neither branch runs and the field is missing
    // from the form, leaving sourceBatchId_ empty.
    if (incubatorBatches_.isLoading()) {
      fields.push_back(
          make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{.message = "Loading incubator batches..."}));
    } else if (!knownIncubatorBatches().empty()) {
      fields.push_back(sourceBatchDropdown());
    }
    fields.push_back(make<RecordDateField>(&startDate_, "Start Date *"));
    // The text is checked by the same rule that send applies: "0" and "12.5" are refused, "1"
    // passes.
    fields.push_back(TextField({.controller = &initialQuantity_,
                                .label = "Initial Quantity *",
                                .helper = "Number of birds in this batch",
                                .keyboard = KeyboardType::Number,
                                .validator = positiveCountError}));
    fields.push_back(birdTypeDropdown());
    fields.push_back(
        TextField({.controller = &notes_, .label = "Notes", .multiline = true, .minLines = 3, .maxLines = 3}));
    fields.push_back(saveButton());
    return scaffold("Bird Batch Record", std::move(fields));
  }

 private:
  // Those loaded; none while loading or when the load failed.
  const std::vector<IncubatorBatch>& knownIncubatorBatches() const {
    // Static because the method returns a reference: a local empty vector would be gone by the
    // time the caller reads it.
    static const std::vector<IncubatorBatch> none;
    return incubatorBatches_.hasValue() ? *incubatorBatches_.value() : none;
  }

  Node sourceBatchDropdown() {
    const auto& batches = knownIncubatorBatches();
    // Entry 0 is "None", so the batch at position i of the list sits at entry i + 1. The selection
    // below and onChanged both rely on this shift.
    std::vector<DropdownItem> items = {{.label = "None"}};
    int selected = 0;
    for (std::size_t i = 0; i < batches.size(); ++i) {
      items.push_back({.label = batches[i].sourceLabel()});
      // The first test matters for batches without an id: two empty optionals compare equal, so
      // such a batch would show as selected while nothing is chosen.
      if (sourceBatchId_ && batches[i].id == sourceBatchId_) selected = static_cast<int>(i) + 1;
    }
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 4},
                  {Dropdown({.items = std::move(items),
                             .selected = selected,
                             .onChanged =
                                 [this](int i) {
                                   // The list is looked up when the choice is made rather than
                                   // captured, as a reference taken during build could point into
                                   // a list that has since been replaced. Entry 3 picks known[2];
                                   // "None" or an entry past the end clears the choice.
                                   const auto& known = knownIncubatorBatches();
                                   setState([&] {
                                     if (i <= 0 || static_cast<std::size_t>(i) > known.size())
                                       sourceBatchId_.reset();
                                     else
                                       sourceBatchId_ = known[static_cast<std::size_t>(i) - 1].id;
                                   });
                                 },
                             .label = "Source Incubator Batch (Optional)"}),
                   Text("If this batch came from an incubator")});
  }

  Node birdTypeDropdown() {
    std::vector<DropdownItem> items;
    // With -1 no entry is selected. The list has no "None" entry, and birdType_ starts empty, so a
    // batch can be saved without a type.
    int selected = -1;
    for (std::size_t i = 0; i < kBirdTypes.size(); ++i) {
      items.push_back({.label = kBirdTypes[i].label});
      // An empty birdType_ equals none of the values, which leaves the selection at -1.
      if (birdType_ == kBirdTypes[i].value) selected = static_cast<int>(i);
    }
    return Dropdown({.items = std::move(items),
                     .selected = selected,
                     .onChanged =
                         [this](int i) {
                           if (i < 0 || static_cast<std::size_t>(i) >= kBirdTypes.size()) return;
                           setState([&] { birdType_ = kBirdTypes[static_cast<std::size_t>(i)].value; });
                         },
                     .label = "Bird Type"});
  }

  Task<void> loadIncubatorBatches() {
    // Set before the request starts, so that build can show the loading message in place of the
    // dropdown.
    setState([this] { incubatorBatches_ = incubatorBatches_.asReloading(); });
    try {
      auto loading = ref().read(flockRecordsServiceProvider)->incubatorBatchChoices(farmId());
      auto loaded = co_await loading;
      setState([&] { incubatorBatches_ = IncubatorBatches::data(std::move(loaded)); });
    } catch (...) {
      // The source stays optional: without the list the batch saves without one.
      const auto failure = std::current_exception();
      setState([&] { incubatorBatches_ = incubatorBatches_.withError(failure); });
    }
  }

  // An ordinary function that returns the service's task, not a coroutine: the exceptions below
  // are thrown by the call itself, before a request is made, and not when the task is awaited.
  Task<void> send() override {
    // The range is tested here as well as in the field's validator, so the optional is known to
    // hold a value of at least 1 when it is dereferenced for both quantities.
    const auto quantity = wholeNumberOf(initialQuantity_.text());
    if (!quantity || *quantity < 1) throw std::invalid_argument("Initial quantity must be positive");
    const auto start = dayOf(startDate_.text());
    if (!start) throw std::invalid_argument("Start date is not a date");
    // Blank source and notes become none through typedOrNone, while the batch number is passed on
    // as typed because its validator requires it. The initialisers must keep the order of
    // BirdBatch's members.
    BirdBatch batch{.farmId = farmId(),
                    .batchNumber = batchNumber_.text(),
                    .source = typedOrNone(source_.text()),
                    .startDate = start,
                    .initialQuantity = *quantity,
                    // A new batch still has every bird it started with.
                    .currentQuantity = *quantity,
                    .status = "active",
                    .birdType = birdType_,
                    .notes = typedOrNone(notes_.text()),
                    .sourceBatchId = sourceBatchId_,
                    .groupId = groups_.sentGroupId()};
    // The farm id travels twice, in the request's path and in the batch's body; both come from
    // farmId().
    return ref().read(flockRecordsServiceProvider)->createBirdBatch(farmId(), std::move(batch));
  }

  std::string savedMessage() const override { return "Bird batch record saved"; }

  TextEditingController batchNumber_, source_, startDate_, initialQuantity_, notes_;
  using IncubatorBatches = platform::AsyncValue<std::vector<IncubatorBatch>>;
  // Starts as a loaded, empty list, a state in which build shows no source field.
  IncubatorBatches incubatorBatches_ = IncubatorBatches::data({});
  // Holds the batch's id rather than its place in the list, so the choice still points to the same
  // batch if the list is loaded in another order.
  std::optional<std::int64_t> sourceBatchId_;
  std::optional<std::string> birdType_;
};

}  // namespace

std::unique_ptr<StateBase> BirdBatchRecordForm::createState() const {
  return std::make_unique<BirdBatchRecordFormState>();
}

}  // namespace hub::flock_records
