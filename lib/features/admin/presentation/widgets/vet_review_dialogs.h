#pragma once
// The vet review pages' dialogs: an image from downloaded bytes (decoded in
// memory within the pixel limit, never written to disk), a rejection reason,
// and the labels of a contribution.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/ui/build_context.h"

namespace hub::admin {

engine::Task<void> showImageBytesDialog(engine::BuildContext& context, std::string title,
                                        std::vector<std::uint8_t> bytes);

// The reason typed, trimmed (possibly empty); none when cancelled.
engine::Task<std::optional<std::string>> askRejectionReason(engine::BuildContext& context, std::string title,
                                                            std::string fieldLabel);

struct VetLabels {
  std::string visualLabel;
  std::string vetLabel;  // trimmed
};
// Starts from the row's labels; a label outside the vocabulary stays as it is
// unless another is chosen. None when cancelled.
engine::Task<std::optional<VetLabels>> showEditLabelsDialog(engine::BuildContext& context, VetLabels start);

}  // namespace hub::admin
