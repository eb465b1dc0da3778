/*
 * Lays out one found user as a list row whose press runs the given task. The user's role is first
 * turned into an icon and a colour, and that pair then marks the role line and tints the avatar,
 * so the two agree. Name, badge and contact line are filled in around it, with gaps in the data
 * either replaced or left out. The press and its key are handed on to the tile, which runs them.
 */
#include "features/chat/presentation/widgets/chat_user_tile.h"

#include "core/theme/app_theme_scope.h"
#include "features/chat/presentation/widgets/chat_avatar.h"

namespace hub::chat {

using namespace engine;

namespace {

// The icon is a bare pointer, so it has to name text that outlives the struct, as the string
// literals below do.
struct RoleLook {
  const char* icon;
  Color colour;
};

// Matches the role exactly, case included; an empty or unlisted role gets the grey person.
RoleLook roleLook(const std::string& role) {
  if (role == "farmer") return {"agriculture", Color(0xFF43A047)};
  if (role == "customer") return {"person", Color(0xFF1E88E5)};
  if (role == "admin") return {"admin_panel_settings", Color(0xFF8E24AA)};
  return {"person", Color(0xFF78716C)};
}

}  // namespace

Node chatUserTile(BuildContext& context, const ChatUser& user, bool viewerIsStaff, std::function<Task<void>()> start,
                  std::string actionKey) {
  const auto& t = theme::themeOf(context);
  // Also what the avatar takes its initials from, so a nameless user gets those of "Unknown".
  const std::string name = user.fullName.value_or("Unknown");
  const RoleLook look = roleLook(user.role);

  TextStyle titleStyle = t.textTheme.titleMedium;
  titleStyle.fontWeight = 600;
  std::vector<Node> title{
      Flexible(Text(name, {.style = titleStyle, .maxLines = 1, .overflow = TextOverflow::Ellipsis}))};
  // Shown for verified users only; staff get amber, others blue.
  if (user.isVerified)
    title.push_back(
        Icon("verified", {.size = 16, .color = isStaffRole(user.role) ? Color(0xFFFFC107) : Color(0xFF1565C0)}));

  TextStyle roleStyle = t.textTheme.bodySmall;
  roleStyle.color = look.colour;
  std::vector<Node> lines{
      Row({.size = MainAxisSize::Min, .spacing = 4},
          {Icon(look.icon, {.size = 14, .color = look.colour}), Text(roleLabel(user.role), {.style = roleStyle})})};
  // The e-mail needs both a staff viewer and an address on record; a staff viewer sees the phone
  // number of a user without one, and other viewers are never shown the e-mail.
  const std::string contact = viewerIsStaff && !user.email.empty() ? user.email : user.phoneNumber;
  // With neither on record the line is dropped, so that no blank row remains under the role.
  if (!contact.empty()) {
    TextStyle muted = t.textTheme.bodySmall;
    muted.color = t.colorScheme.onSurfaceVariant;
    lines.push_back(Text(contact, {.style = muted, .maxLines = 1, .overflow = TextOverflow::Ellipsis}));
  }

  // The avatar's background is the role colour at 15 % opacity, under letters in the full colour.
  return ListTile({.leading = chatAvatar(context, {.picture = user.profileImageUrl,
                                                   .name = name,
                                                   .radius = 24,
                                                   .tint = look.colour.withOpacity(0.15),
                                                   .letters = look.colour}),
                   .title = Row({.size = MainAxisSize::Min, .spacing = 4}, std::move(title)),
                   .subtitle = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 2},
                                      std::move(lines)),
                   .trailing = Icon("chat_bubble_outline", {.color = t.colorScheme.primary}),
                   .action = std::move(start),
                   .actionKey = std::move(actionKey),
                   .padding = EdgeInsets::symmetric(16, 6)});
}

}  // namespace hub::chat
