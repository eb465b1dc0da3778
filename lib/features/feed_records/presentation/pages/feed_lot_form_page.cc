/*
 * Collects the data of a new feed lot and sends it in one create request. The inputs live in the
 * state as text controllers and plain fields; callbacks change the plain fields inside setState,
 * and build() derives the visible rows from them, such as the end date row and the group list.
 * submit() checks the text fields first, then the period, then the group choice, and sends nothing
 * until all three pass. The recording groups come from the base class, whose loading runs beside
 * the form and does not block the other fields.
 */
#include "features/feed_records/presentation/pages/feed_lot_form_page.h"

#include <algorithm>

#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "features/ai/presentation/widgets/ai_entry_buttons.h"
#include "features/farm_records/presentation/pages/record_groups_form_state.h"
#include "features/farm_records/presentation/widgets/record_form_parts.h"
#include "features/farms/presentation/widgets/form_save.h"
#include "features/feed_records/data/feed_lot_fields.h"
#include "features/feed_records/data/feed_lot_service.h"
#include "features/feed_records/presentation/widgets/usage_day_picker.h"
#include "platform/json/number_text.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::feed_records {

using farm_records::recordFormScaffold;
using farm_records::RecordGroupsFormState;
using farm_records::RecordingGroup;
using farms::formSaveButton;

using namespace engine;

namespace {

// Validator for the weight: text that does not parse, "0" and "-5" all give the same message,
// while " 50 " passes because blanks are trimmed first. No value means the text is accepted.
std::optional<std::string> positiveQuantityError(const std::string& text) {
  auto kg = platform::parseNumber(trim(text));
  if (!kg || *kg <= 0) return "Enter a positive number";
  return std::nullopt;
}

// Keeps two pairs of fields consistent: changing a date clears periodError_, and choosing the
// whole farm clears tickedGroups_.
class FeedLotFormPageState final : public RecordGroupsFormState<FeedLotFormPage> {
 public:
  void initState() override { detach(loadGroups()); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    std::vector<Node> fields = {
        make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
            .child =
                Row({.spacing = 12},
                    {Icon("inventory_2", {.color = t.colorScheme.primary}),
                     Expanded(Text("This lot is treated as in use from the usage start date. Register total kg and "
                                   "optional purchase cost (MWK); analytics compare allocated cost to egg revenue from "
                                   "daily logs."))}),
            .padding = EdgeInsets::all(12)}),
        TextField({.controller = &name_,
                   .label = "Feed name *",
                   .hint = "e.g. Layer mash — Supplier A",
                   .validator = [](const std::string& v) -> std::optional<std::string> {
                     // A name made of blanks alone counts as missing.
                     if (trim(v).empty()) return "Required";
                     return std::nullopt;
                   }}),
        DropdownOf<std::string>({.items = feedTypeOptions(),
                                 .value = feedType_,
                                 .onChanged = [this](std::string v) { setState([&] { feedType_ = v; }); },
                                 .label = "Feed type *"}),
        TextField({.controller = &quantity_,
                   .label = "Total quantity (kg) *",
                   .helper = "Size of this purchase or batch",
                   .keyboard = KeyboardType::Decimal,
                   .validator = positiveQuantityError}),
        make<ai::ReceiptScanButton>(),
        TextField({.controller = &cost_,
                   .label = "Total purchase cost (optional)",
                   .helper = "Whole-lot cost in MWK; used with consumption to allocate cost vs egg revenue",
                   .prefixText = "MWK ",
                   .keyboard = KeyboardType::Decimal}),
        ListTile({.title = Text("Usage start *"),
                  .subtitle = Text(pickedDayText(start_)),
                  .trailing = Icon("calendar_today"),
                  .onTap = [this] { detach(pick(true)); }}),
        ListTile({.title = Text("Planned end date"),
                  .subtitle = Text(end_ ? pickedDayText(*end_) : "Not set"),
                  .trailing = Switch({.value = end_.has_value(),
                                      .onChanged = [this](bool on) { planEnd(on); },
                                      .semantics = {.label = "Planned end date"}}),
                  .onTap = [this] { planEnd(!end_); }}),
    };
    // This extra row appears once an end is set. Tapping it opens the day picker, while tapping
    // the "Planned end date" row above switches the end on or off.
    if (end_)
      fields.push_back(ListTile({.title = Text("Usage end"),
                                 .subtitle = Text(pickedDayText(*end_)),
                                 .trailing = Icon("edit_calendar"),
                                 .onTap = [this] { detach(pick(false)); }}));
    fields.push_back(Divider());
    fields.push_back(Text("Applies to", {.style = t.textTheme.titleSmall}));
    // Segment 0 is the whole farm and segment 1 the groups; `selected` and the callback below both
    // rely on this order.
    fields.push_back(Segmented({.segments = {{"Whole farm", "home"}, {"Groups", "grid_view"}},
                                .selected = {wholeFarm_ ? 0 : 1},
                                .onChanged = [this](std::vector<int> picked) {
                                  // An empty selection is ignored, so one of the two scopes stays
                                  // chosen.
                                  if (picked.empty()) return;
                                  setState([&] {
                                    wholeFarm_ = picked.front() == 0;
                                    // Ticks are dropped on return to the whole farm, so the
                                    // request does not carry group ids along with wholeFarm.
                                    // Switching to groups again starts with nothing ticked.
                                    if (wholeFarm_) tickedGroups_.clear();
                                  });
                                }}));
    // The progress bar shows in either scope while groups load; after that, the whole-farm scope
    // needs no list at all.
    if (groupsLoading()) {
      fields.push_back(LinearProgress());
    } else if (!wholeFarm_) {
      if (groups().empty())
        fields.push_back(
            OutlinedButton({.onPressed = [this] { detach(openGroups()); }, .label = "Create recording groups first"}));
      for (const RecordingGroup& group : groups()) {
        // Ticks are stored as ids, so a group without one could not be chosen or sent.
        if (!group.id) continue;
        // Copied for the callbacks, which may run after the list behind `group` has been replaced.
        const std::int64_t id = *group.id;
        const bool ticked = std::find(tickedGroups_.begin(), tickedGroups_.end(), id) != tickedGroups_.end();
        fields.push_back(
            ListTile({.leading = Checkbox({.value = ticked,
                                           .onChanged = [this, id](bool on) { tick(id, on); },
                                           .semantics = {.label = group.nameOr("Group")}}),
                      .title = Text(group.nameOr("Group")),
                      .subtitle = group.baselineQuantity ? Text("Baseline units: " + group.baselineText()) : Node(),
                      .onTap = [this, id, ticked] { tick(id, !ticked); }}));
      }
    }
    // The dates are list tiles, not text fields with a validator, so their error is drawn here as
    // a line of its own.
    if (periodError_)
      fields.push_back(Text(*periodError_, {.style = t.textTheme.bodySmall.merged({.color = t.colorScheme.error})}));
    fields.push_back(TextField({.controller = &notes_,
                                .label = "Notes (optional)",
                                .hint = "Supplier, expected performance, or other context",
                                .multiline = true,
                                .minLines = 1,
                                .maxLines = 4}));
    // Hands the submit task to the button instead of detaching it.
    fields.push_back(formSaveButton("Save feed lot", [this] { return submit(); }));
    return recordFormScaffold(
        "New feed lot", [this] { leave(); }, {}, form_, std::move(fields));
  }

 private:
  // Switching on sets the end to today, even when the start lies later; the two days are compared
  // in submit(). The old error is cleared because it spoke of the former dates.
  void planEnd(bool on) {
    setState([&] {
      if (on)
        end_ = localDayFromToday();
      else
        end_.reset();
      periodError_.reset();
    });
  }

  // Sets a tick to a given state rather than flipping it, so repeating a call changes nothing and
  // an id is stored at most once. Ticking 4, then 2, then unticking 4 leaves just 2.
  void tick(std::int64_t id, bool on) {
    setState([&] {
      auto at = std::find(tickedGroups_.begin(), tickedGroups_.end(), id);
      if (on && at == tickedGroups_.end()) tickedGroups_.push_back(id);
      if (!on && at != tickedGroups_.end()) tickedGroups_.erase(at);
    });
  }

  // One picker flow for both dates: `start` selects which one. An end that is not set opens the
  // picker at today.
  Task<void> pick(bool start) {
    auto picking = pickUsageDay(context(), start ? start_ : end_.value_or(localDayFromToday()),
                                localDayFromToday(start ? 730 : 1095));
    auto picked = co_await picking;
    // Closing the picker without a day leaves both the date and a shown period error alone.
    if (!picked) co_return;
    // emplace() gives the end a value even if it was switched off while the picker was open, where
    // assigning through *end_ would be undefined.
    setState([&] {
      (start ? start_ : end_.emplace()) = *picked;
      periodError_.reset();
    });
  }

  // Each failed check returns before the request, and the input stays in the form.
  Task<void> submit() {
    if (!form_.validate()) co_return;
    // Assigned outside setState, since a redraw is needed only when there is a message to show. An
    // older message cannot linger here: planEnd() and pick() clear it whenever a date changes.
    periodError_ = usagePeriodError(start_, end_);
    if (periodError_) {
      setState();
      co_return;
    }
    // Ticks matter just in the group scope; for the whole farm the list is empty by design.
    if (!wholeFarm_ && tickedGroups_.empty()) {
      showFloatingMessage(context(), {.text = "Select at least one recording group"});
      co_return;
    }
    // Parses again the text the validator has already accepted, this time for the number itself.
    // The check keeps the dereference below valid without relying on the validator.
    auto quantity = platform::parseNumber(trim(quantity_.text()));
    if (!quantity || *quantity <= 0) co_return;
    // The values are copied out of the form, so the input is still there if saving fails. Weight
    // is the one typed field converted to a number here; name, notes and cost go as text.
    NewFeedLot lot{.name = name_.text(),
                   .feedType = feedType_,
                   .totalQuantityKg = *quantity,
                   .start = start_,
                   .end = end_,
                   .wholeFarm = wholeFarm_,
                   .groupIds = tickedGroups_,
                   .notes = notes_.text(),
                   .purchaseCost = cost_.text()};
    auto saving =
        saveRecord(ref().read(feedLotServiceProvider)->create(widget().farmId, std::move(lot)), "Feed lot saved");
    co_await saving;
  }

  // Removes ticks whose group is no longer listed; otherwise submit() could send an id that has no
  // row left to untick it.
  void forgetUnlistedGroups() override {
    std::erase_if(tickedGroups_, [this](std::int64_t id) { return !listed(id); });
  }

  TextEditingController name_, quantity_, cost_, notes_;
  // The defaults describe a lot in use from today, with no planned end, for the whole farm, so a
  // user who accepts them fills in just name and weight.
  CalendarDate start_ = localDayFromToday();
  std::optional<CalendarDate> end_;
  std::string feedType_ = "layer";
  bool wholeFarm_ = true;
  // Ids in the order they were ticked, without duplicates; empty while wholeFarm_ is true.
  std::vector<std::int64_t> tickedGroups_;
  std::optional<std::string> periodError_;
};

}  // namespace

std::unique_ptr<StateBase> FeedLotFormPage::createState() const { return std::make_unique<FeedLotFormPageState>(); }

}  // namespace hub::feed_records
