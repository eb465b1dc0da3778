#pragma once
// The chat's confirmation dialogs: "Cancel" and a red "Delete".

#include <functional>
#include <string>

#include "engine/async/task.h"
#include "engine/ui/ui.h"

namespace hub::chat {

// True only when "Delete" was pressed. `onConfirm`, when given, runs as the
// press itself: "Delete" stays busy (and the dialog open) until it ends.
engine::Task<bool> confirmDeletion(engine::BuildContext& context, std::string title, std::string text,
                                   std::function<engine::Task<void>()> onConfirm = {});

// "Edit message": the field holds `content`; "Save" runs `save` with the
// text trimmed, busy until it ends, unless that text is blank or unchanged
// (then it only closes).
engine::Task<void> editMessageDialog(engine::BuildContext& context, std::string content,
                                     std::function<engine::Task<void>(std::string)> save);

// "Add a caption": "Send" gives the text trimmed; "Skip" or dismissing, "".
engine::Task<std::string> captionDialog(engine::BuildContext& context);

inline constexpr const char* kDeleteChatTitle = "Delete chat";
inline constexpr const char* kDeleteChatText = "Delete this entire conversation? This cannot be undone.";

}  // namespace hub::chat
