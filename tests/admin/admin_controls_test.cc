// The console's shared controls: the money text, the page footer and the
// two dialogs.

#include <gtest/gtest.h>

#include "engine/testing/tester.h"
#include "engine/ui/ui.h"
#include "features/admin/domain/admin_money.h"
#include "features/admin/presentation/widgets/admin_dialogs.h"
#include "features/admin/presentation/widgets/admin_paginated_footer.h"

using namespace engine;
using namespace hub::admin;

// The amounts are parsed from text, which matters at the halfway points: 2.675 has to give 2.68,
// although the nearest double lies slightly below 2.675 and would round to 2.67. Halves move away
// from zero on both sides, so -12.345 gives -12.35, and a negative amount that rounds to zero
// loses its sign.
TEST(FormatAdminMoney, RoundsTheDecimalTextHalfAwayFromZero) {
  struct Case {
    const char* amount;  // as the server sends it
    bool decimals;
    const char* text;
  };
  for (const Case& c :
       {Case{"0", true, "0.00 MWK"}, Case{"1234567.891", true, "1234567.89 MWK"}, Case{"999.4", false, "999 MWK"},
        Case{"0.125", true, "0.13 MWK"}, Case{"2.675", true, "2.68 MWK"}, Case{"2500.756", true, "2500.76 MWK"},
        Case{"15000.5", true, "15000.50 MWK"}, Case{"1234.5", true, "1234.50 MWK"}, Case{"-0.004", true, "0.00 MWK"},
        Case{"-0.4", false, "0 MWK"}, Case{"-12.345", true, "-12.35 MWK"}}) {
    // Read as the wire's numbers are: the text of the number, not its binary value.
    EXPECT_EQ(formatAdminMoney(*DecimalAmount::fromJson(nlohmann::json::parse(c.amount)), c.decimals), c.text)
        << c.amount;
  }
}

TEST(AdminPaginatedFooter, ShowsPagesOnlyBeyondOneAndEnablesTheWayThatLeads) {
  // No entries still count as one page, so page 1 exists for an empty list.
  EXPECT_EQ(adminPageCount(0, 20), 1);
  EXPECT_EQ(adminPageCount(20, 20), 1);
  EXPECT_EQ(adminPageCount(21, 20), 2);
  // 100,000,000 entries at 20 a page would be 5,000,000 pages; the result is capped at 999999.
  EXPECT_EQ(adminPageCount(100'000'000, 20), 999999);

  struct Case {
    std::int64_t page, total;
    const char* text;  // nullptr: nothing shown
    bool previous, next;
  };
  // No page size is passed, so the texts rest on the footer's own 20 a page: 21 entries make 2
  // pages and 61 make 4. Page 2 of 4 is the case where both ways are open.
  for (const Case& c :
       {Case{1, 0, nullptr, false, false}, Case{1, 20, nullptr, false, false}, Case{1, 21, "Page 1 of 2", false, true},
        Case{2, 21, "Page 2 of 2", true, false}, Case{2, 61, "Page 2 of 4", true, true}}) {
    SCOPED_TRACE(std::to_string(c.page) + " of total " + std::to_string(c.total));
    int previous = 0, next = 0;
    Tester t;
    t.mount(make<AdminPaginatedFooter>(AdminPaginatedFooterProps{
        .page = c.page, .total = c.total, .onPrevious = [&] { ++previous; }, .onNext = [&] { ++next; }}));
    if (!c.text) {
      EXPECT_FALSE(t.exists(byTooltip("Next page")));
      EXPECT_TRUE(t.visibleTexts().empty());
      continue;
    }
    t.expectText(c.text);
    EXPECT_EQ(t.isEnabled(byTooltip("Previous page")), c.previous);
    EXPECT_EQ(t.isEnabled(byTooltip("Next page")), c.next);
    // Just the enabled buttons are tapped, so the counters show that a tap runs its own callback
    // once and leaves the other alone.
    if (c.next) t.tap(byTooltip("Next page"));
    if (c.previous) t.tap(byTooltip("Previous page"));
    EXPECT_EQ(next, c.next ? 1 : 0);
    EXPECT_EQ(previous, c.previous ? 1 : 0);
  }
}

namespace {

// The outer optional stays empty while the dialog is open and is filled when it closes; the inner
// one is empty if the dialog was left without a reason. Both pointers are used across the
// suspension, so what they point to must outlive the task.
Task<void> askReason(BuildContext* context, std::optional<std::optional<std::string>>* out) {
  auto asking = showAdminRejectReasonDialog(*context, "Reject farm");
  *out = co_await asking;
}

Task<void> askConfirm(BuildContext* context, std::optional<bool>* out) {
  auto asking = showAdminConfirmDialog(*context);
  *out = co_await asking;
}

// The callback is copied into the builder and again into the button's handler, but the context is
// held by reference, so a tap is valid just while that context lives.
Node opener(std::function<void(BuildContext&)> open) {
  return Builder([open](BuildContext& c) {
    return Center(FilledButton({.onPressed = [open, &c] { open(c); }, .label = "Open"}));
  });
}

}  // namespace

TEST(AdminRejectReasonDialog, AsksAgainForBlanksAndReturnsTheTrimmedReason) {
  // Declared before the tester, so it is destroyed after it and the detached task does not write
  // to a dead variable.
  std::optional<std::optional<std::string>> result;
  Tester t;
  t.mount(opener([&](BuildContext& c) { detach(askReason(&c, &result)); }));
  t.tap(byText("Open"));
  t.expectText("Reject farm");
  t.enterText(byFieldLabel("Reason for rejection"), "   ");
  t.tap(byText("Reject"));
  t.expectText("Reason is required");
  // Still empty, which means the dialog stayed open after the blank reason.
  EXPECT_FALSE(result.has_value());
  // Typing a letter is enough to clear the message, without pressing "Reject" again.
  t.enterText(byFieldLabel("Reason for rejection"), "  M");
  t.expectNoText("Reason is required");
  t.enterText(byFieldLabel("Reason for rejection"), "  Missing licence \n");
  t.tap(byText("Reject"));
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, std::optional<std::string>("Missing licence"));

  for (const char* leave : {"Cancel", "Escape"}) {
    SCOPED_TRACE(leave);
    // Without the reset, the answer of the previous round would satisfy the check that the dialog
    // has closed.
    result.reset();
    t.tap(byText("Open"));
    t.enterText(byFieldLabel("Reason for rejection"), "Blurry");
    if (std::string(leave) == "Escape")
      t.key("Escape");
    else
      t.tap(byText("Cancel"));
    t.pump();
    ASSERT_TRUE(result.has_value());
    // "Blurry" was typed, yet leaving by either way returns no reason.
    EXPECT_FALSE(result->has_value());
    t.expectNoText("Reject farm");
  }
}

// The optional tells a dialog that answered false from one that has not answered yet, so Cancel
// and Escape must both close it and return false.
TEST(AdminConfirmDialog, IsTrueOnlyForDelete) {
  for (const char* answer : {"Delete", "Cancel", "Escape"}) {
    SCOPED_TRACE(answer);
    std::optional<bool> result;
    Tester t;
    t.mount(opener([&](BuildContext& c) { detach(askConfirm(&c, &result)); }));
    t.tap(byText("Open"));
    t.expectText("Delete entry?");
    t.expectText("This cannot be undone.");
    if (std::string(answer) == "Escape")
      t.key("Escape");
    else
      t.tap(byText(answer));
    t.pump();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, std::string(answer) == "Delete");
  }
}
