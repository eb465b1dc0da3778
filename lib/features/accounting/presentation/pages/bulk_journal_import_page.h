#pragma once
// "/accounting/journal/bulk": pasted rows of "date, memo, debit account,
// amount, credit account", one posted two-line entry per row, all sent in
// one request; a row that does not read stops the import before it is sent.

#include "engine/ui/component.h"

namespace hub::accounting {

class BulkJournalImportPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::accounting
