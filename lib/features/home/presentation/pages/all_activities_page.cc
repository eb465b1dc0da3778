/*
 * Shows the full activity list and lets the user retry, refresh or load more. The page state keeps
 * no data itself: it calls load and loadMore on the notifier behind allActivityProvider, and build
 * watches that provider, so results come back as a new state to draw. body picks between a single
 * centred message and the list, depending on whether rows are held.
 */
#include "features/home/presentation/pages/all_activities_page.h"

#include "core/theme/app_theme_scope.h"
#include "features/home/presentation/providers/recent_activity_provider.h"
#include "features/home/presentation/widgets/activity_row.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::home {
namespace {

using namespace engine;

class AllActivitiesPageState final : public platform::ConsumerState<AllActivitiesPage> {
  // The first page again each time the list opens.
  void initState() override { detach(notifier().load()); }

  ActivityList& notifier() { return ref().notifier(allActivityProvider); }

  Node body(BuildContext& context, const ActivityList::State& state) {
    const auto& theme = theme::themeOf(context);
    // Without rows the order of the tests matters: loading comes first, so an error left from an
    // earlier attempt stays hidden while a new one runs, and the empty text shows only when
    // neither applies.
    if (state.empty()) {
      if (state.loading) return Center(CircularProgress());
      if (state.error)
        return Center(
            Padding(EdgeInsets::all(24),
                    Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 16},
                           {Icon("error_outline", {.size = 48, .color = theme.colorScheme.error}),
                            Text(state.errorText(), {.align = TextAlign::Center}),
                            FilledButton({.action = [this] { return notifier().load(); }, .label = "Retry"})})));
      return Center(Text("No activity yet"));
    }
    std::vector<Node> rows;
    for (const auto& item : state.rows()) rows.push_back(make<ActivityRow>(item));
    if (state.hasMore) {
      // The spinner takes the button's place during either kind of load, so a second tap cannot
      // ask for another page from here.
      if (state.loading || state.loadingMore)
        rows.push_back(Padding(EdgeInsets::all(16), Center(CircularProgress())));
      else
        rows.push_back(Center(
            TextButton({.onPressed = [this] { detach(notifier().loadMore()); }, .label = "Load more", .icon = "add"})));
    }
    // onRefresh returns the load task itself, which lets the refresh control follow it to its end.
    return Refresh({.onRefresh = [this] { return notifier().load(); }}, ListView(std::move(rows)));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const ActivityList::State& state = ref.watch(allActivityProvider);
    return Scaffold(
        {.appBar = AppBar({.titleText = "All activity", .leading = widgets::appBarBackButton(context, "/home")}),
         .body = make<widgets::QuorvelPagePadding>(
             widgets::QuorvelPagePaddingProps{.child = body(context, state), .padding = EdgeInsets::all(0)})});
  }
};

}  // namespace

std::unique_ptr<StateBase> AllActivitiesPage::createState() const { return std::make_unique<AllActivitiesPageState>(); }

}  // namespace hub::home
