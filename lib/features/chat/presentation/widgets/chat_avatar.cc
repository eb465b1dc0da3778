/*
 * Draws a party's picture in a tinted circle, with the name's initials as the fallback.
 */
#include "features/chat/presentation/widgets/chat_avatar.h"

#include "core/config/app_config.h"
#include "core/theme/app_theme_scope.h"
#include "features/chat/data/chat_room_summary.h"

namespace hub::chat {

using namespace engine;

Node chatAvatar(BuildContext& context, const ChatAvatarProps& props) {
  TextStyle letter = theme::themeOf(context).textTheme.titleMedium;
  // Scales with the circle: a radius of 20 gives letters of size 14.
  letter.fontSize = props.radius * 0.7;
  letter.fontWeight = 700;
  letter.color = props.letters;
  Node initials = Center(Text(chatInitials(props.name), {.style = letter, .maxLines = 1}));
  // The same initials serve when there is no address, while the picture loads and when loading
  // fails, so the circle is not left blank.
  Node inside = initials;
  if (const auto url = AppConfig::resolveImageUrl(props.picture))
    inside = Image(ImageSource::url(*url), {.width = props.radius * 2,
                                            .height = props.radius * 2,
                                            .fit = BoxFit::Cover,
                                            .placeholder = initials,
                                            .error = initials});
  // Clipping cuts the square picture to the circle.
  return Box({.width = props.radius * 2,
              .height = props.radius * 2,
              .color = props.tint,
              .shape = BoxShape::Circle,
              .clip = true},
             std::move(inside));
}

}  // namespace hub::chat
