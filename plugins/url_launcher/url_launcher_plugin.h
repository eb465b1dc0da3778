#pragma once
// URL launcher: opens http, https, mailto, tel and sms URLs with the
// desktop's default handlers on the channel "quorvel_hub/url_launcher":
//   canLaunch {url} → bool        launch {url} → true, or an error
// Any other scheme (javascript:, file:, data: ...) is refused with the
// error "refused", and so is a mailto: link asking for an attachment
// ("attach" or "attachment"), which would hand a local file to the mail program.

#include <string>

#include "engine/embed/plugin_registrar.h"

#define URL_LAUNCHER_PLUGIN_NAME "UrlLauncherPlugin"
#define URL_LAUNCHER_CHANNEL "quorvel_hub/url_launcher"

G_BEGIN_DECLS
void url_launcher_plugin_register_with_registrar(QhPluginRegistrar* registrar);
G_END_DECLS

// The scheme of a well-formed URL we are willing to hand to the desktop, in
// lower case; "" for anything refused.
std::string url_launcher_allowed_scheme(const std::string& url);
