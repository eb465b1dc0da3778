/*
 * Loads one farm through farmDetailProvider and picks a view from what the provider holds: an
 * error, a loading view, the manager's tabs or the public view. initState subscribes first and
 * then starts the load without waiting for it. Progress comes back through the provider, which
 * build watches, so loadFarmProgressive hands no result to its callers. Retry and the overview
 * tab's reopen callback go through the same load. The tab controller belongs to the page state, so
 * the chosen tab outlasts rebuilds.
 */
#include "features/farm_detail/presentation/pages/farm_detail_page.h"

#include "core/session/auth_provider.h"
#include "engine/async/uncaught.h"
#include "engine/ui/tab_controller.h"
#include "features/daily_logs/presentation/pages/daily_logs_list_page.h"
#include "features/farm_detail/data/farm_management_rule.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/farm_detail/presentation/pages/farmer_dashboard_page.h"
#include "features/farm_detail/presentation/providers/farm_detail_notifier.h"
#include "features/farm_detail/presentation/widgets/farm_analytics_tab.h"
#include "features/farm_detail/presentation/widgets/farm_health_tab.h"
#include "features/farm_detail/presentation/widgets/farm_overview_tab.h"
#include "features/farm_detail/presentation/widgets/farm_public_view.h"
#include "features/farmer_team/presentation/providers/farmer_team_provider.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/error_display_widget.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::farm_detail {

using daily_logs::DailyLogsListPage;

using namespace engine;

namespace {

// The failure of a load as the error view shows it.
FarmLoadFailure loadFailureOf(std::exception_ptr error) {
  // Rethrowing is how the type held in an exception_ptr is found. The pointer must not be null,
  // which is why build asks hasError() before it calls this.
  try {
    std::rethrow_exception(error);
  } catch (const FarmLoadFailure& failure) {
    // Returned as a copy, so it stays valid after the handler ends.
    return failure;
  } catch (...) {
    // Any other exception gets a general text and notFound = false, so errorView offers a retry
    // and not the way back.
    return {"Failed to load farm details", false};
  }
}

// Gives the loading, error and tab views the same page padding.
Node framed(Node body) {
  return make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{.child = std::move(body)});
}

class FarmDetailPageState final : public platform::ConsumerState<FarmDetailPage> {
 public:
  void initState() override {
    // Held for the page's life, so the farm is not dropped between this load and the first build.
    keepFarm_ = ref().listenManual(farmDetailProvider(widget().farmId), [](const auto&, const auto&) {});
    // Detached because initState cannot wait; build runs meanwhile and shows whatever the provider
    // has reached.
    detach(loadFarmProgressive());
  }

  Node build(BuildContext&, platform::WidgetRef& ref) override {
    const FarmDetailState state = ref.watch(farmDetailProvider(widget().farmId));
    // The provider's value is itself optional, so no value yet and a value without a farm both end
    // up as nullopt here.
    const std::optional<FarmDetailRecord> farm = state.hasValue() ? *state.value() : std::nullopt;
    // The error view needs the farm to be missing: if a load fails while a farm is held, that farm
    // stays on screen. While a new load runs, the next check shows the loading view instead of the
    // old error.
    if (!farm && !state.isLoading() && state.hasError()) return errorView(loadFailureOf(state.error()));
    if (!farm && state.isLoading())
      return Scaffold({.appBar = AppBar({.titleText = "Farm Details"}),
                       .body = framed(make<widgets::LoadingWidget>(
                           widgets::LoadingWidgetProps{.message = "Loading farm details..."}))});
    const FarmViewer viewer = viewerNow(ref);
    // Reached with a farm, or with neither farm, error nor running load; in that second case the
    // rule gets a null pointer. Both rules use the same viewer, so the choice of view and the
    // right to delete agree within a build.
    if (!canManageFarm(farm ? &*farm : nullptr, viewer)) return make<FarmPublicView>(farm);
    return managerView(farm, canDeleteFarm(viewer));
  }

 private:
  // The employer context matters to employees only: nobody else asks for it.
  FarmViewer viewerNow(platform::WidgetRef& ref) {
    // Watched rather than read, so a change of the signed-in user builds the page again and the
    // choice of view is made anew.
    FarmViewer viewer{.user = ref.watch(authProvider).user};
    if (viewer.user && viewer.user->role == "farm_employee") {
      const auto context = ref.watch(farmer_team::teamContextProvider);
      // A context that carries an error is ignored even if it still has a value; the employer then
      // keeps its default.
      if (context.hasValue() && !context.hasError()) viewer.employer = *context.value();
    }
    return viewer;
  }

  Node errorView(const FarmLoadFailure& failure) {
    const bool notFound = failure.notFound;
    // A missing farm would not appear by asking again, so its button leaves the page, while other
    // failures start a new load.
    Callback action = notFound ? Callback([this] { platform::Router::of(context()).pop(); })
                               : Callback([this] { detach(loadFarmProgressive()); });
    return Scaffold({.appBar = AppBar({.titleText = "Farm Details"}),
                     .body = framed(make<widgets::ErrorDisplayWidget>(widgets::ErrorDisplayWidgetProps{
                         .message = failure.what(),
                         .onRetry = std::move(action),
                         .retryLabel = notFound ? std::optional<std::string>("Go back") : std::nullopt,
                         .icon = notFound ? "agriculture" : "error_outline"}))});
  }

  Node managerView(const std::optional<FarmDetailRecord>& farm, bool canDelete) {
    const std::int64_t id = widget().farmId;
    // Builds a button callback for a location. The location is captured by value because the press
    // comes long after managerView has returned, and the router is looked up only then.
    auto push = [this](std::string location) {
      return [this, location] { detach(platform::Router::of(context()).pushAny(location)); };
    };
    // Order and number must match `pages` below, and the number must match the 5 given to tabs_:
    // index 2, for example, is "Daily Logs" here and DailyLogsListPage there.
    std::vector<TabItem> tabs = {{"Dashboard", "dashboard"},
                                 {"Overview", "info_outline"},
                                 {"Daily Logs", "assignment"},
                                 {"Health", "favorite_border"},
                                 {"Analytics", "analytics"}};
    std::vector<Node> pages = {make<FarmerDashboardPage>(id),
                               make<FarmOverviewTab>(id, farm, canDelete, whileAlive([this] { reopen(); })),
                               make<DailyLogsListPage>(id), make<FarmHealthTab>(id), make<FarmAnalyticsTab>(id)};
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = farm->name.value_or("Farm Details"),
              .actions =
                  {IconButton(
                       {.onPressed = push(farmLocation(id, "records/new")), .icon = "add", .tooltip = "Add Record"}),
                   IconButton({.onPressed = push(farmLocation(id, "edit")), .icon = "edit", .tooltip = "Edit farm"})},
              .bottom = TabBar({.controller = &tabs_, .tabs = std::move(tabs), .scrollable = true})}),
         // A tab is built afresh each time it is shown, so its data is current.
         .body = framed(TabView({.controller = &tabs_, .children = std::move(pages), .keepAlive = false}))});
  }

  // As if opened afresh: nothing shown, the first tab, a new load.
  void reopen() {
    // Cleared before the load starts, so nothing the new load brings is wiped.
    ref().notifier(farmDetailProvider(widget().farmId)).clear();
    setState([this] { tabs_.setIndex(0); });
    detach(loadFarmProgressive());
  }

  Task<void> loadFarmProgressive() {
    auto loading = ref().notifier(farmDetailProvider(widget().farmId)).load();
    co_await loading;
  }

  // Five tabs, starting at index 0.
  TabController tabs_{5, 0};
  platform::ProviderSubscription keepFarm_;
};

}  // namespace

std::unique_ptr<StateBase> FarmDetailPage::createState() const { return std::make_unique<FarmDetailPageState>(); }

}  // namespace hub::farm_detail
