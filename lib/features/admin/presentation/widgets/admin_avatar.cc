/*
 * Draws a round account picture, with the initial of the name standing in wherever the image
 * cannot be shown.
 */
#include "features/admin/presentation/widgets/admin_avatar.h"

#include <glib.h>

#include "core/config/app_config.h"
#include "core/theme/app_theme_scope.h"

namespace hub::admin {

using namespace engine;

std::string avatarInitial(const std::optional<std::string>& name) {
  // Bytes that are not valid UTF-8 also give "U"; g_utf8_get_char needs valid input, so this check
  // must come first.
  if (!name || name->empty() || !g_utf8_validate(name->c_str(), gssize(name->size()), nullptr)) return "U";
  const gunichar first = g_unichar_toupper(g_utf8_get_char(name->c_str()));
  // g_unichar_to_utf8 writes at most 6 bytes and no terminator; the zeroed buffer supplies it.
  char out[8] = {};
  g_unichar_to_utf8(first, out);
  return out;
}

Node adminAvatar(BuildContext& context, const std::optional<std::string>& imagePath,
                 const std::optional<std::string>& name, double radius) {
  const auto& scheme = theme::themeOf(context).colorScheme;
  TextStyle letter = theme::themeOf(context).textTheme.titleMedium;
  letter.fontSize = radius * 0.8;
  letter.color = scheme.onPrimaryContainer;
  Node initial = Center(Text(avatarInitial(name), {.style = letter}));
  // The same initial serves without an address, while the image loads and when it fails. At radius
  // 20 the letter is 16 high in a circle 40 wide.
  Node inside = initial;
  if (const auto url = AppConfig::resolveImageUrl(imagePath))
    inside = Image(
        ImageSource::url(*url),
        {.width = radius * 2, .height = radius * 2, .fit = BoxFit::Cover, .placeholder = initial, .error = initial});
  return Box({.width = radius * 2,
              .height = radius * 2,
              .color = scheme.primaryContainer,
              .shape = BoxShape::Circle,
              .clip = true},
             std::move(inside));
}

}  // namespace hub::admin
