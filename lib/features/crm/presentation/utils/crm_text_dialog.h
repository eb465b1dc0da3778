#pragma once
// The one-field dialogs of the CRM settings (rename a stage, rename a tag):
// the field focused and filled with the current text, "Cancel" and "Save".

#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::crm {

struct CrmTextDialogProps {
  std::string title;
  std::string fieldLabel;
  std::string initialText;
};

// Completes with the text trimmed of surrounding blanks on "Save", nothing
// on "Cancel" or any other closing.
engine::Task<std::optional<std::string>> showCrmTextDialog(engine::BuildContext& context, CrmTextDialogProps props);

}  // namespace hub::crm
