/*
 * Shows a client as a record card, with the icon and the badge in one shared colour.
 */
#include "features/booking/presentation/widgets/client_tile.h"

#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_status_badge.h"

namespace hub::booking {

using namespace engine;

Node ClientTile(const ClientRecord& client, Callback onTap) {
  // May be empty; it is then passed on as no subtitle at all, not as a blank one.
  std::string subtitle = client.contactLine();
  return make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
      .title = client.shownName(),
      .icon = "person",
      .color = kClientIndigo,
      .subtitle = subtitle.empty() ? std::nullopt : std::optional<std::string>(std::move(subtitle)),
      .onTap = std::move(onTap),
      .badge = make<widgets::CommerceStatusBadge>(
          widgets::CommerceStatusBadgeProps{.label = "Client", .color = kClientIndigo})});
}

}  // namespace hub::booking
