#pragma once
// HealthScanPhotoStore: the app's own folder of health scan photos. A photo
// the user picks is copied in before anything keeps its path, so the scan
// history and a vet contribution only ever point inside this folder, and
// `contains` is the one check that a path handed over is such a photo.

#include <string>

namespace hub::ai {

class HealthScanPhotoStore {
 public:
  // The folder under the application support directory; created when missing.
  static std::string directory();
  // Copies the picked file into the folder under a fresh name (its image
  // extension kept, lower case) and gives the copy's path. Throws
  // std::runtime_error when the file is missing, not a regular file or
  // cannot be copied.
  static std::string keep(const std::string& pickedPath);
  // True only for an existing regular file directly inside the folder, with
  // links and ".." resolved first.
  static bool contains(const std::string& path);
};

}  // namespace hub::ai
