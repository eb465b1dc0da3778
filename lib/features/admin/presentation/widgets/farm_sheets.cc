/*
 * Builds two bottom sheets for farms, a status filter and a detail view with actions. The filter
 * sheet keeps the current choice in its state, and each choice both redraws the drop-down and goes
 * out through onChanged; the sheet's own result tells only how it was closed. The detail sheet
 * holds its own farm and actions, which farmSheetContent turns into rows, an optional description
 * and the buttons that fit the status. A button's action key combines the kind of action with the
 * farm's id. Chip and tile both take their colour from farmStatusColor, so they agree.
 */
#include "features/admin/presentation/widgets/farm_sheets.h"

#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "features/admin/domain/console_permissions.h"
#include "features/admin/domain/console_times.h"
#include "features/admin/presentation/widgets/admin_pill.h"
#include "features/admin/presentation/widgets/console_status_controls.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::admin {

using namespace engine;

namespace {

// The drop-down's entries; none: "All Status".
const std::vector<std::pair<std::optional<std::string>, std::string>> kFarmStatusChoices{{std::nullopt, "All Status"},
                                                                                         {"active", "Active"},
                                                                                         {"inactive", "Inactive"},
                                                                                         {"pending", "Pending"},
                                                                                         {"rejected", "Rejected"}};

struct FarmFilterSheetProps {
  std::optional<std::string> status;
  std::function<void(std::optional<std::string>)> onChanged;
};

class FarmFilterSheet final : public StatefulComponent {
 public:
  explicit FarmFilterSheet(FarmFilterSheetProps props) : props(std::move(props)) {}
  FarmFilterSheetProps props;
  std::unique_ptr<StateBase> createState() const override;
};

class FarmFilterSheetState final : public State<FarmFilterSheet> {
 public:
  // Copied once, when the state starts. From then on status_ is the current choice, while
  // props.status keeps the value the sheet was opened with.
  void initState() override { status_ = widget().props.status; }

  Node build(BuildContext& context) override {
    const auto& th = theme::themeOf(context);
    TextStyle heading = th.textTheme.titleLarge;
    heading.fontWeight = 700;
    // Stays -1 when status_ matches none of the choices. Otherwise it is the position in
    // kFarmStatusChoices: no status gives 0, "pending" gives 3.
    int selected = -1;
    std::vector<DropdownItem> items;
    for (std::size_t i = 0; i < kFarmStatusChoices.size(); ++i) {
      if (kFarmStatusChoices[i].first == status_) selected = int(i);
      items.push_back({.label = kFarmStatusChoices[i].second});
    }
    // The drop-down's index can be used on kFarmStatusChoices directly because the items were
    // filled in the same order. Clear does the same as picking "All Status" and leaves the sheet
    // open. Apply Filters only closes the sheet, as the choice has already been reported by then.
    return Padding(
        EdgeInsets::all(20),
        Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
               {Text("Filters", {.style = heading}),
                Dropdown({.items = std::move(items),
                          .selected = selected,
                          .onChanged = [this](int i) { choose(kFarmStatusChoices[std::size_t(i)].first); },
                          .label = "Status"}),
                Row({.spacing = 12},
                    {Expanded(OutlinedButton({.onPressed = [this] { choose(std::nullopt); }, .label = "Clear"})),
                     Expanded(FilledButton({.onPressed = [this] { Navigator::of(this->context()).pop(true); },
                                            .label = "Apply Filters"}),
                              2)})}));
  }

 private:
  // Both the drop-down and Clear come through here. status_ gets its copy first and the callback
  // takes the moved value afterwards; in the reverse order status_ would be set from a moved-from
  // optional.
  void choose(std::optional<std::string> status) {
    setState([&] { status_ = status; });
    widget().props.onChanged(std::move(status));
  }
  std::optional<std::string> status_;
};

std::unique_ptr<StateBase> FarmFilterSheet::createState() const { return std::make_unique<FarmFilterSheetState>(); }

// The label has a fixed width of 110, so the values of stacked rows line up. The value takes the
// remaining width and is cut to one line.
Node farmDetailRow(BuildContext& context, const std::string& icon, const std::string& label, const std::string& value) {
  const auto& th = theme::themeOf(context);
  TextStyle muted = th.textTheme.bodyMedium;
  muted.color = th.colorScheme.onSurfaceVariant;
  return Padding(EdgeInsets::symmetric(0, 6),
                 Row({.spacing = 10}, {Icon(icon, {.size = 18, .color = th.colorScheme.onSurfaceVariant}),
                                       SizedBox(110, std::nullopt, Text(label, {.style = muted})),
                                       Expanded(Text(value, {.maxLines = 1, .overflow = TextOverflow::Ellipsis}))}));
}

// Runs from the draggable sheet's builder and may run again while the sheet is open, so it only
// reads the farm and the actions and copies what the button handlers need. The scroll controller
// comes from that builder and is passed on to the ScrollView.
Node farmSheetContent(BuildContext& sheet, ScrollController& scroll, const AdminFarm& farm,
                      const FarmSheetActions& actions) {
  const auto& th = theme::themeOf(sheet);
  // This text is for display and for the colour; the choice of buttons further down reads
  // farm.status itself.
  const std::string status = farm.statusText();
  TextStyle title = th.textTheme.titleLarge;
  title.fontWeight = 700;
  TextStyle heading = th.textTheme.titleMedium;
  heading.fontWeight = 700;

  // These two rows appear for every farm, with "N/A" for a missing value. The rows that follow are
  // added only when there is something to show.
  std::vector<Node> rows{farmDetailRow(sheet, "person", "Farmer ID", farm.farmerId.value_or("N/A")),
                         farmDetailRow(sheet, "location_on", "Location", farm.location.value_or("N/A"))};
  if (farm.totalArea) rows.push_back(farmDetailRow(sheet, "square_foot", "Total Area", *farm.totalArea));
  // Both halves are needed: a farm with a latitude alone gets no row.
  if (farm.latitude && farm.longitude)
    rows.push_back(farmDetailRow(sheet, "my_location", "Coordinates", *farm.latitude + ", " + *farm.longitude));
  if (farm.hasLogo()) rows.push_back(farmDetailRow(sheet, "image", "Logo", "Set (shown on invoices)"));
  if (farm.establishedDate)
    rows.push_back(farmDetailRow(sheet, "event", "Established", recordDateText(farm.establishedDate)));
  if (farm.createdAt) rows.push_back(farmDetailRow(sheet, "schedule", "Registered", recordDateText(farm.createdAt)));

  std::vector<Node> children{
      Center(Box({.width = 40, .height = 4, .color = th.colorScheme.outlineVariant, .radius = BorderRadius::all(2)})),
      Row({.spacing = 12},
          {farmStatusTile(sheet, status, 52),
           Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 6},
                           {Text(farm.nameText(), {.style = title, .maxLines = 2, .overflow = TextOverflow::Ellipsis}),
                            statusChip(sheet, status, farmStatusColor(status))}))}),
      make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
          .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(rows)),
          .padding = EdgeInsets::all(12)})};
  // An empty description counts as none, which avoids a heading above a blank card.
  if (farm.description && !farm.description->empty()) {
    children.push_back(Text("Description", {.style = heading}));
    children.push_back(make<widgets::QuorvelCard>(
        widgets::QuorvelCardProps{.child = Text(*farm.description), .padding = EdgeInsets::all(12)}));
  }
  children.push_back(Text("Admin Actions", {.style = heading}));

  std::vector<Node> buttons;
  // The action keys are made from the id, so a farm without one gets no buttons at all, not even
  // the one for the full details. The heading above then stands over an empty Wrap.
  if (farm.id) {
    const std::int64_t id = *farm.id;
    // Each closes the sheet first; the page's action runs on under its key.
    const auto closing = [&sheet](std::function<Task<void>()> act) {
      // The handler runs after `closing` has returned, so it owns its copy of `act`. The task it
      // hands back is the page's own, so awaiting the button's action means waiting for the page's
      // action and not just for the sheet to close.
      return [&sheet, act = std::move(act)]() -> Task<void> {
        Navigator::of(sheet).pop();
        return act();
      };
    };
    const auto& s = farm.status;
    // Compared exactly, upper and lower case included. A status outside the three handled here,
    // such as "rejected", adds no status button and leaves only View Full Details.
    if (s == "pending") {
      buttons.push_back(FilledButton({.action = closing(actions.approve),
                                      .label = "Approve Farm",
                                      .icon = "check",
                                      .actionKey = consoleActionKey(ConsoleAction::ApproveFarm, id)}));
      buttons.push_back(OutlinedButton({.action = closing(actions.reject),
                                        .label = "Reject",
                                        .icon = "close",
                                        .actionKey = consoleActionKey(ConsoleAction::RejectFarm, id),
                                        .style = {.foreground = th.colorScheme.error}}));
    } else if (s == "active") {
      // `closing` takes a function without arguments, so the new status is bound in a small lambda
      // with its own copy of setStatus. Deactivate and Reactivate share one key per farm, as both
      // are status changes, while Approve and Reject each have their own.
      buttons.push_back(OutlinedButton({.action = closing([set = actions.setStatus] { return set("inactive"); }),
                                        .label = "Deactivate",
                                        .icon = "block",
                                        .actionKey = consoleActionKey(ConsoleAction::SetFarmStatus, id)}));
    } else if (s == "inactive") {
      buttons.push_back(TonalButton({.action = closing([set = actions.setStatus] { return set("active"); }),
                                     .label = "Reactivate",
                                     .icon = "check_circle",
                                     .actionKey = consoleActionKey(ConsoleAction::SetFarmStatus, id)}));
    }
    // Offered for every status. openFarm returns no task to wait for, so this is a plain onPressed
    // without an action key.
    buttons.push_back(OutlinedButton({.onPressed =
                                          [&sheet, open = actions.openFarm] {
                                            Navigator::of(sheet).pop();
                                            open();
                                          },
                                      .label = "View Full Details",
                                      .icon = "open_in_new"}));
  }
  children.push_back(Wrap({.spacing = 8, .runSpacing = 8}, std::move(buttons)));
  return Box(
      {.color = th.colorScheme.surface, .radius = BorderRadius::top(16)},
      ScrollView({.controller = &scroll},
                 Padding(EdgeInsets::all(20),
                         Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 14},
                                std::move(children)))));
}

}  // namespace

// The icon takes half the side, so the 52 wide tile of the detail sheet has an icon of 26. The
// corner radius stays 12 at any size.
Node farmStatusTile(BuildContext& context, const std::string& status, double size) {
  const Color colour = farmStatusColor(status);
  return Box({.width = size,
              .height = size,
              .alignment = Alignment::center(),
              .color = adminTint(context, colour),
              .radius = BorderRadius::all(12)},
             Icon("agriculture", {.size = size * 0.5, .color = colour}));
}

// False does not mean that the filter is unchanged: choices made before the sheet was dismissed
// have already gone out through onChanged. A caller that acts only on true must allow for that.
Task<bool> showFilterSheet(BuildContext& context, std::optional<std::string> status,
                           std::function<void(std::optional<std::string>)> onChanged) {
  auto asking = showModalBottomSheet<bool>(
      context,
      [status, onChanged](BuildContext&) {
        return make<FarmFilterSheet>(FarmFilterSheetProps{.status = status, .onChanged = onChanged});
      },
      {.scrollControlled = true});
  const std::optional<bool> applied = co_await asking;
  co_return applied.value_or(false);
}

Task<void> showFarmDetailSheet(BuildContext& context, AdminFarm farm, FarmSheetActions actions) {
  // The sheet's own drag handle is switched off because farmSheetContent draws a bar of 40 by 4 at
  // the top.
  auto showing = showModalBottomSheet<bool>(
      context,
      [farm = std::move(farm), actions = std::move(actions)](BuildContext&) {
        // The inner builder gets copies and not moved values, so the outer one still has its farm
        // and actions if it runs again. The sheet opens at 0.65 and can be resized between 0.4 and
        // 0.9.
        return DraggableSheet({.initial = 0.65,
                               .min = 0.4,
                               .max = 0.9,
                               .builder = [farm, actions](BuildContext& sheet, ScrollController& scroll) {
                                 return farmSheetContent(sheet, scroll, farm, actions);
                               }});
      },
      {.showDragHandle = false, .scrollControlled = true});
  co_await showing;
}

}  // namespace hub::admin
