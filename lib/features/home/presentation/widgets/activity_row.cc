/*
 * Turns one activity into a list tile, taking icon, texts and route from the item itself. The time
 * is worked out against the clock at build, so it moves on only when the row is rebuilt.
 */
#include "features/home/presentation/widgets/activity_row.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "platform/routing/ui/router_view.h"

namespace hub::home {

using namespace engine;

Node ActivityRow::build(BuildContext& context) const {
  constexpr Color kOrange = 0xFFFF7A00;
  const auto& theme = theme::themeOf(context);
  BoxProps tile;
  // The 40 by 40 tile centres a 20 pixel icon in the same orange that tints its background.
  tile.width = 40;
  tile.height = 40;
  tile.radius = BorderRadius::all(8);
  tile.color = theme::AppTheme::accentTint(theme, kOrange);
  tile.alignment = Alignment::center();
  Node leading = Box(tile, Icon(item.icon(), {.size = 20, .color = kOrange}));
  Callback onTap;
  if (auto route = item.targetRoute()) {
    BuildContext* ctx = &context;
    // The route is copied into the handler because the optional holding it ends with this if
    // statement, long before a tap.
    onTap = [ctx, route = *route] { detach(platform::Router::of(*ctx).pushAny(route)); };
  } else {
    onTap = [] {};  // the row still answers a tap; there is just nowhere to go
  }
  return ListTile(
      {.leading = std::move(leading),
       .title = Text(item.displayTitle()),
       .subtitle = Text(item.displayDescription(), {.maxLines = 1, .overflow = TextOverflow::Ellipsis}),
       .trailing = Text(formatActivityTime(item.createdAt, platform::DateTime::now()),
                        {.style = theme.textTheme.bodySmall.merged({.color = theme.colorScheme.onSurfaceVariant})}),
       .onTap = std::move(onTap)});
}

}  // namespace hub::home
