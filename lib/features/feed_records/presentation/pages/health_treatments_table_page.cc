/*
 * Lists a farm's treatments and marks those whose withdrawal period is still running. The build
 * reads the filter and one current time, and every status text, chip and card in it is decided by
 * asking the row whether it is active at that time. The app bar button flips the filter held with
 * the table, and the watched table brings the new rows. When the narrowed list has rows, a banner
 * is placed above it.
 */
#include "features/feed_records/presentation/pages/health_treatments_table_page.h"

#include "core/theme/app_theme_scope.h"
#include "features/farm_records/presentation/pages/record_table_state.h"
#include "features/feed_records/presentation/providers/feed_record_tables.h"
#include "shared/widgets/circle_icon.h"

namespace hub::feed_records {

using farm_records::pagedRecordTable;
using farm_records::RecordTableState;

using namespace engine;

namespace {

constexpr Color kClearGreen{0xFF2E7D32};
constexpr Color kStoneGrey{0xFF78716C};

// A short name for the row's own formatter; missing is what the caller wants in place of an absent
// date, "" for a treatment date and "N/A" for the withdrawal end in the table.
std::string dayText(const std::optional<std::string>& day, const char* missing) {
  return TreatmentRow::dayText(day, missing);
}

// The alignment lets the chip keep the size of its text instead of filling the cell. The active
// colours come from the theme, while "Clear" is a fixed green with white text, so it looks the
// same in every theme.
Node statusChip(const theme::ThemeDescription& t, bool active) {
  return Align(Alignment::centerLeft(),
               Box({.padding = EdgeInsets::symmetric(10, 4),
                    .color = active ? t.colorScheme.tertiary : kClearGreen,
                    .radius = BorderRadius::all(12)},
                   Text(active ? "Active Withdrawal" : "Clear",
                        {.style = t.textTheme.labelMedium.merged(
                             {.color = active ? t.colorScheme.onTertiary : Color{0xFFFFFFFF}})})));
}

// The third argument gives the base a filter of its own type, which filter() reads and setFilter()
// replaces.
class HealthTreatmentsTablePageState final
    : public RecordTableState<HealthTreatmentsTablePage, TreatmentRow, TreatmentFilter> {
 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const Shown shown = watchTable(ref);
    const bool activeOnly = filter().activeWithdrawalOnly;
    const auto& t = theme::themeOf(context);
    // Taken once per build and copied into the callbacks, so a row whose period ends at about this
    // moment cannot read "Clear" in one place and active in another. The status is not timed: it
    // moves on with the next build.
    const auto now = platform::DateTime::now();
    auto props = tableProps("Loading treatments...", "Failed to load treatments");
    // The Status column gives both a text and a chip, and both ask withdrawalActiveAt with the
    // same time, so change them together. Its second entry is empty because the status is worked
    // out and not a field of the record.
    props.columns = {
        {"Date", "treatment_date", [](const TreatmentRow& r) { return dayText(r.treatmentDate, ""); }, 130},
        {"Medication", "medication_name", [](const TreatmentRow& r) { return r.medicationName.value_or("N/A"); }, 200},
        {"Type", "treatment_type", [](const TreatmentRow& r) { return r.treatmentType.value_or("N/A"); }, 140},
        {"Withdrawal End", "withdrawal_end_date",
         [](const TreatmentRow& r) { return dayText(r.withdrawalEndDate, "N/A"); }, 170},
        {"Status", "",
         [now](const TreatmentRow& r) {
           return r.withdrawalActiveAt(now) ? std::string("Active Withdrawal") : "Clear";
         },
         170, [&t, now](const TreatmentRow& r) { return statusChip(t, r.withdrawalActiveAt(now)); }}};
    // The card is told whether it is active instead of finding out itself, which ties it to the
    // same moment as the table.
    props.card = [&t, now](const TreatmentRow& r) { return treatmentCard(t, r, r.withdrawalActiveAt(now)); };
    props.empty.icon = "medical_services";
    props.empty.title = "No treatment records";
    // Built before the scaffold because either layout uses it: alone, or under the banner, where
    // Expanded gives it the height that is left.
    Node table = pagedRecordTable(context, shown, props);
    // An empty result shows only the table's own empty state, since a warning about "these
    // batches" would refer to nothing.
    const bool banner = activeOnly && !shown.empty();
    // The button carries the filter value of this build and sets its opposite: with the filter on
    // it shows the warning icon, offers "Show All" and sets false.
    return Scaffold(
        {.appBar = tableAppBar("Health Treatments", "/health-treatments/analytics", "Treatment analytics",
                               {IconButton({.onPressed = [this, activeOnly] { setFilter({!activeOnly}); },
                                            .icon = activeOnly ? "warning" : "filter_list",
                                            .tooltip = activeOnly ? "Show All" : "Show Active Withdrawals"})}),
         .body =
             banner
                 ? Column({.crossAxis = CrossAxisAlignment::Stretch},
                          {Box({.padding = EdgeInsets::all(12), .color = t.colorScheme.tertiaryContainer},
                               Row({.spacing = 8},
                                   {Icon("warning", {.color = t.colorScheme.onTertiaryContainer}),
                                    Expanded(Text("Showing treatments with active withdrawal periods. Eggs/meat from "
                                                  "these batches cannot be sold.",
                                                  {.style = t.textTheme.bodyMedium.merged(
                                                       {.color = t.colorScheme.onTertiaryContainer})}))})),
                           Expanded(table)})
                 : table});
  }

 private:
  platform::NotifierProvider<List> table() const override { return treatmentsTableProvider(widget().farmId); }

  static Node treatmentCard(const theme::ThemeDescription& t, const TreatmentRow& r, bool active) {
    std::vector<Node> lines = {Text("Date: " + dayText(r.treatmentDate, "")),
                               Text("Type: " + r.treatmentType.value_or("N/A"))};
    // A treatment without an end date gets no withdrawal line on its card. With one, the line is
    // bold and coloured while the period runs and grey afterwards.
    if (r.withdrawalEndDate)
      lines.push_back(Text("Withdrawal until: " + dayText(r.withdrawalEndDate, ""),
                           {.style = active ? TextStyle{.fontWeight = 700, .color = t.colorScheme.tertiary}
                                            : TextStyle{.fontWeight = 400, .color = kStoneGrey}}));
    // Only an active card is tinted; an empty colour leaves the background as it is. The circle
    // and the trailing icon follow the same flag, so all the signs on a card agree.
    return Box(
        {.color = active ? std::optional<Color>(t.colorScheme.tertiaryContainer.withOpacity(0.65)) : std::nullopt,
         .radius = BorderRadius::all(12)},
        ListTile(
            {.leading = widgets::circleIcon("medical_services",
                                            active ? t.colorScheme.tertiary : t.colorScheme.primaryContainer,
                                            active ? t.colorScheme.onTertiary : t.colorScheme.onPrimaryContainer),
             .title = Text(r.medicationName.value_or("N/A")),
             .subtitle = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min}, std::move(lines)),
             .trailing = active ? Icon("warning", {.color = t.colorScheme.tertiary}) : Icon("chevron_right")}));
  }
};

}  // namespace

std::unique_ptr<StateBase> HealthTreatmentsTablePage::createState() const {
  return std::make_unique<HealthTreatmentsTablePageState>();
}

}  // namespace hub::feed_records
