#pragma once
// The verification queue's dialogs. Approve and reject send from the dialog,
// which stays open and busy while it sends and keeps its text after a
// failure; true once the answer came. The document viewer shows an image
// decoded in memory, or the file's size with "Save…", which writes the bytes
// only where the admin chooses.

#include <cstdint>
#include <string>

#include "engine/async/task.h"
#include "engine/ui/component.h"
#include "features/admin/data/admin_verifications_service.h"

namespace hub::admin {

engine::Task<bool> showApproveVerificationDialog(engine::BuildContext& context, std::int64_t id,
                                                 std::string displayName);
engine::Task<bool> showRejectVerificationDialog(engine::BuildContext& context, std::int64_t id,
                                                std::string displayName);
engine::Task<void> showVerificationDocument(engine::BuildContext& context, std::int64_t id,
                                            VerificationDocument document);

inline constexpr const char* kIdNumberMissing = "Please enter the ID number from the document";

}  // namespace hub::admin
