/*
 * Collects one feed usage entry and posts it through the record service. The state starts the
 * loads of batches, groups and feed lots together, and every build derives what it shows from
 * choice_, the loaded lists and the two error texts. A chosen lot goes through applyFeedLot, which
 * writes into choice_, and the lot's scope then decides which group section appears and which
 * group id is sent. Since the loads can finish in any order, the group choice is checked again
 * after the groups arrive and when a lot is unlinked. Saving validates first, then builds the
 * entry from the same choice_.
 */
#include "features/feed_records/presentation/pages/feed_usage_record_form.h"

#include <algorithm>

#include "core/theme/app_theme_scope.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/feed_records/data/feed_lot.h"
#include "features/feed_records/data/feed_lot_choice.h"
#include "features/feed_records/data/feed_lot_fields.h"
#include "features/feed_records/data/feed_lot_service.h"
#include "features/feed_records/data/feed_usage_record_values.h"
#include "features/feed_records/presentation/pages/batch_and_group_form_state.h"
#include "features/feed_records/presentation/providers/feed_lot_remaining_provider.h"
#include "platform/json/number_text.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::feed_records {

using farm_records::RecordDateField;
using farm_records::recordForChoice;
using farm_records::recordGroupError;
using farm_records::recordHeaderCard;
using farm_records::RecordingGroup;
using farm_records::recordSaveButton;
using farm_records::todayDayText;

using namespace engine;

namespace {

// Lots the form offers: the first page of this many.
constexpr int kLotsOffered = 100;

// "B-11 - layer": the batch's number and bird type.
std::string batchLabel(const ActiveBirdBatch& batch) {
  // Both parts are optional: a batch without a number but with the type "layer" reads " - layer",
  // and B-11 without a type reads "B-11 - N/A".
  return batch.batchNumber.value_or("") + " - " + batch.birdType.value_or("N/A");
}

// Keeps the lot, feed type, by-group switch and group together in choice_, so that applying a lot
// can change them in one step. The bird batch is separate, in the base class's batchId_, and
// choosing a lot here does not touch it.
class FeedUsageRecordFormState final : public BatchAndGroupFormState<FeedUsageRecordForm> {
 public:
  void initState() override {
    date_.setText(todayDayText());
    loadBatchesAndGroups();
    // Detached, so the form can be filled in while the lots are still on their way; until they
    // arrive lots() is empty and only the lot section shows progress.
    detach(loadFeedLots());
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& t = theme::themeOf(context);
    // Null both when no lot is chosen and when the chosen id is not among the loaded lots. The
    // sections below take this one pointer, so they agree within a build.
    const FeedLot* lot = activeLot();
    std::optional<double> remaining;
    // The remaining amount is watched only for a lot that was found, keyed by farm and lot. While
    // it loads, or if it has no value, remaining stays empty and the line is left out rather than
    // showing a wrong 0.
    if (lot && choice_.lotId)
      if (const auto& shown = ref.watch(feedLotRemainingProvider({widget().farmId, *choice_.lotId}));
          !shown.isLoading() && shown.hasValue())
        remaining = *shown.value();
    std::vector<Node> fields = {recordHeaderCard(context, "grass", "You are entering feed usage data")};
    fields.push_back(lotSection(t, lot, remaining));
    fields.push_back(recordForSection(t, lot));
    fields.push_back(make<RecordDateField>(&date_, "Date *"));
    // A lot may carry a type of its own; it is shown as it is rather than sent unseen.
    auto feedTypes = feedTypeOptions();
    // The lot's value serves as both key and label, and is added to this build's list only. The
    // none_of test keeps a type that is already an option from appearing twice.
    if (choice_.feedType && std::none_of(feedTypes.begin(), feedTypes.end(),
                                         [&](const auto& option) { return option.first == *choice_.feedType; }))
      feedTypes.push_back({*choice_.feedType, *choice_.feedType});
    fields.push_back(DropdownOf<std::string>({.items = std::move(feedTypes),
                                              .value = choice_.feedType,
                                              .onChanged =
                                                  [this](std::string v) {
                                                    // The error set by the last submit is cleared
                                                    // together with the change, so "Required" does not
                                                    // linger beside a chosen type until the next save.
                                                    setState([&] {
                                                      choice_.feedType = v;
                                                      feedTypeError_.reset();
                                                    });
                                                  },
                                              .label = "Feed Type *",
                                              .errorText = feedTypeError_}));
    // batchField may return nothing, in which case the form simply has no batch field and the
    // entry goes out with batchId_ as it stands.
    if (auto batch = batchField(batchLabel, "Select if this feed is for a specific batch")) fields.push_back(*batch);
    fields.push_back(TextField({.controller = &brand_, .label = "Feed Brand"}));
    fields.push_back(TextField(
        {.controller = &batchIdentifier_, .label = "Feed Batch ID", .helper = "Manufacturer batch identifier"}));
    fields.push_back(TextField({.controller = &quantity_,
                                .label = "Quantity Used (kg) *",
                                .keyboard = KeyboardType::Decimal,
                                .validator = feedQuantityError}));
    // The cost is checked here but handed to the entry as text, unlike the quantity, which submit
    // parses into a number.
    fields.push_back(TextField({.controller = &cost_,
                                .label = "Cost per Unit",
                                .helper = "Use 0 if unknown",
                                .prefixText = "MWK ",
                                .keyboard = KeyboardType::Decimal,
                                .validator = feedCostError}));
    fields.push_back(
        TextField({.controller = &method_, .label = "Feeding Method", .helper = "e.g., Manual, Automatic, etc."}));
    fields.push_back(
        TextField({.controller = &notes_, .label = "Notes", .multiline = true, .minLines = 3, .maxLines = 3}));
    fields.push_back(recordSaveButton("Save Record", [this] { return submit(); }));
    return scaffold(
        "Feed Usage Record", std::move(fields),
        {TextButton({.onPressed = [this] { detach(openFeedLots()); }, .label = "Feed lots", .icon = "inventory_2"})});
  }

 private:
  // Returns a reference in every case, so the empty answer has to be a static vector; a local one
  // would be gone before the caller could read it.
  const std::vector<FeedLot>& lots() const {
    static const std::vector<FeedLot> none;
    return lots_.hasValue() ? *lots_.value() : none;
  }
  // The pointer leads into the vector held by lots_. A reload replaces that vector, so look the
  // lot up again after any co_await instead of keeping the pointer.
  const FeedLot* activeLot() const { return findFeedLot(lots(), choice_.lotId); }

  Node lotSection(const theme::ThemeDescription& t, const FeedLot* lot, std::optional<double> remainingKg) {
    // This covers the first load only, because loadFeedLots never puts lots_ back to loading. A
    // reload therefore leaves the picker in place.
    if (lots_.isLoading()) return LinearProgress();
    // Id 0 stands for "no lot" inside the dropdown only: chooseLot turns it back into an empty
    // lotId. A chosen id that is not among the loaded lots also shows as 0, which matches submit,
    // where no feedLotId is sent for it.
    std::vector<std::pair<std::int64_t, std::string>> items = {{0, "None — standalone entry"}};
    for (const FeedLot& l : lots())
      if (l.id) items.push_back({*l.id, l.pickerLabel});
    std::vector<Node> parts = {Text("Link to feed lot (optional)", {.style = t.textTheme.titleSmall}),
                               DropdownOf<std::int64_t>({.items = std::move(items),
                                                         .value = lot ? choice_.lotId.value_or(0) : 0,
                                                         .onChanged = [this](std::int64_t id) { chooseLot(id); },
                                                         .label = "Feed lot"}),
                               Text("Track consumption against a registered batch; remaining kg updates after save",
                                    {.style = t.textTheme.bodySmall})};
    if (remainingKg)
      parts.push_back(Text("Remaining for this lot (before this entry): " + remainingKgText(*remainingKg)));
    parts.push_back(TextButton({.onPressed =
                                    [this] {
                                      detach(platform::Router::of(context()).pushAny(
                                          farm_detail::farmLocation(widget().farmId, "feed-lots/add")));
                                    },
                                .label = "Register new feed lot",
                                .icon = "add"}));
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 6},
                  std::move(parts));
  }

  Node recordForSection(const theme::ThemeDescription& t, const FeedLot* lot) {
    // Without a lot that fixes the scope the farmer chooses freely between whole farm and group.
    // Everything after this branch dereferences lot, so it relies on both tests being false for a
    // null lot.
    if (!isWholeFarmLot(lot) && !isGroupLot(lot))
      return recordForChoice({.groups = &groups(),
                              .loading = groupsLoading(),
                              .byGroup = choice_.byGroup,
                              .selectedGroupId = choice_.groupId,
                              .groupError = groupError_,
                              .onByGroupChanged =
                                  [this](bool byGroup) {
                                    setState([&] {
                                      choice_.byGroup = byGroup;
                                      // Going back to whole farm drops the group, so switching to
                                      // groups again starts with none selected instead of an id
                                      // picked earlier.
                                      if (!byGroup) choice_.groupId.reset();
                                      groupError_.reset();
                                    });
                                  },
                              .onGroupSelected = [this](std::optional<std::int64_t> id) { selectGroup(id); },
                              .onSetUpGroups = [this] { detach(openGroups()); }});
    if (groupsLoading()) return LinearProgress();
    const std::string name = lot->feedName.value_or("");
    std::vector<Node> parts = {Text("Record for", {.style = t.textTheme.titleSmall})};
    // A whole-farm lot leaves nothing to choose, so a fixed card replaces the chips. Any group
    // still held in choice_ is ignored by submit for such a lot.
    if (isWholeFarmLot(lot)) {
      parts.push_back(make<widgets::QuorvelCard>(
          widgets::QuorvelCardProps{.child = ListTile({.leading = Icon("home"),
                                                       .title = Text("Whole farm"),
                                                       .subtitle = Text("Required by feed lot “" + name + "”")})}));
      return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 6},
                    std::move(parts));
    }
    parts.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = ListTile({.leading = Icon("grid_view"),
                           .title = Text("Recording group (required for this lot)"),
                           .subtitle = Text("Feed lot “" + name + "” applies to selected groups only")})}));
    // Only the lot's own groups can be chosen for its entries.
    const auto offered = offeredGroups();
    // With no group to offer the dropdown is left out, and its error text with it. submit covers
    // that case with a floating message.
    if (!offered.empty()) {
      // As in the lot picker, 0 means nothing chosen: picking group 7 stores 7, while picking
      // "Select group" stores an empty id, which submit then reports as missing.
      std::vector<std::pair<std::int64_t, std::string>> items = {{0, "Select group"}};
      for (const RecordingGroup& g : groups())
        if (g.id && std::find(offered.begin(), offered.end(), *g.id) != offered.end())
          items.push_back({*g.id, g.nameOr("Group")});
      parts.push_back(DropdownOf<std::int64_t>(
          {.items = std::move(items),
           .value = choice_.groupId.value_or(0),
           .onChanged = [this](std::int64_t id) { selectGroup(id ? std::optional<std::int64_t>(id) : std::nullopt); },
           .label = "Recording group",
           .errorText = groupError_}));
    }
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 6},
                  std::move(parts));
  }

  // Shared by the free choice and the lot's own dropdown, so both clear the group error in the
  // same way.
  void selectGroup(std::optional<std::int64_t> id) {
    setState([&] {
      choice_.groupId = id;
      groupError_.reset();
    });
  }

  // Unlinking a lot resets only its id here; the feed type and the by-group switch the lot may
  // have set stay as they are. While the groups are still loading the group check is skipped,
  // since there is no list to check against yet; forgetUnlistedGroups makes it after the load.
  void chooseLot(std::int64_t id) {
    if (id == 0) {
      setState([this] {
        choice_.lotId.reset();
        // The lot's group stays chosen when the farm lists it; one it does not list could not be seen.
        if (!groupsLoading()) forgetUnchosenGroup();
      });
      return;
    }
    applyLot(id);
  }

  // Used by the picker and by the route's preselected lot. When applyFeedLot reports false the
  // errors are left alone. When it reports true the group error goes, as the scope may have
  // changed, but the feed type error goes only if a type is now set; otherwise it still holds.
  void applyLot(std::int64_t id) {
    bool applied = false;
    setState([&] { applied = applyFeedLot(lots(), id, choice_); });
    if (!applied) return;
    setState([this] {
      groupError_.reset();
      if (choice_.feedType) feedTypeError_.reset();
    });
  }

  // Runs once at start and again after the feed lots page. It asks for page 1 with up to 100 lots,
  // so a lot beyond those is neither offered nor preselected.
  Task<void> loadFeedLots() {
    try {
      auto loading = ref().read(feedLotServiceProvider)->listLots(widget().farmId, 1, kLotsOffered);
      auto page = co_await loading;
      setState([&] { lots_ = platform::AsyncValue<std::vector<FeedLot>>::data(std::move(page.lots)); });
    } catch (...) {
      // A failed reload keeps the lots shown; a failed first load offers none.
      if (!lots_.hasValue()) {
        auto error = std::current_exception();
        setState([&] { lots_ = platform::AsyncValue<std::vector<FeedLot>>::error(error); });
      }
      co_return;
    }
    // The route's lot is chosen once; a later reload never overrides what the farmer picked since.
    if (!preselectionDone_ && widget().preselectedFeedLotId && findFeedLot(lots(), widget().preselectedFeedLotId)) {
      // The flag is set only once the lot is found among the loaded ones. If the first load fails
      // or lacks it, a later reload can still apply it.
      preselectionDone_ = true;
      applyLot(*widget().preselectedFeedLotId);
    }
  }

  // Waits for the pushed page before reloading, so that lots changed there are in the list when
  // the farmer is back on the form.
  Task<void> openFeedLots() {
    auto pushing = platform::Router::of(context()).pushAny(farm_detail::farmLocation(widget().farmId, "feed-lots"));
    co_await pushing;
    auto reloading = loadFeedLots();
    co_await reloading;
  }

  // The ids of the groups the entry can be recorded for now.
  std::vector<std::int64_t> offeredGroups() const {
    // A group without an id cannot be sent with an entry, so it is skipped. The rest are passed
    // with the active lot to offeredGroupIds, which has the final say.
    std::vector<std::int64_t> ids;
    for (const RecordingGroup& g : groups())
      if (g.id) ids.push_back(*g.id);
    return offeredGroupIds(ids, activeLot());
  }

  // Tells whether a missing group can be reported beside a field. A group lot counts even when
  // byGroup is off, a whole-farm lot never does, and with no group on offer the answer is false
  // because there is nothing to pick from.
  bool groupChoiceShown() const {
    return (choice_.byGroup || isGroupLot(activeLot())) && !isWholeFarmLot(activeLot()) && !offeredGroups().empty();
  }

  Task<void> submit() {
    // The result is kept and the other two checks still run, so all the errors appear after one
    // press instead of one at a time.
    const bool fieldsValid = form_.validate();
    setState([this] {
      feedTypeError_ = choice_.feedType ? std::nullopt : std::optional<std::string>("Required");
      groupError_ = groupChoiceShown() ? recordGroupError(true, choice_.groupId) : std::nullopt;
    });
    if (!fieldsValid || feedTypeError_ || groupError_) co_return;
    const FeedLot* lot = activeLot();
    // Reached without a group only when groupChoiceShown() was false, so no field is there to
    // carry the error. A group lot that names groups, say {7}, is stopped here with a message; one
    // whose groupIds is empty goes on without a group.
    if (isGroupLot(lot) && !lot->groupIds.empty() && !choice_.groupId) {
      showFloatingMessage(context(), {.text = "Select a recording group for this feed lot"});
      co_return;
    }
    auto day = platform::DateTime::parseIso(date_.text());
    auto quantity = platform::parseNumber(quantity_.text());
    // The parsed values are dereferenced below, so nothing is sent unless both exist. The feed
    // type needs no test here, because an empty one has already set feedTypeError_ and returned.
    if (!day || !quantity) co_return;
    // The lot's scope outranks the switch. With group 4 still in choice_, a whole-farm lot sends
    // no group, a group lot sends 4 even with byGroup off, and without a lot 4 is sent only if
    // byGroup is on.
    const std::optional<std::int64_t> groupId =
        !isWholeFarmLot(lot) && (isGroupLot(lot) || choice_.byGroup) ? choice_.groupId : std::nullopt;
    FeedUsageEntry entry{.farmId = widget().farmId,
                         .day = *day,
                         .feedType = *choice_.feedType,
                         .brand = brand_.text(),
                         .batchIdentifier = batchIdentifier_.text(),
                         .quantityKg = *quantity,
                         .costPerUnit = cost_.text(),
                         .feedingMethod = method_.text(),
                         .notes = notes_.text(),
                         .batchId = batchId_,
                         .groupId = groupId,
                         .feedLotId = lot ? choice_.lotId : std::nullopt};
    auto posting = saveRecord(service()->createFeedUsage(std::move(entry)), "Feed usage record saved");
    co_await posting;
  }

  // After a load of the groups. A group lot's own group stays chosen whether
  // the farm lists it or not: the lot chose it, and its entries need one.
  void forgetUnlistedGroups() override {
    // With a lot for groups {7}, a choice of 7 survives even if the farm lists only {3}. A choice
    // outside the lot's own groups falls through to the ordinary check.
    const FeedLot* lot = activeLot();
    if (isGroupLot(lot)) {
      const auto& own = lot->groupIds;
      if (choice_.groupId && std::find(own.begin(), own.end(), *choice_.groupId) != own.end()) return;
    }
    forgetUnchosenGroup();
  }

  // Without a lot that fixes it, the group must be one the farm lists, and
  // with no group left the chips can only show "Whole farm"; so is the entry.
  void forgetUnchosenGroup() {
    forgetIfUnlisted(choice_.groupId);
    if (groups().empty() && !isGroupLot(activeLot())) choice_.byGroup = false;
  }

  TextEditingController date_, brand_, batchIdentifier_, quantity_, cost_, method_, notes_;
  // Only the first load shows progress; a reload replaces the list when it arrives.
  platform::AsyncValue<std::vector<FeedLot>> lots_ = platform::AsyncValue<std::vector<FeedLot>>::loading();
  // Belongs to this state object, so opening the form anew applies the route's lot again.
  bool preselectionDone_ = false;
  FeedLotChoice choice_;
  // Set by submit and shown by build. Each is cleared as soon as its field changes, and submit
  // works both out afresh.
  std::optional<std::string> feedTypeError_, groupError_;
};

}  // namespace

std::unique_ptr<StateBase> FeedUsageRecordForm::createState() const {
  return std::make_unique<FeedUsageRecordFormState>();
}

}  // namespace hub::feed_records
