/*
 * Lays out one conversation as a list row from its summary and the viewer's id. The other party's
 * name and picture are worked out first, since both depend on who is looking. One unread flag,
 * true for a count above zero, then drives the weights and colours of the title, subtitle and
 * time, and decides whether the pill appears. The pieces are collected in small node lists, so
 * optional ones are simply not added, and all are moved into the tile at the end.
 */
#include "features/chat/presentation/widgets/chat_room_tile.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "features/chat/data/chat_time_labels.h"
#include "features/chat/presentation/widgets/chat_avatar.h"

namespace hub::chat {

using namespace engine;

namespace {

constexpr Color kOnlineGreen{0xFF43A047};
constexpr Color kStaffAmber{0xFFFFC107};

// Keyed by the exact label texts that messageTypeLabel returns, so a label reworded there falls
// through to "info" unless it is changed here too.
const char* typeIcon(const std::string& label) {
  if (label == "Photo") return "photo";
  if (label == "Video") return "videocam";
  if (label == "Voice note") return "mic";
  if (label == "Document") return "description";
  return "info";
}

}  // namespace

Node chatRoomTile(BuildContext& context, ChatRoomTileProps props) {
  const auto& t = theme::themeOf(context);
  const auto& scheme = t.colorScheme;
  // A reference into `props`, which is this function's own copy; the summary itself must not be
  // moved from while `s` is in use.
  const ChatRoomSummary& s = props.summary;
  const bool unread = s.unreadCount > 0;
  const std::string name = s.otherName(props.myUserId);
  const ChatParty party = s.room.otherParty(props.myUserId);

  Node avatar = chatAvatar(context, {.picture = party.profileImage,
                                     .name = name,
                                     .radius = 26,
                                     .tint = theme::AppTheme::accentTint(context, scheme.primary),
                                     .letters = scheme.primary});
  // The dot is stacked after the avatar so that it lies on top, at the bottom right; its border in
  // the surface colour sets it off from the picture.
  if (s.room.otherUserOnline) {
    avatar = Stack({}, {avatar, Positioned({.right = 0, .bottom = 0},
                                           Box({.width = 12,
                                                .height = 12,
                                                .color = kOnlineGreen,
                                                .border = BorderSide{.color = scheme.surface, .width = 2},
                                                .shape = BoxShape::Circle}))});
  }

  TextStyle titleStyle = t.textTheme.titleMedium;
  titleStyle.fontWeight = unread ? 700 : 600;
  std::vector<Node> title{
      Flexible(Text(name, {.style = titleStyle, .maxLines = 1, .overflow = TextOverflow::Ellipsis}))};
  // The badge depends on verification alone; the role only picks amber for staff or the primary
  // colour for others.
  if (s.otherUserIsVerified)
    title.push_back(
        Icon("verified", {.size = 16, .color = isStaffRole(s.otherUserRole) ? kStaffAmber : scheme.primary}));

  TextStyle subtitleStyle = t.textTheme.bodyMedium;
  subtitleStyle.color = unread ? scheme.onSurface : scheme.onSurfaceVariant;
  subtitleStyle.fontWeight = unread ? 500 : 400;
  Node subtitle;
  // The preview text wins; a message without one shows the icon and label of its type, and with
  // neither the row says that there are no messages. The subtitle is therefore never empty.
  if (s.lastMessagePreview) {
    subtitle = Text(*s.lastMessagePreview, {.style = subtitleStyle, .maxLines = 1, .overflow = TextOverflow::Ellipsis});
  } else if (auto label = messageTypeLabel(s.lastMessageType)) {
    subtitle = Row({.size = MainAxisSize::Min, .spacing = 4},
                   {Icon(typeIcon(*label), {.size = 16, .color = subtitleStyle.color}),
                    Text(*label, {.style = subtitleStyle, .maxLines = 1})});
  } else {
    subtitle = Text("No messages yet", {.style = subtitleStyle, .maxLines = 1});
  }

  std::vector<Node> trailing;
  if (props.onDelete) {
    // Copied into the menu's closure, which runs long after this function has returned. The chosen
    // index is ignored because the menu has a single entry.
    auto remove = props.onDelete;
    trailing.push_back(MenuButton({.items = {{.label = "Delete chat", .icon = "delete", .destructive = true}},
                                   .action = [remove](int) { return remove(); },
                                   .tooltip = "Conversation actions"}));
  }
  std::vector<Node> timeColumn;
  // Without a last message no time is shown, yet the pill below can still appear.
  if (s.lastMessageAt) {
    TextStyle time = t.textTheme.bodySmall;
    time.color = unread ? scheme.primary : scheme.onSurfaceVariant;
    // Set only when unread; a read row keeps the weight of the theme's small text.
    if (unread) time.fontWeight = 600;
    timeColumn.push_back(Text(conversationTimeLabel(*s.lastMessageAt, platform::DateTime::now()), {.style = time}));
  }
  // Counts up to 99 are written out and 100 or more become "99+", which keeps the pill narrow.
  if (unread) {
    TextStyle pill = t.textTheme.labelSmall;
    pill.color = scheme.onPrimary;
    pill.fontWeight = 700;
    timeColumn.push_back(
        Box({.padding = EdgeInsets::symmetric(7, 2), .color = scheme.primary, .radius = BorderRadius::all(10)},
            Text(s.unreadCount >= 100 ? std::string("99+") : std::to_string(s.unreadCount), {.style = pill})));
  }
  // Added after the menu, so time and pill come last in the row; with neither of them the column
  // is just empty.
  trailing.push_back(Column({.mainAxis = MainAxisAlignment::Center,
                             .crossAxis = CrossAxisAlignment::End,
                             .size = MainAxisSize::Min,
                             .spacing = 4},
                            std::move(timeColumn)));

  // `onOpen` can be moved here because nothing reads it afterwards.
  return ListTile({.leading = std::move(avatar),
                   .title = Row({.size = MainAxisSize::Min, .spacing = 4}, std::move(title)),
                   .subtitle = std::move(subtitle),
                   .trailing = Row({.size = MainAxisSize::Min, .spacing = 4}, std::move(trailing)),
                   .onTap = std::move(props.onOpen),
                   .padding = EdgeInsets::symmetric(16, 6)});
}

}  // namespace hub::chat
