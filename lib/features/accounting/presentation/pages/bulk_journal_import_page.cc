/*
 * Turns pasted rows into journal entries in one step, with no preview between. The button runs
 * import(), which parses the text on a worker and then follows one of two paths: problems go into
 * problems_ and are drawn under the field, while a clean parse is handed to the service and ends
 * in a message. Editing the text empties the problem list, as does the next text that parses.
 */
#include "features/accounting/presentation/pages/bulk_journal_import_page.h"

#include <optional>
#include <string>
#include <vector>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/import_worker.h"
#include "engine/async/worker.h"
#include "engine/ui/text_editing_controller.h"
#include "features/accounting/data/accounting_service.h"
#include "features/accounting/data/book_postings.h"
#include "features/accounting/domain/journal_import.h"
#include "features/accounting/presentation/widgets/import_problems_view.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/commerce_highlight_card.h"

namespace hub::accounting {

using namespace engine;

namespace {

// The state holds only the text and the problems of its last parse; the parsed entries live inside
// import() and are gone when it ends.
class BulkJournalImportPageState final : public platform::ConsumerState<BulkJournalImportPage> {
  TextEditingController text_{kBulkImportSample};
  std::vector<std::string> problems_;

  // The problems were those of the text as it was: an edit makes them stale.
  void clearProblems() {
    if (!problems_.empty()) setState([this] { problems_.clear(); });
  }

  // The text is copied into the worker's closure, so typing during the parse does not touch what
  // is being read.
  Task<void> import() {
    // Read on the import thread: a long paste must not freeze the window.
    auto reading = importWorker().run([text = text_.text()] { return BulkJournalPosting::fromText(text); });
    auto entries = co_await reading;
    // One problem is enough to stop here, before any request: with nine good rows and one bad,
    // nothing is sent.
    if (auto* problems = std::get_if<std::vector<std::string>>(&entries)) {
      setState([&] { problems_ = std::move(*problems); });
      co_return;
    }
    // Done before the request, so problems from an earlier attempt are not on show while the
    // entries are being created.
    setState([this] { problems_.clear(); });
    std::optional<std::string> failure;
    std::size_t created = 0;
    try {
      // create() runs on the posting held inside entries, a local of this coroutine, which
      // therefore lives until the awaited call is over.
      auto importing = std::get<BulkJournalPosting>(entries).create(ref().read(accountingServiceProvider));
      created = co_await importing;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // Success and failure share the one message: a created count of 3 reads "Created 3 entries",
    // and a failure shows its formatted error in place of the count.
    showFloatingMessage(context(), {.text = failure ? *failure : "Created " + std::to_string(created) + " entries"});
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    std::vector<Node> children = {
        make<widgets::CommerceHighlightCard>(
            widgets::CommerceHighlightCardProps{.title = "CSV format",
                                                .child = Text(kBulkImportFormat, {.style = {.fontSize = 13}}),
                                                .icon = "table_chart"}),
        SizedBox(std::nullopt, 12),
        TextField({.controller = &text_,
                   .label = "Journal rows",
                   .multiline = true,
                   .minLines = 6,
                   .maxLines = 1000,
                   .keyboard = KeyboardType::Multiline,
                   .onChanged = [this](const std::string&) { clearProblems(); }}),
    };
    // Added on every build, with an empty list too; what is drawn then is up to
    // importProblemsView().
    children.push_back(importProblemsView(context, problems_));
    children.push_back(SizedBox(std::nullopt, 12));
    children.push_back(FilledButton(
        {.action = [this] { return import(); }, .label = "Import entries", .icon = "upload", .fullWidth = true}));
    return Scaffold(
        {.appBar =
             AppBar({.titleText = "Bulk journal import", .leading = widgets::appBarBackButton(context, "/accounting")}),
         // A long paste grows the field: the page scrolls, so the
         // problems and the button stay within reach.
         .body = ListView(
             {Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(children))},
             EdgeInsets::all(16))});
  }
};

}  // namespace

std::unique_ptr<StateBase> BulkJournalImportPage::createState() const {
  return std::make_unique<BulkJournalImportPageState>();
}

}  // namespace hub::accounting
