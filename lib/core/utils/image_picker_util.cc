/*
 * Lets the user pick an image, either by asking for the source in a bottom sheet or directly by
 * source, and gives back its path with a callback for the bytes. The sheet's choice goes to
 * pickAndCropImage, which opens the file chooser over a method channel. The image is not read at
 * that point, and errors while picking end as log lines and an empty result.
 */
#include "core/utils/image_picker_util.h"

#include <glib.h>

#include "core/utils/file_bytes.h"
#include "engine/embed/method_channel.h"
#include "engine/ui/ui.h"

namespace hub {
namespace {

using namespace engine;

constexpr const char* kFileSelectorChannel = "quorvel_hub/file_selector";

// Takes the path by value, so that the coroutine owns it for as long as it runs.
Task<std::vector<std::uint8_t>> readFile(std::string path) { co_return readFileBytes(path); }

Task<std::optional<std::string>> chooseImageFile(ImageSourceKind source) {
  // The desktop has the file chooser as its gallery and no camera capture.
  if (source == ImageSourceKind::camera) throw std::runtime_error("taking a photo is not available on this desktop");
  nlohmann::json args = {{"title", "Choose an image"},
                         {"multiple", false},
                         {"acceptedTypeGroups",
                          {{{"label", "Images"},
                            {"extensions", {"jpg", "jpeg", "png", "webp", "gif", "bmp"}},
                            {"mimeTypes", {"image/jpeg", "image/png", "image/webp", "image/gif", "image/bmp"}}}}}};
  auto answer = co_await MethodChannel(kFileSelectorChannel).invoke("open", std::move(args));
  if (!answer.is_array() || answer.empty() || !answer[0].is_string()) co_return std::nullopt;
  co_return answer[0].get<std::string>();
}

Node sheetEntry(const char* icon, const char* label, std::function<void()> onTap) {
  return ListTile({.leading = Icon(icon), .title = Text(label), .onTap = std::move(onTap)});
}

}  // namespace

std::string PickedImage::name() const {
  gchar* base = g_path_get_basename(path.c_str());
  std::string out = base;
  g_free(base);
  return out;
}

Task<std::optional<PickedImage>> ImagePickerUtil::showImageSourceDialog(BuildContext& context) {
  auto source = co_await showModalBottomSheet<ImageSourceKind>(context, [](BuildContext& sheet) {
    return Column(
        {.size = MainAxisSize::Min},
        {sheetEntry("photo_library", "Choose from Gallery",
                    [&sheet] { Navigator::of(sheet).pop(ImageSourceKind::gallery); }),
         sheetEntry("camera_alt", "Take Photo", [&sheet] { Navigator::of(sheet).pop(ImageSourceKind::camera); }),
         sheetEntry("cancel", "Cancel", [&sheet] { Navigator::of(sheet).pop(); })});
  });
  // Cancel pops the sheet without a value, which leaves source empty.
  if (!source) co_return std::nullopt;
  co_return co_await pickAndCropImage(*source);
}

Task<std::optional<PickedImage>> ImagePickerUtil::pickAndCropImage(ImageSourceKind source) {
  try {
    auto path = co_await chooseImageFile(source);
    if (!path) {
      g_message("No image selected");
      co_return std::nullopt;
    }
    // The lambda keeps its own copy of the path, because the local one is gone once this coroutine
    // has finished.
    PickedImage picked{*path, [p = *path] { return readFile(p); }};
    g_message("Picked image: %s, name: %s", picked.path.c_str(), picked.name().c_str());
    co_return picked;
  } catch (const std::exception& e) {
    g_message("Error picking/cropping image: %s", e.what());
    g_message("Stack trace: (not available)");
  } catch (...) {
    g_message("Error picking/cropping image: unknown error");
    g_message("Stack trace: (not available)");
  }
  // Both handlers end here, so callers get the same empty result for a failure as for a cancelled
  // choice.
  co_return std::nullopt;
}

}  // namespace hub
