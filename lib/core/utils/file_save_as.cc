/*
 * Asks the desktop's save dialog for a target path, then splits it into folder and name and hands
 * both to saveBytesToFile. That call may change the name, so the path it returns is the result,
 * not the chosen one.
 */
#include "core/utils/file_save_as.h"

#include <glib.h>

#include "core/utils/file_save_utils.h"
#include "engine/embed/method_channel.h"
#include "platform/dirs/user_dirs.h"

namespace hub {
namespace {

// Runs a GLib path function and copies its result, since GLib allocates the string and leaves the
// caller to free it.
std::string pathPart(const std::string& path, gchar* (*part)(const gchar*)) {
  gchar* piece = part(path.c_str());
  std::string out = piece;
  g_free(piece);
  return out;
}

}  // namespace

engine::Task<std::optional<std::string>> saveBytesAs(std::vector<std::uint8_t> bytes, SaveAsOptions options) {
  nlohmann::json args = {{"title", options.title},
                         {"suggestedName", options.suggestedName},
                         {"initialDirectory", platform::dirs::documentsDirectory()}};
  if (!options.extensions.empty())
    args["acceptedTypeGroups"] = {{{"label", options.typeLabel}, {"extensions", options.extensions}}};
  auto choosing = engine::MethodChannel("quorvel_hub/file_selector").invoke("save", std::move(args));
  const nlohmann::json chosen = co_await choosing;
  if (!chosen.is_string() || chosen.get_ref<const std::string&>().empty()) co_return std::nullopt;
  const std::string target = chosen.get<std::string>();
  auto saving =
      saveBytesToFile(std::move(bytes), pathPart(target, g_path_get_basename), pathPart(target, g_path_get_dirname));
  co_return co_await saving;
}

}  // namespace hub
