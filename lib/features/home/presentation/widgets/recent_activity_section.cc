/*
 * Shows the activity state inside a card: initState starts a load, build watches the provider, and
 * content turns each new state into a spinner, an error tile, an empty text or the rows. The
 * section keeps no data itself, so what it shows depends only on the watched state and the theme.
 */
#include "features/home/presentation/widgets/recent_activity_section.h"

#include "core/theme/app_theme_scope.h"
#include "features/home/presentation/providers/recent_activity_provider.h"
#include "features/home/presentation/widgets/activity_row.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::home {
namespace {

using namespace engine;

class RecentActivitySectionState final : public platform::ConsumerState<RecentActivitySection> {
  // The load is detached because initState cannot wait for it; its outcome reaches the section
  // through the watched state.
  void initState() override { detach(ref().notifier(recentActivityProvider).load()); }

  Node content(BuildContext& context, const ActivityList::State& state) {
    const auto& theme = theme::themeOf(context);
    // Spinner, error and empty text are considered only while there are no rows, so a reload or a
    // failure leaves rows already held on screen. Loading is tested before the error, which puts
    // the spinner first when both are set.
    if (state.empty()) {
      if (state.loading) return Padding(EdgeInsets::all(24), Center(CircularProgress()));
      if (state.error)
        return ListTile({.leading = Icon("error_outline", {.color = theme.colorScheme.error}),
                         .title = Text("Could not load activity"),
                         .subtitle = Text(state.errorText(), {.maxLines = 2, .overflow = TextOverflow::Ellipsis}),
                         .action = [this] { return ref().notifier(recentActivityProvider).load(); }});
      return Padding(
          EdgeInsets::all(24),
          Center(Text("No recent activity yet",
                      {.style = theme.textTheme.bodyMedium.merged({.color = theme.colorScheme.onSurfaceVariant})})));
    }
    std::vector<Node> rows;
    for (const auto& item : state.rows()) rows.push_back(make<ActivityRow>(item));
    // This row follows the activities and so appears only when there is at least one. Its tap
    // handler uses this->context(), asked for at the tap, rather than the context parameter of the
    // build.
    rows.push_back(
        ListTile({.title = Text("See all activity", {.style = theme.textTheme.bodyMedium.merged(
                                                         {.fontWeight = 500, .color = theme.colorScheme.primary})}),
                  .trailing = Icon("arrow_forward", {.size = 20, .color = theme.colorScheme.primary}),
                  .onTap = [this] { detach(platform::Router::of(this->context()).pushAny("/profile/activities")); }}));
    return Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(rows));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const ActivityList::State& state = ref.watch(recentActivityProvider);
    // The card has no padding, so the rows reach its edges; the spinner and the empty text bring
    // their own 24.
    return make<widgets::QuorvelCard>(
        widgets::QuorvelCardProps{.child = content(context, state), .padding = EdgeInsets::all(0)});
  }
};

}  // namespace

std::unique_ptr<StateBase> RecentActivitySection::createState() const {
  return std::make_unique<RecentActivitySectionState>();
}

}  // namespace hub::home
