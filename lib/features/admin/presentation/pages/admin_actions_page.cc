/*
 * Shows the log of admin actions under a strip of category chips and extends it as its end scrolls
 * into view. The rows live in the list provider, while the chosen category lives in this state and
 * is handed to the provider on opening, chip presses, retry and refresh. When more rows exist, the
 * list gets a trailing progress row whose appearance triggers loadMore. A change of the auth state
 * reopens the log with the category chosen at that time.
 */
#include "features/admin/presentation/pages/admin_actions_page.h"

#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "features/admin/data/admin_actions_service.h"
#include "features/admin/domain/admin_action_category.h"
#include "features/admin/domain/console_times.h"
#include "features/admin/presentation/providers/admin_console_lists.h"
#include "features/admin/presentation/widgets/admin_pill.h"
#include "features/admin/presentation/widgets/shown_trigger.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/list_state_view.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/responsive_container.h"

namespace hub::admin {
namespace {

using namespace engine;

// Rethrows the stored exception to find out its type, so the pointer must not be null. An
// AdminActionsNotLoaded shows its own message; anything else becomes a fixed sentence, which keeps
// raw error text off the page.
std::string actionsErrorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const AdminActionsNotLoaded& e) {
    return e.what();
  } catch (...) {
    return "Unable to load admin actions. Please try again.";
  }
}

class AdminActionsPageState final : public platform::ConsumerState<AdminActionsPage> {
 public:
  void initState() override {
    // The empty callback is deliberate: the held subscription gives the list a listener for the
    // life of this state, apart from the watch in build.
    keepList_ = ref().listenManual(adminActionsListProvider, [](const auto&, const auto&) {});
    // No chip has been pressed yet, so category_ is still unset and the log opens without a
    // category.
    log().open(category_);
    // Another user signing in resets the list: it loads again for them.
    keepSession_ = ref().listenManual(authProvider, [this](const auto&, const AuthState&) { log().open(category_); });
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    ref.watch(authProvider);  // the viewer and the list are the session's: built afresh for another user
    const auto& shown = ref.watch(adminActionsListProvider);
    // Retry sends the current category through setQuery again, just as pressing its chip would.
    Node body = widgets::listStateView(
        shown, {.onRetry = [this] { detach(log().setQuery(category_)); }, .errorText = actionsErrorText},
        [&](const platform::ListState<AdminActionRecord>& s) { return list(context, s); });
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Admin Actions Log",
              .leading = widgets::appBarBackButton(context, "/admin"),
              .actions = {IconButton({.onPressed = [this] { platform::Router::of(this->context()).go("/admin"); },
                                      .icon = "home",
                                      .tooltip = "Admin Home"})}}),
         .body = Column({.crossAxis = CrossAxisAlignment::Stretch}, {chips(), Divider(), Expanded(std::move(body))})});
  }

 private:
  AdminActionsList& log() { return ref().notifier(adminActionsListProvider); }

  Node chips() {
    std::vector<Node> row;
    for (const auto& c : adminActionCategories()) {
      // Two empty optionals compare equal, so a category without a value shows as selected while
      // no filter is set. The copy is needed because the handler runs after the loop has ended.
      const std::optional<std::string> value = c.value;
      row.push_back(Chip({.variant = ChipVariant::Choice,
                          .label = c.label,
                          .selected = value == category_,
                          .onSelected =
                              [this, value](bool) {
                                // The choice is stored before the query starts, so the chips show
                                // it while rows load. The bool is ignored: pressing the selected
                                // chip again repeats its query and does not clear the filter.
                                setState([&] { category_ = value; });
                                detach(log().setQuery(category_));
                              },
                          .selectedColor = Color(0xFFFF7A00).withOpacity(40.0 / 255.0)}));
    }
    // The strip has a fixed height and scrolls sideways, so the chips stay on one line however
    // many categories there are.
    return SizedBox(std::nullopt, 52,
                    ScrollView({.axes = ScrollAxes::Horizontal, .padding = EdgeInsets::symmetric(12, 3)},
                               Row({.spacing = 8}, std::move(row))));
  }

  Node list(BuildContext& context, const platform::ListState<AdminActionRecord>& s) {
    if (s.empty())
      return make<widgets::EmptyStateWidget>(
          widgets::EmptyStateWidgetProps{.icon = "history",
                                         .title = "No Admin Actions",
                                         .message = "Admin actions will appear here as they are performed."});
    // The item builder can run after this method has returned, so it captures this handle to the
    // rows and the plain values below, not the reference s.
    auto shared = s.shared;
    const bool more = s.hasMore;
    const int loaded = s.page;
    // The extra item is the progress row: 30 loaded rows with more to come make 31 items, and
    // index 30, the first past the rows, builds it. Without more rows the count is 30 and that
    // branch is not reached.
    const int count = int(shared->size()) + (more ? 1 : 0);
    Node rows = ListBuilder({.padding = EdgeInsets::all(12),
                             .itemCount = count,
                             .itemBuilder = [this, shared, loaded](BuildContext& c, int i) -> Node {
                               if (std::size_t(i) < shared->size()) return row(c, (*shared)[std::size_t(i)]);
                               // One load per page: the row is keyed by the page it asks for.
                               return make<ShownTrigger>([this] { detach(log().loadMore()); },
                                                         Padding(EdgeInsets::all(16), Center(CircularProgress())))
                                   .withKey("more/" + std::to_string(loaded + 1));
                             }});
    return make<widgets::ResponsiveContainer>(
        widgets::ResponsiveContainerProps{.child = Refresh({.onRefresh = [this]() -> Task<void> {
                                                             // The lambda is a coroutine, so Refresh receives a
                                                             // task that ends only once the query has finished.
                                                             auto loading = log().setQuery(category_);
                                                             co_await loading;
                                                           }},
                                                           std::move(rows)),
                                          .padding = EdgeInsets::all(0)});
  }

  Node row(BuildContext& context, const AdminActionRecord& record) {
    const auto& th = theme::themeOf(context);
    // Icon, tint and the first part of the subtitle all come from this one lookup by action type.
    const AdminActionCategory look = adminActionLook(record.actionType);
    TextStyle title = th.textTheme.bodyLarge;
    title.fontWeight = 500;
    TextStyle muted = th.textTheme.bodySmall;
    muted.color = th.colorScheme.onSurfaceVariant;
    std::string subtitle = look.label + " • " + record.adminText();
    // The time is added only when the record is dated and actionTimeText yields a text; otherwise
    // the subtitle ends after the admin's name, without a dangling bullet.
    if (record.createdAt)
      if (const auto when = actionTimeText(*record.createdAt)) subtitle += " • " + *when;
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = ListTile(
            {.leading =
                 Box({.width = 40, .height = 40, .color = adminTint(context, look.color), .shape = BoxShape::Circle},
                     Center(Icon(look.icon, {.size = 20, .color = look.color}))),
             .title = Text(record.description.value_or("Action performed"), {.style = title}),
             .subtitle = Text(subtitle, {.style = muted})}),
        .margin = EdgeInsets::symmetric(0, 4)});
  }

  // Unset means that no category is chosen. Change it inside setState and follow with setQuery, or
  // the chips and the rows will disagree.
  std::optional<std::string> category_;
  platform::ProviderSubscription keepList_, keepSession_;
};

}  // namespace

std::unique_ptr<StateBase> AdminActionsPage::createState() const { return std::make_unique<AdminActionsPageState>(); }

}  // namespace hub::admin
