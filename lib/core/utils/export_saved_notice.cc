/*
 * Shows an export's label and path in a floating message, but only while the context is still
 * mounted.
 */
#include "core/utils/export_saved_notice.h"

#include "engine/ui/ui.h"

namespace hub {

void notifyExportSaved(engine::BuildContext& context, const std::string& label, const std::string& path) {
  if (!context.mounted()) return;
  engine::showFloatingMessage(context, engine::FloatingMessage{.text = "Saved " + label + "\n" + path});
}

}  // namespace hub
