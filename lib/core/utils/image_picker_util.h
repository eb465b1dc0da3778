#pragma once
// Choosing one image from the gallery (the desktop's file chooser) or the
// camera.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/ui/build_context.h"

namespace hub {

enum class ImageSourceKind { gallery, camera };

struct PickedImage {
  std::string path;
  // Reads the file's bytes when called; raises the file system's error.
  std::function<engine::Task<std::vector<std::uint8_t>>()> readBytes;

  std::string name() const;
};

class ImagePickerUtil {
 public:
  // A bottom sheet with "Choose from Gallery", "Take Photo" and "Cancel";
  // nothing when cancelled or dismissed (the picker is then not opened).
  static engine::Task<std::optional<PickedImage>> showImageSourceDialog(engine::BuildContext& context);
  // Never raises: every failure is logged and gives nothing.
  static engine::Task<std::optional<PickedImage>> pickAndCropImage(ImageSourceKind source);
};

}  // namespace hub
