/*
 * Shows a farm's details with shortcuts to its forms and, when the widget allows deletion, two
 * destructive actions. Both deletions take the same path: confirm asks in a dialog, send awaits
 * the service call and turns an exception into text, and the calling method then shows the error
 * or navigates away. The farm record and the permission come from the widget, and the state adds
 * no fields of its own. The helpers that read the record rely on build having first ruled out a
 * missing farm.
 */
#include "features/farm_detail/presentation/widgets/farm_overview_tab.h"

#include "core/theme/app_theme_scope.h"
#include "engine/async/uncaught.h"
#include "features/farm_detail/data/farm_detail_service.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/farm_detail/presentation/widgets/farm_info_row.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::farm_detail {

using namespace engine;

namespace {

// The wording of one confirmation dialog; action labels the button that goes ahead with the
// deletion.
struct Confirmation {
  std::string title, text, action;
};

const Confirmation kDeleteFarm{
    "Delete farm?",
    "This will permanently delete the farm and all its data (records, batches, groups). This cannot be undone.",
    "Delete farm"};
const Confirmation kDeleteRecords{
    "Delete all records?",
    "This will permanently delete all daily logs, feed records, health treatments, incubator and bird batches, "
    "breeding records, and tasks for this farm. The farm itself will remain. This cannot be undone.",
    "Delete all records"};

class FarmOverviewTabState final : public platform::ConsumerState<FarmOverviewTab> {
 public:
  Node build(BuildContext& context, platform::WidgetRef&) override {
    // This check must stay first: infoCard and farmId dereference the farm without testing it
    // again.
    if (!widget().farm)
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "agriculture", .title = "No farm data available", .message = "Farm details could not be loaded."});
    std::vector<Node> column = {infoCard(context), actionButtons()};
    if (widget().canDelete) column.push_back(dangerZone(context));
    return ScrollView(
        Padding(EdgeInsets::all(16),
                Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                       std::move(column))));
  }

 private:
  // The record's own id wins over the widget's. With a record id of 7 and a widget id of 12 the
  // result is 7; with no record id it is 12. The farm must be present.
  std::int64_t farmId() const { return widget().farm->id.value_or(widget().farmId); }
  std::string farmPath() const { return farmLocation(farmId()); }

  Node infoCard(BuildContext& context) {
    const auto& t = theme::themeOf(context);
    const FarmDetailRecord& f = *widget().farm;
    // These three rows appear for any farm, with "N/A" for a missing value, whereas the details
    // further down are left out when absent.
    std::vector<Node> rows = {Text("Farm Information", {.style = t.textTheme.titleLarge}),
                              make<FarmInfoRow>("Name", f.name.value_or("N/A")),
                              make<FarmInfoRow>("Status", f.status.value_or("N/A")),
                              make<FarmInfoRow>("Location", f.location.value_or("N/A"))};
    if (auto area = f.totalArea) rows.push_back(make<FarmInfoRow>("Total Area", *area + " acres"));
    auto latitude = f.latitude, longitude = f.longitude;
    // A latitude without a longitude, or the reverse, gives no row, since half a position is of no
    // use.
    if (latitude && longitude) rows.push_back(make<FarmInfoRow>("Coordinates", *latitude + ", " + *longitude));
    if (auto established = f.established("yyyy-MM-dd")) rows.push_back(make<FarmInfoRow>("Established", *established));
    if (auto description = f.description) {
      rows.push_back(SizedBox(std::nullopt, 8));
      rows.push_back(Text("Description", {.style = t.textTheme.titleMedium}));
      rows.push_back(Text(*description, {.style = t.textTheme.bodyMedium}));
    }
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(rows)),
        .padding = EdgeInsets::all(16)});
  }

  Node actionButtons() {
    // Builds a tap handler for a page below the farm's path. The leaf is captured by value because
    // it must outlive this call, and it starts with a slash because it is appended to the path as
    // it stands. The path itself is worked out at the tap, from the farm the widget holds then.
    auto open = [this](std::string leaf) {
      return [this, leaf] { detach(platform::Router::of(context()).pushAny(farmPath() + leaf)); };
    };
    return Row({.spacing = 12},
               {Expanded(ElevatedButton({.onPressed = open("/records/new"), .label = "Add Record", .icon = "add"})),
                Expanded(OutlinedButton({.onPressed = open("/health/new"), .label = "Health", .icon = "favorite"}))});
  }

  Node dangerZone(BuildContext& context) {
    const auto& t = theme::themeOf(context);
    const Color error = t.colorScheme.error;
    // One style serves both buttons, so that the two deletions look equally serious.
    const ButtonStyle danger{.foreground = error, .borderColor = error};
    return Box({.padding = EdgeInsets::all(16),
                .color = t.colorScheme.errorContainer.withOpacity(0.2),
                .radius = BorderRadius::all(12)},
               Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                      {Row({.spacing = 8}, {Icon("warning_amber", {.color = error}),
                                            Text("Danger zone", {.style = t.textTheme.titleSmall.merged(
                                                                     {.fontWeight = 700, .color = error})})}),
                       Text("Delete all records to clear logs, feed, batches, and tasks for this farm. Delete farm to "
                            "remove the farm and all its data permanently.",
                            {.style = t.textTheme.bodyMedium}),
                       Wrap({.spacing = 12, .runSpacing = 8},
                            {OutlinedButton({.action = [this] { return confirmDeleteAllRecords(); },
                                             .label = "Delete all records",
                                             .icon = "cleaning_services",
                                             .style = danger}),
                             OutlinedButton({.action = [this] { return confirmDeleteFarm(); },
                                             .label = "Delete farm",
                                             .icon = "delete_forever",
                                             .style = danger})})}));
  }

  // Asks the question and gives true for the confirming button alone. The wording is taken by
  // reference, so it must live until the dialog builder has copied it; the constants above do.
  Task<bool> confirm(const Confirmation& c) {
    auto asking = showDialog<bool>(context(), [c](BuildContext& dialog) {
      const auto& s = theme::themeOf(dialog).colorScheme;
      // Popping with a value closes the dialog and hands that value to the awaiting confirm.
      return AlertDialog(c.title, c.text,
                         {TextButton({.onPressed = [&dialog] { Navigator::of(dialog).pop(false); }, .label = "Cancel"}),
                          FilledButton({.onPressed = [&dialog] { Navigator::of(dialog).pop(true); },
                                        .label = c.action,
                                        .style = {.background = s.error, .foreground = s.onError}})});
    });
    auto answer = co_await asking;
    // A dialog that closes without an answer counts as a refusal, so nothing is deleted by
    // default.
    co_return answer.value_or(false);
  }

  // The removal; its failure's text, or none on success.
  Task<std::optional<std::string>> send(Task<void> removing) {
    // Awaiting inside the try is what brings the task's exception here. Callers can then treat a
    // failure as an ordinary value and need no handler of their own.
    try {
      co_await removing;
    } catch (...) {
      co_return describeException(std::current_exception());
    }
    co_return std::nullopt;
  }

  Task<void> confirmDeleteFarm() {
    auto asking = confirm(kDeleteFarm);
    // The service is not called before this answer, so cancelling leaves the farm untouched.
    if (!co_await asking) co_return;
    auto sending = send(ref().read(farmDetailServiceProvider)->deleteFarm(farmId()));
    // On failure the user stays on the farm's page and sees the reason, and can try again from
    // there.
    if (auto failure = co_await sending) {
      showFloatingMessage(context(), {.text = "Error: " + *failure});
      co_return;
    }
    // The farm no longer exists, so its page is left for the list of farms.
    platform::Router::of(context()).go("/farms");
  }

  Task<void> confirmDeleteAllRecords() {
    auto asking = confirm(kDeleteRecords);
    if (!co_await asking) co_return;
    // The id is fixed before the request, so that the deletion and the navigation after it concern
    // the same farm even if the widget is given another record meanwhile.
    const std::int64_t id = farmId();
    auto sending = send(ref().read(farmDetailServiceProvider)->deleteAllRecords(id));
    if (auto failure = co_await sending) {
      showFloatingMessage(context(), {.text = "Error: " + *failure});
      co_return;
    }
    showFloatingMessage(context(), {.text = "All farm records deleted", .duration = std::chrono::seconds(4)});
    platform::Router::of(context()).go(farmLocation(id));
    // The callback may be empty, hence the test. It runs after a successful deletion and after the
    // navigation request, not on refusal or failure.
    if (widget().onRecordsDeleted) widget().onRecordsDeleted();
  }
};

}  // namespace

std::unique_ptr<StateBase> FarmOverviewTab::createState() const { return std::make_unique<FarmOverviewTabState>(); }

}  // namespace hub::farm_detail
