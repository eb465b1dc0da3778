#pragma once
// FeedLotEditDialog: "Edit feed lot". Edits a copy of the lot's name, cost,
// notes and usage period; "Save" writes them back into the change and closes
// with true, but only with a name and a period whose end is not before its
// start, so an edit can never blank the lot's name or invert its period.

#include "engine/ui/ui.h"
#include "features/feed_records/data/feed_lot_fields.h"

namespace hub::feed_records {

class FeedLotEditDialog final : public engine::StatefulComponent {
 public:
  explicit FeedLotEditDialog(FeedLotChange* change) : change(change) {}
  FeedLotChange* change;  // outlives the dialog
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::feed_records
