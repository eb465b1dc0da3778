#include "features/farm_detail/presentation/pages/farm_detail_page.h"

#include <glib.h>

#include "core/network/api_client_provider.h"
#include "core/offline/farm_local_removal.h"
#include "core/offline/farm_local_repository.h"
#include "core/session/auth_provider.h"
#include "engine/async/uncaught.h"
#include "engine/ui/tab_controller.h"
#include "features/daily_logs/presentation/pages/daily_logs_list_page.h"
#include "features/farm_detail/data/farm_detail_values.h"
#include "features/farm_detail/data/farm_management_rule.h"
#include "features/farm_detail/presentation/pages/farmer_dashboard_page.h"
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
using nlohmann::json;

namespace {

constexpr int kNotFound = 404;
constexpr int kForbidden = 403;

struct LoadFailure {
  std::string text;
  bool notFound = false;
};

LoadFailure failureFor(int status) {
  if (status == kNotFound) return {"Farm not found. It may have been removed or the list is out of date.", true};
  if (status == kForbidden) return {"This farm is not available to view. Only active farms are shown to buyers."};
  return {"Failed to load farm details"};
}

int statusOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiRequestError& e) {
    return e.statusCode();
  } catch (...) {
    return 0;
  }
}

Node framed(Node body) {
  return make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{.child = std::move(body)});
}

class FarmDetailPageState final : public platform::ConsumerState<FarmDetailPage> {
 public:
  void initState() override { detach(loadFarmProgressive()); }

  Node build(BuildContext&, platform::WidgetRef& ref) override {
    if (loading_ && !farm_)
      return Scaffold({.appBar = AppBar({.titleText = "Farm Details"}),
                       .body = framed(make<widgets::LoadingWidget>(
                           widgets::LoadingWidgetProps{.message = "Loading farm details..."}))});
    if (failure_ && !farm_) return errorView();
    const FarmViewer viewer = viewerNow(ref);
    if (!canManageFarm(farm_ ? &*farm_ : nullptr, viewer)) return make<FarmPublicView>(farm_);
    return managerView(canDeleteFarm(viewer));
  }

 private:
  // The employer context matters to employees only: nobody else asks for it.
  FarmViewer viewerNow(platform::WidgetRef& ref) {
    FarmViewer viewer{.user = ref.watch(authProvider).user};
    if (viewer.user && viewer.user->role == "farm_employee") {
      const auto context = ref.watch(farmer_team::teamContextProvider);
      if (context.hasValue() && !context.hasError()) viewer.employer = *context.value();
    }
    return viewer;
  }

  Node errorView() {
    const bool notFound = failure_->notFound;
    Callback action = notFound ? Callback([this] { platform::Router::of(context()).pop(); })
                               : Callback([this] { detach(loadFarmProgressive()); });
    return Scaffold({.appBar = AppBar({.titleText = "Farm Details"}),
                     .body = framed(make<widgets::ErrorDisplayWidget>(widgets::ErrorDisplayWidgetProps{
                         .message = failure_->text,
                         .onRetry = std::move(action),
                         .retryLabel = notFound ? std::optional<std::string>("Go back") : std::nullopt,
                         .icon = notFound ? "agriculture" : "error_outline"}))});
  }

  Node managerView(bool canDelete) {
    const std::int64_t id = widget().farmId;
    const std::string base = "/farms/" + std::to_string(id);
    auto push = [this](std::string location) {
      return [this, location] { detach(platform::Router::of(context()).pushAny(location)); };
    };
    std::vector<TabItem> tabs = {{"Dashboard", "dashboard"},
                                 {"Overview", "info_outline"},
                                 {"Daily Logs", "assignment"},
                                 {"Health", "favorite_border"},
                                 {"Analytics", "analytics"}};
    std::vector<Node> pages = {make<FarmerDashboardPage>(id),
                               make<FarmOverviewTab>(id, farm_, canDelete, whileAlive([this] { reopen(); })),
                               make<DailyLogsListPage>(id), make<FarmHealthTab>(id), make<FarmAnalyticsTab>(id)};
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = farmText(*farm_, "name").value_or("Farm Details"),
              .actions = {IconButton(
                              {.onPressed = push(base + "/records/new"), .icon = "add", .tooltip = "Add Record"}),
                          IconButton({.onPressed = push(base + "/edit"), .icon = "edit", .tooltip = "Edit farm"})},
              .bottom = TabBar({.controller = &tabs_, .tabs = std::move(tabs), .scrollable = true})}),
         // A tab is built afresh each time it is shown, so its data is current.
         .body = framed(TabView({.controller = &tabs_, .children = std::move(pages), .keepAlive = false}))});
  }

  // As if opened afresh: nothing shown, the first tab, a new load.
  void reopen() {
    setState([this] {
      farm_.reset();
      tabs_.setIndex(0);
    });
    detach(loadFarmProgressive());
  }

  Task<void> loadFarmProgressive() {
    setState([this] {
      loading_ = true;
      failure_.reset();
    });
    const std::int64_t id = widget().farmId;
    bool cached = false;
    try {
      offline::FarmLocalRepository repo;
      auto reading = repo.getByServerId(id);
      if (auto local = co_await reading) {
        cached = true;
        setState([&] {
          farm_ = local->toApiMap();
          loading_ = false;
        });
      }
    } catch (const std::exception& e) {
      g_message("Farm %lld: no cached copy: %s", static_cast<long long>(id), e.what());
    }
    std::exception_ptr error;
    ApiResponse answer;
    try {
      auto request = ref().read(apiClientProvider)->get("/farmers/farms/" + std::to_string(id));
      answer = co_await request;
    } catch (...) {
      error = std::current_exception();
    }
    if (!error) {
      setState([&] {
        farm_ = answer.data.is_object() ? std::optional<json>(answer.data) : std::nullopt;
        loading_ = false;
        failure_.reset();
      });
      co_return;
    }
    const int status = statusOf(error);
    // The server no longer has the farm: the cached copy must not keep it
    // alive on this device (in the list, or for the push).
    if (status == kNotFound && cached) {
      try {
        auto forgetting = offline::forgetDeletedFarm(id);
        co_await forgetting;
      } catch (const std::exception& e) {
        g_warning("Farm %lld stays in the local store: %s", static_cast<long long>(id), e.what());
      }
    }
    setState([&] {
      loading_ = false;
      if (farm_ && !(status == kNotFound && cached)) return;  // the cached copy stays, silently
      farm_.reset();
      failure_ = failureFor(status);
    });
  }

  TabController tabs_{5, 0};
  std::optional<json> farm_;
  bool loading_ = true;
  std::optional<LoadFailure> failure_;
};

}  // namespace

std::unique_ptr<StateBase> FarmDetailPage::createState() const { return std::make_unique<FarmDetailPageState>(); }

}  // namespace hub::farm_detail
