/*
 * Edits egg production either as one whole-farm entry (single_) or as one row per recording group
 * (rows_). initState fills in what the widget brings and starts loadGroups, which rebuilds the
 * rows and, for a day edit, goes on to loadDay, which picks the body from the stored entries.
 * groups_, rows_, groupLogIds_ and groupSnapshots_ are parallel: index i means the same group in
 * each, so they must change together. The whole-farm body saves through submit and the group body
 * through submitBatch, which hands edits of stored group records to submitDayEdit. A failed save
 * leaves the inputs for another try.
 */
#include "features/farm_records/presentation/pages/egg_production_record_form.h"

#include "core/theme/app_theme_scope.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/farm_records/data/egg_price_defaults_service.h"
#include "features/farm_records/data/egg_production_service.h"
#include "features/farm_records/data/egg_production_values.h"
#include "features/farm_records/data/record_field_values.h"
#include "features/farm_records/data/recording_groups_service.h"
#include "features/farm_records/presentation/widgets/record_for_choice.h"
#include "features/farm_records/presentation/widgets/record_form_parts.h"
#include "features/seller_tools/presentation/widgets/log_to_list_dialog.h"
#include "platform/intl/date_format.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::farm_records {

using namespace engine;

namespace {

constexpr const char* kEditTitle = "Edit egg production";
constexpr const char* kNewTitle = "Egg Production Record";
constexpr const char* kDayEditHeader =
    "All recording groups are listed below—same as when adding. Edit any row; empty groups stay at zero until you "
    "save.";
constexpr const char* kAddingHeader = "Enter eggs per group. Totals are calculated for the day.";

// The twelve inputs of one entry: the whole-farm body's, or one group row's.
struct EggEntryInputs {
  TextEditingController collected, broken, sold, stored, sizeS, sizeM, sizeL, sizeXl, priceS, priceM, priceL, priceXl;

  // The values are matched to EggInputs by position. All twelve are texts, so a swapped pair would
  // still compile and save under the wrong field.
  EggInputs read() const {
    return {collected.text(), broken.text(), sold.text(),   stored.text(), sizeS.text(),  sizeM.text(),
            sizeL.text(),     sizeXl.text(), priceS.text(), priceM.text(), priceL.text(), priceXl.text()};
  }
  void write(const EggInputs& in) {
    collected.setText(in.collected);
    broken.setText(in.broken);
    sold.setText(in.sold);
    stored.setText(in.stored);
    sizeS.setText(in.sizeS);
    sizeM.setText(in.sizeM);
    sizeL.setText(in.sizeL);
    sizeXl.setText(in.sizeXl);
    writePrices({in.priceS, in.priceM, in.priceL, in.priceXl});
  }
  // Takes the prices in the order S, M, L, XL. A shorter list leaves the remaining inputs alone;
  // with onlyEmpty, inputs that already hold text are left alone too.
  void writePrices(const std::vector<std::string>& p, bool onlyEmpty = false) {
    TextEditingController* c[] = {&priceS, &priceM, &priceL, &priceXl};
    for (size_t i = 0; i < 4 && i < p.size(); ++i)
      if (!onlyEmpty || c[i]->text().empty()) c[i]->setText(p[i]);
  }
};

class EggProductionRecordFormState final : public platform::ConsumerState<EggProductionRecordForm> {
  FormController form_;
  // One save at a time, busy until the save has ended: the batch's look-up
  // and listing dialog included, so a second tap cannot post the day again.
  // The farm's groups: a reload (after the groups page) keeps them, also
  // when it fails, and shows no progress.
  platform::AsyncValue<std::vector<RecordingGroup>> groups_ =
      platform::AsyncValue<std::vector<RecordingGroup>>::loading();
  // The choice between the two bodies for a new entry; also set when a stored group record or a
  // day of group entries is loaded. On its own it isn't enough to show the rows, see build.
  bool byGroup_ = false;
  // Set only by loadDay, once the day has proved to consist of group entries. It forces the group
  // body and sends the save to submitDayEdit.
  bool dayEditByGroup_ = false;
  // A day edit: loading until the day's entries are in the form; then the
  // kind of day it is. A day that cannot be shown closes the form instead.
  platform::AsyncValue<EggDay::Kind> day_ = platform::AsyncValue<EggDay::Kind>::loading();
  // One slot per group row: the record being edited for that group and the
  // record as it was loaded (or as the back end stored what this form posted).
  std::vector<std::optional<std::int64_t>> groupLogIds_;
  std::vector<std::optional<EggRecord>> groupSnapshots_;
  // The stored whole-farm entry of a day edit. While it is set, submit updates that record instead
  // of creating one.
  std::optional<EggRecord> dayRecord_;
  TextEditingController date_;
  EggEntryInputs single_;
  // Held by pointer because the input fields are given the addresses of the controllers; moving a
  // row to another index must not move the controllers themselves.
  std::vector<std::unique_ptr<EggEntryInputs>> rows_;
  // Lets the widget's group record fill its row once only, so that a later reload of the groups
  // can't put the stored values over typed ones.
  bool existingApplied_ = false;

  // An empty list until groups have loaded. The reference points into groups_, so it must not be
  // used after groups_ has been assigned anew.
  const std::vector<RecordingGroup>& groups() const {
    static const std::vector<RecordingGroup> none;
    return groups_.hasValue() ? *groups_.value() : none;
  }
  bool dayLoaded() const { return day_.hasValue(); }

  // Also true for a day edit by group, which has neither record set. That is why several callers
  // test editsDay() as well.
  bool isNew() const { return !widget().existingRecord && !dayRecord_; }
  bool existingHasGroup() const { return widget().existingRecord && widget().existingRecord->groupId(); }
  std::shared_ptr<EggProductionService> logs() { return ref().read(eggProductionServiceProvider); }

  void initState() override {
    date_.setText(widget().date ? platform::formatDate(*widget().date, "yyyy-MM-dd") : todayDayText());
    // A group record too: should its groups never load, the whole-farm body
    // shows the record rather than an empty entry that would overwrite it.
    if (widget().existingRecord) populate(*widget().existingRecord);
    detach(loadGroups());
  }

  // Fills the whole-farm inputs only; group rows are written by their own loaders. A record
  // without a day leaves the date as it was.
  void populate(const EggRecord& record) {
    if (auto text = record.dayText()) date_.setText(*text);
    single_.write(record.inputs());
  }

  void close() { widgets::popOrGo(context(), farm_detail::farmLocation(widget().farmId)); }

  // The message comes first, while the context still belongs to the open form.
  void closeWith(const std::string& message) {
    showFloatingMessage(context(), {.text = message});
    close();
  }

  // Runs at the start and again after the groups page. The price defaults are fetched before the
  // groups because new rows are filled from them; a failure there costs only the defaults, while a
  // failed group listing ends the load.
  Task<void> loadGroups() {
    std::vector<std::string> defaults(4);
    try {
      auto asking = ref().read(eggPriceDefaultsServiceProvider)->load(widget().farmId);
      defaults = co_await asking;
    } catch (const Cancelled&) {
      // Cancellation has to leave the coroutine. Caught by the handler below, it would count as
      // missing defaults and the load would go on.
      throw;
    } catch (...) {
      // No profile: the prices start empty.
    }
    std::vector<RecordingGroup> groups;
    // Carried out of the handler because both the state of groups_ and the closing message need
    // it.
    std::exception_ptr failure;
    try {
      auto listing = ref().read(recordingGroupsServiceProvider)->list(widget().farmId);
      groups = co_await listing;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      setState([&] { groups_ = groups_.withError(failure); });
      // Without its groups a day cannot be shown as it is stored; an empty
      // entry in its place would add a second record for the day.
      if (widget().editsDay() && !dayLoaded()) closeWith(recordErrorMessage(failure));
      co_return;
    }
    // Must be read before replaceGroups, which gives groups_ a value.
    const bool first = !groups_.hasValue();
    setState([&] {
      replaceGroups(std::move(groups), defaults);
      // Needs the rows that replaceGroups has just built, since it writes into the one that
      // matches the record's group.
      if (!existingApplied_ && existingHasGroup()) applyExistingGroupRecord(*widget().existingRecord);
      existingApplied_ = true;
      // Prices typed meanwhile stay; only empty ones take the defaults.
      if (isNew() && !widget().editsDay()) single_.writePrices(defaults, !first);
    });
    // The day is matched against the groups, so it can load only after them. Once it is in the
    // form, a reload skips this step and the typed values survive.
    if (widget().editsDay() && !dayLoaded()) {
      auto loading = loadDay();
      co_await loading;
    }
  }

  // New rows for new groups; a group that is still there keeps its row as
  // typed and the record it edits.
  void replaceGroups(std::vector<RecordingGroup> groups, const std::vector<std::string>& defaults) {
    // With rows for groups 1 and 2 and a new list of 2 and 3, group 2 takes over its old row and
    // record, group 3 gets a fresh row, and the row of group 1 is dropped.
    std::vector<std::unique_ptr<EggEntryInputs>> rows;
    std::vector<std::optional<std::int64_t>> ids;
    std::vector<std::optional<EggRecord>> snapshots;
    const auto& known = this->groups();
    for (const auto& group : groups) {
      std::unique_ptr<EggEntryInputs> kept;
      for (size_t j = 0; j < known.size() && !kept; ++j) {
        // A group without an id can't be recognised again and gets a fresh row. The null test
        // covers an id listed twice: the first one has moved the row away, so the second also
        // starts fresh.
        if (!group.id || known[j].id != group.id || !rows_[j]) continue;
        kept = std::move(rows_[j]);
        ids.push_back(j < groupLogIds_.size() ? groupLogIds_[j] : std::nullopt);
        snapshots.push_back(j < groupSnapshots_.size() ? groupSnapshots_[j] : std::nullopt);
      }
      if (!kept) {
        kept = std::make_unique<EggEntryInputs>();
        // A fresh row starts from the zero entry with the price defaults, and its empty slots
        // below mark it as having no stored record.
        kept->write(EggInputs::zeros(defaults));
        ids.push_back(std::nullopt);
        snapshots.push_back(std::nullopt);
      }
      rows.push_back(std::move(kept));
    }
    // Assigned only after the matching, because `known` refers to the list inside groups_.
    groups_ = platform::AsyncValue<std::vector<RecordingGroup>>::data(std::move(groups));
    rows_ = std::move(rows);
    groupLogIds_ = std::move(ids);
    groupSnapshots_ = std::move(snapshots);
  }

  // Opens the form on the row of the record's group. It works only after replaceGroups, when rows_
  // has one row for each group.
  void applyExistingGroupRecord(const EggRecord& record) {
    const auto groupId = record.groupId();
    if (!groupId) return;
    for (size_t i = 0; i < groups().size(); ++i) {
      if (groups()[i].id != groupId) continue;
      byGroup_ = true;
      // Only the record's own group keeps an id and a snapshot. The other rows count as unsaved,
      // so submitDayEdit creates records for those that have production.
      groupLogIds_.assign(groups().size(), std::nullopt);
      groupSnapshots_.assign(groups().size(), std::nullopt);
      groupLogIds_[i] = record.id();
      groupSnapshots_[i] = record;
      rows_[i]->write(record.inputs());
      return;
    }
    // The group has gone: the whole-farm body edits the record, group_id kept.
    byGroup_ = false;
  }

  // Reads the day's entries by their ids, classifies them and fills the matching body. Each path
  // that can't show the day closes the form with a message, so day_ never receives a value without
  // inputs to go with it.
  Task<void> loadDay() {
    std::vector<EggRecord> entries;
    std::optional<std::string> failure;
    std::vector<Task<std::optional<EggRecord>>> asking;
    for (auto id : widget().logIds) asking.push_back(logs()->record(widget().farmId, id));
    // Every read is awaited, the failed ones too: a read left behind after the
    // first failure would take its own failure to the detached-task catch-all.
    for (auto& reading : asking) {
      try {
        std::optional<EggRecord> entry = co_await reading;
        if (entry) entries.push_back(std::move(*entry));
      } catch (const Cancelled&) {
        throw;
      } catch (...) {
        // Only the first failure is kept, since a single message is shown.
        if (!failure) failure = recordErrorMessage(std::current_exception());
      }
    }
    try {
      // The look-up by date is a fallback for when no id led to an entry. After a failed read it
      // is skipped, because the entries found might then be incomplete.
      if (!failure && entries.empty() && widget().date) {
        auto byDate = logs()->entriesOfDay(widget().farmId, platform::formatDate(*widget().date, "yyyy-MM-dd"));
        entries = co_await byDate;
      }
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = recordErrorMessage(std::current_exception());
    }
    if (failure) co_return closeWith(*failure);
    EggRecordDay day = classifyEggRecords(entries);
    switch (day.kind) {
      case EggDay::Kind::empty: co_return closeWith("No entries for this day");
      case EggDay::Kind::mixed:
        co_return closeWith("This day has both whole-farm and group entries. Edit each row from the daily list.");
      case EggDay::Kind::wholeFarm:
        setState([&] {
          // From here on isNew() is false, so the body drops the choice between whole farm and
          // groups, and its button reads "Update record".
          dayRecord_ = day.entries.front();
          dayEditByGroup_ = false;
          byGroup_ = false;
          populate(*dayRecord_);
          day_ = platform::AsyncValue<EggDay::Kind>::data(EggDay::Kind::wholeFarm);
        });
        co_return;
      case EggDay::Kind::groups: break;
    }
    if (groups().empty()) co_return closeWith("Configure recording groups under Manage groups to edit these entries.");
    // An absent id would compare equal to the absent group of an entry in the matching below, so a
    // group without one ends the edit here.
    for (const auto& group : groups())
      if (!group.id) co_return closeWith("Error: a recording group has no id");
    setState([&] {
      groupLogIds_.assign(groups().size(), std::nullopt);
      groupSnapshots_.assign(groups().size(), std::nullopt);
      for (size_t i = 0; i < groups().size(); ++i) {
        // The first entry of a group fills its row and ends the search. A group without an entry
        // keeps the starting values from replaceGroups and an empty slot, which makes it a new
        // record if it is filled in.
        for (const EggRecord& entry : day.entries) {
          if (entry.groupId() != groups()[i].id) continue;
          groupLogIds_[i] = entry.id();
          groupSnapshots_[i] = entry;
          rows_[i]->write(entry.inputs());
          break;
        }
      }
      dayEditByGroup_ = true;
      byGroup_ = true;
      // A leftover whole-farm record would make isNew() false and be the one that submit updates.
      dayRecord_.reset();
      day_ = platform::AsyncValue<EggDay::Kind>::data(EggDay::Kind::groups);
    });
  }

  // Waits until the groups page has been left and then reloads, so groups added or removed there
  // show up while the rows of the remaining ones stay as typed.
  Task<void> openRecordingGroups() {
    auto pushing = platform::Router::of(context()).pushAny(recordingGroupsLocation(widget().farmId));
    co_await pushing;
    auto loading = loadGroups();
    co_await loading;
  }

  // A failure is shown and the inputs stay. True when it went through.
  bool saveEnded(const std::optional<std::string>& failure) {
    if (failure) showFloatingMessage(context(), {.text = *failure});
    return !failure;
  }

  // Saves the whole-farm body. The widget's record comes before the day's; with neither, a new
  // entry is created.
  Task<void> submit() {
    if (!form_.validate()) co_return;
    std::optional<std::string> failure;
    try {
      // Inside the try, so that a date which can't be read is reported like a failed request and
      // the form stays open.
      const std::string day = recordDayIso(date_.text());
      const std::optional<EggRecord> record = widget().existingRecord ? widget().existingRecord : dayRecord_;
      const auto service = logs();
      if (!record) {
        auto posting = service->createWholeFarm(widget().farmId, day, single_.read());
        co_await posting;
      } else {
        auto saving = service->saveEdit(widget().farmId, *record, day, single_.read());
        co_await saving;
      }
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = recordErrorMessage(std::current_exception());
    }
    if (!saveEnded(failure)) co_return;
    closeWith("Egg production record saved");
  }

  // Saves the group body. A new day goes out as one createDayByGroup call, followed by the offer
  // to list the eggs; edits take the row-by-row path and end there.
  Task<void> submitBatch() {
    if (!form_.validate()) co_return;
    // An existing group record belongs here too: createDayByGroup would post it a second time.
    if (dayEditByGroup_ || existingHasGroup()) {
      auto saving = submitDayEdit();
      co_await saving;
      co_return;
    }
    std::string day;
    std::optional<std::string> failure;
    try {
      day = recordDayIso(date_.text());
      std::vector<EggInputs> inputs;
      // Collected in the order of groups(), because the service receives the two lists side by
      // side and has only the position to pair them.
      for (size_t i = 0; i < groups().size(); ++i) inputs.push_back(rows_[i]->read());
      auto posting = logs()->createDayByGroup(widget().farmId, day, groups(), std::move(inputs));
      co_await posting;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = recordErrorMessage(std::current_exception());
    }
    if (!saveEnded(failure)) co_return;
    showFloatingMessage(context(), {.text = "Egg production record saved (by group)"});
    // From here on the day is stored, so nothing below may report a failed save or keep the form
    // open for another one.
    std::optional<std::int64_t> firstId;
    try {
      auto asking = logs()->firstEntryIdOfDay(widget().farmId, day);
      firstId = co_await asking;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      // The records are saved; the listing offer is only missed.
    }
    if (firstId) {
      auto offering = seller_tools::showLogToListDialog(*this, *firstId, [this] { close(); });
      // On true this method stops without calling close() itself; the callback passed to the
      // dialog is there for that.
      if (co_await offering) co_return;
    }
    close();
  }

  // Saves the rows one after another, so a failure at one row leaves the earlier ones stored. For
  // example, with a stored entry in row 0, new production in row 1 and nothing in row 2, row 0 is
  // updated, row 1 is created and row 2 is skipped. If row 1 fails, a retry updates row 0 again
  // and creates row 1.
  Task<void> submitDayEdit() {
    std::optional<std::string> failure;
    try {
      const std::string day = recordDayIso(date_.text());
      const auto service = logs();
      for (size_t i = 0; i < groups().size(); ++i) {
        const EggInputs row = rows_[i]->read();
        const auto id = i < groupLogIds_.size() ? groupLogIds_[i] : std::nullopt;
        const auto snapshot = i < groupSnapshots_.size() ? groupSnapshots_[i] : std::nullopt;
        // Both are needed for an update: the snapshot is the record that saveEdit starts from, and
        // the id names the one to change.
        if (id && snapshot) {
          auto putting = service->saveEdit(widget().farmId, *snapshot, day, row, *id);
          co_await putting;
        } else if (snapshot) {
          // Posted by an earlier attempt whose answer named no id: sending it
          // again would only make a second record.
          continue;
        } else if (row.hasProduction()) {
          auto posting = service->createForGroup(widget().farmId, groups()[i], day, row);
          const EggRecord stored = co_await posting;
          // Kept, so that a retry after a later failure updates this record
          // instead of posting it a second time.
          if (i >= groupLogIds_.size()) groupLogIds_.resize(i + 1);
          if (i >= groupSnapshots_.size()) groupSnapshots_.resize(i + 1);
          // The id may be none while the snapshot is set; a retry recognises that pair above and
          // skips the row.
          groupLogIds_[i] = stored.id();
          groupSnapshots_[i] = stored;
        }
      }
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = recordErrorMessage(std::current_exception());
    }
    if (!saveEnded(failure)) co_return;
    closeWith("Egg production updated (by group)");
  }

  // ---- building ----

  Node heading(BuildContext& context, const std::string& text) {
    TextStyle style = theme::themeOf(context).textTheme.titleSmall;
    style.fontWeight = 600;
    return Text(text, {.style = style});
  }

  Node saveButton(const std::string& label, Action action) { return recordSaveButton(label, std::move(action)); }

  // Serves new entries, stored whole-farm records and group records whose group isn't listed. Only
  // a new entry offers the choice of body and shows that the groups are loading.
  Node singleBody(BuildContext& context) {
    std::vector<Node> children;
    children.push_back(recordHeaderCard(context, "egg", "You are entering egg production data"));
    if (isNew()) {
      if (groups_.isLoading()) children.push_back(LinearProgress());
      children.push_back(recordForChoice({.groups = &groups(),
                                          .byGroup = byGroup_,
                                          .showGroupDropdown = false,
                                          .noGroupsHint = "Add groups (e.g. Cage 1, Cage 2) to record eggs per group.",
                                          .onByGroupChanged = [this](bool on) { setState([&] { byGroup_ = on; }); },
                                          .onSetUpGroups = [this] { detach(openRecordingGroups()); }}));
    }
    children.push_back(make<RecordDateField>(&date_));
    children.push_back(recordCountField(&single_.collected, "Eggs Collected *",
                                        {.required = true, .helper = "Total number of eggs collected today"}));
    children.push_back(heading(context, "Eggs by Size"));
    children.push_back(
        recordFieldRow({recordCountField(&single_.sizeS, "Size S"), recordCountField(&single_.sizeM, "Size M"),
                        recordCountField(&single_.sizeL, "Size L"), recordCountField(&single_.sizeXl, "Size XL")}));
    children.push_back(heading(context, "Selling price per egg (MWK, optional)"));
    children.push_back(recordFieldRow({recordPriceField(&single_.priceS, "S", {.compact = true}),
                                       recordPriceField(&single_.priceM, "M", {.compact = true}),
                                       recordPriceField(&single_.priceL, "L", {.compact = true}),
                                       recordPriceField(&single_.priceXl, "XL", {.compact = true})}));
    children.push_back(recordCountField(&single_.sold, "Eggs Sold"));
    children.push_back(recordCountField(&single_.stored, "Eggs Stored"));
    children.push_back(recordCountField(&single_.broken, "Broken/Cracked Eggs"));
    // The action returns the save's task instead of detaching it, so the button gets hold of the
    // running save.
    children.push_back(saveButton(isNew() ? "Save Record" : "Update record", [this] { return submit(); }));
    return recordFormBody(std::move(children));
  }

  // The fields work directly on the controllers of rows_[index], so the index must be valid.
  // Typing in the collected field rebuilds the form, because the day total is worked out during
  // the build. A group without a name is numbered from 1: index 0 shows "Group 1".
  Node groupCard(BuildContext& context, size_t index) {
    EggEntryInputs& row = *rows_[index];
    TextStyle bold = theme::themeOf(context).textTheme.titleSmall;
    bold.fontWeight = 700;
    const RecordFieldOptions compact{.compact = true};
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column(
            {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
            {Text(groups()[index].nameOr("Group " + std::to_string(index + 1)), {.style = bold}),
             recordCountField(&row.collected, "Eggs collected",
                              {.compact = true, .onChanged = [this](const std::string&) { setState(); }}),
             recordFieldRow({recordCountField(&row.sizeS, "S", compact), recordCountField(&row.sizeM, "M", compact),
                             recordCountField(&row.sizeL, "L", compact), recordCountField(&row.sizeXl, "XL", compact)}),
             Text("Price / egg (MWK)"),
             recordFieldRow({recordPriceField(&row.priceS, "S", compact), recordPriceField(&row.priceM, "M", compact),
                             recordPriceField(&row.priceL, "L", compact),
                             recordPriceField(&row.priceXl, "XL", compact)}),
             recordFieldRow({recordCountField(&row.sold, "Sold", compact),
                             recordCountField(&row.stored, "Stored", compact),
                             recordCountField(&row.broken, "Broken", compact)})}),
        .padding = EdgeInsets::all(12)});
  }

  Node byGroupBody(BuildContext& context) {
    const auto& t = theme::themeOf(context);
    std::vector<Node> children;
    children.push_back(recordHeaderCard(context, "egg", dayEditByGroup_ ? kDayEditHeader : kAddingHeader));
    children.push_back(make<RecordDateField>(&date_));
    // The total is taken from the typed texts at each build rather than stored, so it can't drift
    // from the rows.
    std::vector<std::string> collected;
    for (size_t i = 0; i < rows_.size(); ++i) {
      children.push_back(groupCard(context, i));
      collected.push_back(rows_[i]->collected.text());
    }
    TextStyle bold = t.textTheme.titleMedium;
    bold.fontWeight = 700;
    children.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Row({.mainAxis = MainAxisAlignment::SpaceBetween},
                     {Text("Day total collected"), Text(std::to_string(eggDayTotal(collected)), {.style = bold})}),
        .padding = EdgeInsets::all(16),
        .color = t.colorScheme.secondaryContainer}));
    // dayEditByGroup_ alone would miss a single stored group record, which reaches this body
    // through existingRecord.
    children.push_back(saveButton(dayEditByGroup_ || widget().existingRecord ? "Update record" : "Save record",
                                  [this] { return submitBatch(); }));
    return recordFormBody(std::move(children));
  }

  Node closeButton(BuildContext&) {
    return IconButton({.onPressed = [this] { close(); }, .icon = "close", .tooltip = "Close"});
  }

 public:
  Node build(BuildContext& context, platform::WidgetRef&) override {
    // editsDay() counts from the start, so the title already says edit while the day is still
    // loading.
    const bool editing = widget().existingRecord || dayRecord_ || widget().editsDay();
    // A day edit shows the form once its day is in it.
    const bool shown = !widget().editsDay() || dayLoaded();
    std::vector<Node> actions;
    // Offered for new entries and loaded day edits only. Opening the groups page during a day load
    // would start a second loadGroups, and with it a second loadDay.
    if (shown && (isNew() || widget().editsDay()))
      actions.push_back(recordGroupsAction(!groups().empty(), [this] { detach(openRecordingGroups()); }));
    auto form = [&] {
      // A loaded group day always gets the rows. Otherwise there must be groups, byGroup_ must be
      // set, and the entry must be new or a group record; a record whose group has gone has
      // byGroup_ false and falls back to the whole-farm body.
      const bool groupBody = dayEditByGroup_ || (!groups().empty() && byGroup_ && (isNew() || existingHasGroup()));
      return Form({.controller = &form_, .child = groupBody ? byGroupBody(context) : singleBody(context)});
    };
    // A day edit goes through day_, so its inputs appear only when the stored entries are in them;
    // other uses show the form at once, even while the groups load.
    return Scaffold({.appBar = AppBar({.titleText = editing ? kEditTitle : kNewTitle,
                                       .leading = closeButton(context),
                                       .actions = std::move(actions)}),
                     .body = widget().editsDay()
                                 ? widgets::asyncValueView(day_, {}, [&](EggDay::Kind) { return form(); })
                                 : form()});
  }
};

}  // namespace

std::unique_ptr<StateBase> EggProductionRecordForm::createState() const {
  return std::make_unique<EggProductionRecordFormState>();
}

}  // namespace hub::farm_records
