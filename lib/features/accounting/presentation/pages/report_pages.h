#pragma once
// The financial reports the back end computes from the books, read-only:
// "/accounting/profit-and-loss", "/accounting/balance-sheet",
// "/accounting/trial-balance", "/accounting/general-ledger",
// "/accounting/cash-flow", "/accounting/sales-by-category" and
// "/accounting/tax-summary". Four of them export the back end's CSV.

#include "engine/ui/component.h"

namespace hub::accounting {

#define HUB_ACCOUNTING_REPORT_PAGE(Name)                             \
  class Name final : public engine::StatefulComponent {              \
   public:                                                           \
    std::unique_ptr<engine::StateBase> createState() const override; \
  };

HUB_ACCOUNTING_REPORT_PAGE(ProfitAndLossPage)
HUB_ACCOUNTING_REPORT_PAGE(BalanceSheetPage)
HUB_ACCOUNTING_REPORT_PAGE(TrialBalancePage)
HUB_ACCOUNTING_REPORT_PAGE(GeneralLedgerPage)
HUB_ACCOUNTING_REPORT_PAGE(TaxSummaryPage)
HUB_ACCOUNTING_REPORT_PAGE(SalesByCategoryPage)
HUB_ACCOUNTING_REPORT_PAGE(CashFlowPage)

#undef HUB_ACCOUNTING_REPORT_PAGE

}  // namespace hub::accounting
