#pragma once
// A logo picked for a farm that is saved while offline. The picked image is
// copied beside the local database (the original may move or vanish before
// the network returns) and the farm row names the copy by its file URI in
// "logo_url" until the push uploads it and puts the server's address there.

#include <string>
#include <string_view>

#include "engine/async/task.h"

namespace hub::offline {

// A "logo_url" that still waits for its upload.
bool isPendingLogo(std::string_view logoUrl);
// The local file of a pending logo ("" for any other address).
std::string pendingLogoPath(std::string_view logoUrl);
// Copies the picked image (checked to be one) and gives the copy's URI.
// Fails with the check's problem or the file system's error.
engine::Task<std::string> keepPendingLogo(std::string pickedPath);
// Removes the copy once it has been uploaded; any other address is left alone.
void discardPendingLogo(std::string_view logoUrl);

}  // namespace hub::offline
