#pragma once
// Telling the user where an export was saved.

#include <string>

#include "engine/ui/build_context.h"

namespace hub {

// "Saved " + label + a line break + path, as a transient message, when the
// screen of `context` is still shown.
void notifyExportSaved(engine::BuildContext& context, const std::string& label, const std::string& path);

}  // namespace hub
