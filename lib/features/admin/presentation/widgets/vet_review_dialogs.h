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
// The download's image in the viewer; an empty answer shows nothing, a
// failure `failurePrefix` and the error's text.
engine::Task<void> showDownloadedImage(engine::BuildContext& context, engine::Task<std::vector<std::uint8_t>> fetching,
                                       std::string title, std::string failurePrefix);
// A review decision sent: true once answered; a failure says "Error: " and
// its text, and the caller keeps its rows as they are.
engine::Task<bool> sendReviewDecision(engine::BuildContext& context, engine::Task<void> sending);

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
