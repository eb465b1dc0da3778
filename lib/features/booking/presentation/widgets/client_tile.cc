#include "features/booking/presentation/widgets/client_tile.h"

#include "features/booking/data/client_record_text.h"
#include "platform/json/json_values.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_status_badge.h"

namespace hub::booking {

using namespace engine;

Node ClientTile(const nlohmann::json& client, Callback onTap) {
  std::string name = recordText(client, "name");
  std::string subtitle;
  for (const char* key : {"contact_phone", "contact_email"}) {
    const std::string value = recordText(client, key);
    if (value.empty()) continue;
    subtitle += (subtitle.empty() ? "" : " · ") + value;
  }
  return make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
      .title = name.empty() ? "Unnamed" : std::move(name),
      .icon = "person",
      .color = kClientIndigo,
      .subtitle = subtitle.empty() ? std::nullopt : std::optional<std::string>(std::move(subtitle)),
      .onTap = std::move(onTap),
      .badge = make<widgets::CommerceStatusBadge>(
          widgets::CommerceStatusBadgeProps{.label = "Client", .color = kClientIndigo})});
}

}  // namespace hub::booking
