/*
 * Asks the desktop's file chooser for one file over a method channel, then builds the result from
 * the returned path, taking the name from the path text and the size from the file system. The
 * file's contents are not read.
 */
#include "core/utils/file_pick.h"

#include <glib.h>
#include <glib/gstdio.h>

#include "engine/embed/method_channel.h"

namespace hub {

engine::Task<std::optional<PickedFile>> pickOneFile(std::string typeLabel, std::vector<std::string> extensions,
                                                    std::vector<std::string> mimeTypes, std::string title) {
  nlohmann::json group = {{"label", std::move(typeLabel)}};
  if (!extensions.empty()) group["extensions"] = extensions;
  if (!mimeTypes.empty()) group["mimeTypes"] = mimeTypes;
  nlohmann::json args = {{"multiple", false}, {"acceptedTypeGroups", nlohmann::json::array({group})}};
  if (!title.empty()) args["title"] = std::move(title);
  auto asking = engine::MethodChannel("quorvel_hub/file_selector").invoke("open", std::move(args));
  const nlohmann::json answer = co_await asking;
  // An answer without a path as its first element counts as no choice.
  if (!answer.is_array() || answer.empty() || !answer[0].is_string()) co_return std::nullopt;
  PickedFile picked;
  picked.path = answer[0].get<std::string>();
  gchar* base = g_path_get_basename(picked.path.c_str());
  picked.name = base;
  g_free(base);
  GStatBuf st;
  // A failed stat leaves size empty instead of failing the pick.
  if (g_stat(picked.path.c_str(), &st) == 0) picked.size = static_cast<std::uint64_t>(st.st_size);
  co_return picked;
}

}  // namespace hub
