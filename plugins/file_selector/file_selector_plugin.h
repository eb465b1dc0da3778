#pragma once
// File selector: open, save and folder dialogs (GtkFileChooserNative) on the
// channel "quorvel_hub/file_selector".
//   open      {title?, initialDirectory?, multiple?, acceptedTypeGroups?: [{label?,
//              extensions?: ["png"], mimeTypes?: ["image/png"]}]} → [paths] or null
//   save      {title?, initialDirectory?, suggestedName?, acceptedTypeGroups?} → path or null
//   directory {title?, initialDirectory?} → path or null
// null means the user cancelled.

#include "engine/embed/plugin_registrar.h"

#define FILE_SELECTOR_PLUGIN_NAME "FileSelectorPlugin"
#define FILE_SELECTOR_CHANNEL "quorvel_hub/file_selector"

G_BEGIN_DECLS
void file_selector_plugin_register_with_registrar(QhPluginRegistrar* registrar);
G_END_DECLS
