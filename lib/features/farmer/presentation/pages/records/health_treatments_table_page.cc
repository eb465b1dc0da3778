/*
 * Shows a farm's health treatments in a paged table or as cards, and marks those whose withdrawal
 * period is still running. The rows are raw JSON read through small helpers that supply a fallback
 * for absent values. Turning a page or flipping the filter for active withdrawals changes the
 * query state and starts a load, and the answer drives the next build. A generation number lets a
 * load find out that a newer one has replaced it.
 */
#include "features/farmer/presentation/pages/records/health_treatments_table_page.h"

#include "core/network/api_client_provider.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/uncaught.h"
#include "features/farmer/data/record_page.h"
#include "features/farmer/data/records/health_treatment_values.h"
#include "features/farmer/presentation/widgets/paged_record_table.h"
#include "platform/intl/date_format.h"
#include "platform/json/json_values.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"

namespace hub::farmer {

using namespace engine;
using nlohmann::json;

namespace {

// These two are fixed and do not follow the theme: the green fills the "Clear" chip, and the grey
// marks a withdrawal line that is no longer active.
constexpr Color kClearGreen{0xFF2E7D32};
constexpr Color kStoneGrey{0xFF78716C};

// Gives one of three results: the caller's fallback for an absent or null value, a formatted day
// for a readable ISO date, or the received text unchanged when it does not parse.
std::string dayText(const json& record, const char* key, const char* missing) {
  auto text = platform::stringAt(record, key);
  // The test of text must stay first, because the pointer from member is dereferenced without a
  // null check of its own.
  if (!text || platform::member(record, key)->is_null()) return missing;
  auto day = platform::DateTime::parseIso(*text);
  return day ? platform::formatDate(*day, "MMM d, yyyy") : *text;
}

// An absent key and an explicit JSON null are treated alike; other values are shown as
// textAsReceived renders them, so the field need not be a string.
std::string textOrNa(const json& record, const char* key) {
  const json* v = platform::member(record, key);
  return v && !v->is_null() ? platform::textAsReceived(*v) : "N/A";
}

// The text colour changes together with the fill: the active chip takes a matching pair from the
// theme, while the fixed green needs its own fixed white.
Node statusChip(const theme::ThemeDescription& t, bool active) {
  return Align(Alignment::centerLeft(),
               Box({.padding = EdgeInsets::symmetric(10, 4), .color = active ? t.colorScheme.tertiary : kClearGreen,
                    .radius = BorderRadius::all(12)},
                   Text(active ? "Active Withdrawal" : "Clear",
                        {.style = t.textTheme.labelMedium.merged({.color = active ? t.colorScheme.onTertiary : Color{0xFFFFFFFF}})})));
}

class HealthTreatmentsTablePageState final : public platform::ConsumerState<HealthTreatmentsTablePage> {
 public:
  void initState() override { detach(load()); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    // Read once per build and copied into the closures, so the status text, the chip and the card
    // judge a treatment against the same moment. A withdrawal that ends while the page is open
    // changes its status at the next build.
    const auto now = platform::DateTime::now();
    Node table = pagedRecordTable(
        context,
        {.loading = loading_,
         .error = error_,
         .loadingMessage = "Loading treatments...",
         .errorMessage = "Failed to load treatments",
         .onRetry = [this] { detach(load()); },
         .records = &records_.items,
         .total = records_.total,
         .page = page_,
         .columns = {{"Date", "treatment_date", [](const json& r) { return dayText(r, "treatment_date", ""); }, 130},
                     {"Medication", "medication_name", [](const json& r) { return textOrNa(r, "medication_name"); }, 200},
                     {"Type", "treatment_type", [](const json& r) { return textOrNa(r, "treatment_type"); }, 140},
                     {"Withdrawal End", "withdrawal_end_date",
                      [](const json& r) { return dayText(r, "withdrawal_end_date", "N/A"); }, 170},
                     {"Status", "",
                      [now](const json& r) { return withdrawalActive(r, now) ? std::string("Active Withdrawal") : "Clear"; }, 170,
                      [&t, now](const json& r) { return statusChip(t, withdrawalActive(r, now)); }}},
         .card = [&t, now](const json& r) { return treatmentCard(t, r, withdrawalActive(r, now)); },
         .empty = {.icon = "medical_services", .title = "No treatment records", .onAdd = [this] { addRecord(); }},
         .onPage = [this](int page) {
           // Set before the load, which puts page_ into its query.
           page_ = page;
           detach(load());
         }});
    // The banner describes the rows below it, so it waits until filtered rows are really there.
    // While loading, after an error or with no rows, the table stands alone and shows that state
    // itself.
    const bool banner = activeOnly_ && !loading_ && !error_ && !records_.items.empty();
    return Scaffold(
        {.appBar = AppBar({.titleText = "Health Treatments",
                           .actions = {IconButton({.onPressed = [this] { open("/health-treatments/analytics"); }, .icon = "insights",
                                                   .tooltip = "Treatment analytics"}),
                                       IconButton({.onPressed = [this] { flipFilter(); },
                                                   .icon = activeOnly_ ? "warning" : "filter_list",
                                                   .tooltip = activeOnly_ ? "Show All" : "Show Active Withdrawals"}),
                                       IconButton({.onPressed = [this] { addRecord(); }, .icon = "add", .tooltip = "Add Record"})}}),
         .body = banner ? Column({.crossAxis = CrossAxisAlignment::Stretch},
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
  // Static because it depends only on its arguments; the caller passes in active, so the card does
  // not read the clock a second time.
  static Node treatmentCard(const theme::ThemeDescription& t, const json& r, bool active) {
    std::vector<Node> lines = {Text("Date: " + dayText(r, "treatment_date", "")), Text("Type: " + textOrNa(r, "treatment_type"))};
    // The line is left out when there is no end date, instead of showing N/A as the table does. It
    // is bold in the theme's tertiary colour while the withdrawal runs, and grey afterwards.
    if (const json* end = platform::member(r, "withdrawal_end_date"); end && !end->is_null())
      lines.push_back(Text("Withdrawal until: " + dayText(r, "withdrawal_end_date", ""),
                           {.style = active ? TextStyle{.fontWeight = 700, .color = t.colorScheme.tertiary}
                                            : TextStyle{.fontWeight = 400, .color = kStoneGrey}}));
    // nullopt leaves the box without a fill, so only active treatments get a tinted background.
    return Box({.color = active ? std::optional<Color>(t.colorScheme.tertiaryContainer.withOpacity(0.65)) : std::nullopt,
                .radius = BorderRadius::all(12)},
               ListTile({.leading = Box({.width = 40, .height = 40, .alignment = Alignment::center(),
                                         .color = active ? t.colorScheme.tertiary : t.colorScheme.primaryContainer,
                                         .shape = BoxShape::Circle},
                                        Icon("medical_services", {.color = active ? t.colorScheme.onTertiary
                                                                                   : t.colorScheme.onPrimaryContainer})),
                         .title = Text(textOrNa(r, "medication_name")),
                         .subtitle = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min}, std::move(lines)),
                         .trailing = active ? Icon("warning", {.color = t.colorScheme.tertiary}) : Icon("chevron_right")}));
  }

  void open(const std::string& rest) {
    detach(platform::Router::of(context()).pushAny("/farms/" + std::to_string(widget().farmId) + rest));
  }
  void addRecord() { open("/records/new"); }

  // Goes back to page 1 because the page number belongs to the other list: page 4 of all
  // treatments may not exist among the active ones. The redraw comes from the setState at the
  // start of load.
  void flipFilter() {
    activeOnly_ = !activeOnly_;
    page_ = 1;
    detach(load());
  }

  // Takes a new generation first, which makes loads still under way stale. Both the success and
  // the failure path compare it before they touch the shared state.
  Task<void> load() {
    const int generation = ++generation_;
    setState([this] {
      loading_ = true;
      error_.reset();
    });
    try {
      auto api = ref().read(apiClientProvider);
      // The query takes its page and filter before the wait, so later changes affect the next load
      // and not this one. The filter is sent as text in both positions, "false" included.
      RecordPageQuery query{.page = page_};
      auto loading = fetchRecordPage(api, "/farmers/farms/" + std::to_string(widget().farmId) + "/health-treatments",
                                     query.params({{"active_withdrawal", activeOnly_ ? "true" : "false"}}));
      RecordPage page = co_await loading;
      // A load overtaken by a newer one (the filter flipped again) is dropped.
      if (generation != generation_) co_return;
      setState([&] {
        records_ = std::move(page);
        loading_ = false;
      });
    } catch (...) {
      // The failure path needs its own check; otherwise an old load that fails late would put its
      // error over the rows of a newer one.
      if (generation != generation_) co_return;
      // Only the error and the loading flag change after a failure; the earlier records_ stay, and
      // a retry repeats the same page and filter.
      const std::string failure = describeException(std::current_exception());
      setState([&] {
        error_ = failure;
        loading_ = false;
      });
    }
  }

  int page_ = 1;
  // Decides the query, the banner and the look of the filter button, so a change must be followed
  // by a load to keep the rows in step with it.
  bool activeOnly_ = false;
  RecordPage records_;
  bool loading_ = true;
  std::optional<std::string> error_;
  // Number of the newest load; a load whose own number differs has been overtaken.
  int generation_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> HealthTreatmentsTablePage::createState() const {
  return std::make_unique<HealthTreatmentsTablePageState>();
}

}  // namespace hub::farmer
