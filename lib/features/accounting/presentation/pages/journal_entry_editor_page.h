#pragma once
// "/accounting/journal/new": one manual double-entry journal entry: a date,
// a memo and two or more lines, each debiting or crediting one account,
// with running totals; posted at once or kept as a draft.

#include <cstdint>
#include <optional>

#include "engine/ui/component.h"
#include "engine/ui/text_editing_controller.h"
#include "features/accounting/domain/journal_entry_rules.h"

namespace hub::accounting {

// One editable line of the editor; its fields go with it.
struct JournalLineDraft {
  std::optional<std::int64_t> account;
  engine::TextEditingController debit;
  engine::TextEditingController credit;
  engine::TextEditingController description;

  JournalLineValues values() const { return {account, debit.text(), credit.text(), description.text()}; }
};

class JournalEntryEditorPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::accounting
