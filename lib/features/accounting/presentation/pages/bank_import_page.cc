/*
 * Takes a pasted statement through two views of one page, chosen by whether preview_ is set.
 * validate() parses the text on a worker, keeps the resulting batch in rows_ and asks the service
 * for a preview of it; commit() then sends that same batch, not the text. Text that does not parse
 * never reaches the service and leaves its problems under the field. Both a finished commit and
 * Back return to the entry view by clearing preview_, and text_ is untouched by either.
 */
#include "features/accounting/presentation/pages/bank_import_page.h"

#include <optional>
#include <string>
#include <vector>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/decimal_amount.h"
#include "core/utils/import_worker.h"
#include "engine/async/worker.h"
#include "engine/ui/text_editing_controller.h"
#include "features/accounting/data/accounting_service.h"
#include "features/accounting/data/book_postings.h"
#include "features/accounting/domain/bank_import.h"
#include "features/accounting/presentation/widgets/import_problems_view.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_stat_chip.h"

namespace hub::accounting {

using namespace engine;

namespace {

constexpr Color kGreen = 0xFF2E7D32;
constexpr Color kRed = 0xFFC62828;

// preview_ and rows_ belong together: while a preview is shown, rows_ is the batch it was made
// from. rows_ may also be filled with no preview set, after a failed preview request or after
// Back, and the next successful parse replaces it.
class BankImportPageState final : public platform::ConsumerState<BankImportPage> {
  TextEditingController text_{kBankImportSample};
  std::vector<std::string> problems_;
  std::optional<BankImportPreview> preview_;
  BankImportBatch rows_;
  // Back and "Commit import" are one preview's: Back waits while the commit runs.
  static constexpr const char* kPreviewKey = "bank-import/preview";

  // The problems were those of the text as it was: an edit makes them stale.
  void clearProblems() {
    if (!problems_.empty()) setState([this] { problems_.clear(); });
  }

  // Ends in one of three ways: problems shown, a preview set, or a message saying why the request
  // failed. In the first and last cases preview_ is not set, so the entry view stays with the text
  // as typed.
  Task<void> validate() {
    // Read on the import thread: a long paste must not freeze the window.
    auto reading = importWorker().run([text = text_.text()] { return BankImportBatch::fromText(text); });
    auto parsed = co_await reading;
    // The parse gives either a list of problems or a batch, and an empty preview is not used to
    // signal bad text.
    if (auto* problems = std::get_if<std::vector<std::string>>(&parsed)) {
      if (problems->size() == 1 && problems->front().rfind("Line ", 0) != 0) {
        showFloatingMessage(context(), {.text = problems->front()});
        // Problems left from an earlier attempt would otherwise stay listed beside a message about
        // something else.
        setState([this] { problems_.clear(); });
      } else {
        setState([&] { problems_ = std::move(*problems); });
      }
      co_return;
    }
    // The batch is stored before the request because preview() runs on the member, which has to
    // stay alive across the co_await, and because commit() uses it later.
    setState([&] {
      problems_.clear();
      rows_ = std::get<BankImportBatch>(std::move(parsed));
    });
    std::optional<std::string> failure;
    std::optional<BankImportPreview> answer;
    try {
      auto previewing = rows_.preview(ref().read(accountingServiceProvider));
      answer = co_await previewing;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // A failed request leaves preview_ as it was; assigning the empty answer is avoided by the
    // test.
    setState([&] {
      if (answer) preview_ = std::move(answer);
    });
    if (failure) showFloatingMessage(context(), {.text = *failure});
  }

  // Sends the batch the preview was made from. It is reached only from the preview view, so rows_
  // has been filled by validate() by then.
  Task<void> commit() {
    std::optional<std::string> failure;
    std::string created;
    try {
      auto importing = rows_.commit(ref().read(accountingServiceProvider));
      created = co_await importing;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    setState([&] {
      // On failure both the preview and the batch stay, so the user remains on the preview and can
      // press the button again without validating anew.
      if (failure) return;
      // Clearing the preview brings the entry view back, and the batch goes with it so that
      // imported rows are not held any longer.
      preview_.reset();
      rows_ = BankImportBatch();
    });
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    showFloatingMessage(context(), {.text = "Imported " + created + " draft journal entries"});
  }

  // A coroutine with nothing to await, so that it has the Task form of an action and can share
  // kPreviewKey with the commit. Only the preview goes; the text is still in its controller.
  Task<void> back() {
    setState([this] { preview_.reset(); });
    co_return;
  }

  Node rowCard(const BankPreviewRow& row) {
    const bool valid = row.valid;
    const std::string& title = row.title;
    const std::string& subtitle = row.subtitle;
    return make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{.title = title,
                                                                              .icon = valid ? "check_circle" : "error",
                                                                              .color = valid ? kGreen : kRed,
                                                                              .subtitle = subtitle});
  }

  // Needs preview_ to be set, as it is dereferenced without a test; build() calls this only then.
  Node previewView() {
    const BankImportPreview& preview = *preview_;
    std::vector<Node> cards;
    // One card per row, in the order of the answer, with invalid rows included so that the user
    // sees which ones failed.
    for (const auto& row : preview.rows) cards.push_back(rowCard(row));
    return Column(
        {.crossAxis = CrossAxisAlignment::Stretch},
        {// Three chips fill the width; in a scrolling row their shadows were cut off.
         Row({.spacing = 12},
             {Expanded(make<widgets::CommerceStatChip>(widgets::CommerceStatChipProps{
                  .label = "Valid rows", .value = preview.validCount, .icon = "check", .color = kGreen})),
              Expanded(make<widgets::CommerceStatChip>(widgets::CommerceStatChipProps{
                  .label = "Money in", .value = preview.totalIn, .icon = "arrow_downward", .color = kGreen})),
              Expanded(make<widgets::CommerceStatChip>(widgets::CommerceStatChipProps{
                  .label = "Money out", .value = preview.totalOut, .icon = "arrow_upward", .color = kRed}))}),
         SizedBox(std::nullopt, 8), Expanded(ListView(std::move(cards))), SizedBox(std::nullopt, 8),
         Row({.spacing = 12},
             {Expanded(
                  OutlinedButton({.action = [this] { return back(); }, .label = "Back", .actionKey = kPreviewKey})),
              Expanded(FilledButton({.action = preview.canCommit ? Action([this] { return commit(); }) : Action(),
                                     .label = "Commit import",
                                     .icon = "done_all",
                                     .actionKey = kPreviewKey}))})});
  }

  Node entryView(BuildContext& context) {
    // The field works on text_ through a pointer. The controller belongs to the state and not to
    // this view, which is why the paste is still there when the preview closes.
    std::vector<Node> children = {TextField({.controller = &text_,
                                             .label = "Bank statement CSV",
                                             .multiline = true,
                                             .minLines = 6,
                                             .maxLines = 1000,
                                             .keyboard = KeyboardType::Multiline,
                                             .onChanged = [this](const std::string&) { clearProblems(); }})};
    children.push_back(importProblemsView(context, problems_));
    children.push_back(SizedBox(std::nullopt, 12));
    children.push_back(FilledButton({.action = [this] { return validate(); },
                                     .label = "Validate & preview",
                                     .icon = "checklist",
                                     .fullWidth = true}));
    // A long paste grows the field: the entry scrolls, so the problems and
    // the button stay within reach.
    return ListView(
        {Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(children))});
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    Node body =
        Column({.crossAxis = CrossAxisAlignment::Stretch},
               {make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
                    .title = "Bank CSV import",
                    .child = Text("Paste CSV with headers: date, description, amount. Validate before committing draft "
                                  "journal entries.",
                                  {.style = {.fontSize = 13}}),
                    .icon = "upload"}),
                SizedBox(std::nullopt, 12), Expanded(preview_ ? previewView() : entryView(context))});
    return Scaffold(
        {.appBar = AppBar({.titleText = "Bank import", .leading = widgets::appBarBackButton(context, "/accounting")}),
         .body = Padding(EdgeInsets::all(16), std::move(body))});
  }
};

}  // namespace

std::unique_ptr<StateBase> BankImportPage::createState() const { return std::make_unique<BankImportPageState>(); }

}  // namespace hub::accounting
