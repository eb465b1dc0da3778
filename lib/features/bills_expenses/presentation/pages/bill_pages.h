#pragma once
// Bills the farm owes its suppliers: "/accounting/bills" (the list, with a
// quick "Pay"), "/accounting/bills/:id" (one bill, "Mark as paid") and the
// editor at "/accounting/bills/new" and "/accounting/bills/:id/edit".

#include <cstdint>
#include <optional>

#include "engine/ui/component.h"
#include "engine/ui/text_editing_controller.h"
#include "features/bills_expenses/data/bill_draft.h"

namespace hub::bills_expenses {

// The accent of bills: money going out.
inline constexpr engine::Color kBillRed = 0xFFC62828;

// One editable line of the bill editor; its fields go with it.
struct BillLineDraft {
  engine::TextEditingController description;
  engine::TextEditingController amount;
  std::optional<std::int64_t> accountId;

  // The amount field's value; none when it is not a number.
  std::optional<DecimalAmount> parsedAmount() const;
  // The line as sent; the amount must have been checked to parse (an empty
  // field sends 0).
  BillLineEntry entry() const;
};

class BillsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

class BillDetailPage final : public engine::StatefulComponent {
 public:
  explicit BillDetailPage(std::int64_t id) : id(id) {}
  std::int64_t id;
  std::unique_ptr<engine::StateBase> createState() const override;
};

class BillEditorPage final : public engine::StatefulComponent {
 public:
  explicit BillEditorPage(std::optional<std::int64_t> id = std::nullopt) : id(id) {}
  std::optional<std::int64_t> id;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::bills_expenses
