/*
 * Lists the journal entries with their status and opens the editor for a new one. The entries come
 * from a watched provider and are drawn lazily from a shared copy. openEditor() waits for the
 * editor's route to close and then invalidates the provider, which is how a new entry reaches the
 * list.
 */
#include "features/accounting/presentation/pages/journal_entries_page.h"

#include <memory>

#include "features/accounting/presentation/providers/books_providers.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/empty_state_widget.h"

namespace hub::accounting {

using namespace engine;

namespace {

// Icon and badge take the same colour from the status, so the two cannot disagree. It is a free
// function because it needs nothing from the page, which lets the item builder do without the
// state.
Node entryCard(const JournalEntrySummary& entry) {
  const Color color = widgets::CommerceStatusBadge::colorFor(entry.status);
  return make<widgets::CommerceRecordCard>(
      widgets::CommerceRecordCardProps{.title = entry.title(),
                                       .icon = "edit_note",
                                       .color = color,
                                       .subtitle = entry.subtitle(),
                                       .badge = make<widgets::CommerceStatusBadge>(
                                           widgets::CommerceStatusBadgeProps{.label = entry.status, .color = color})});
}

class JournalEntriesPageState final : public platform::ConsumerState<JournalEntriesPage> {
  // An entry written there shows as soon as the editor closes.
  Task<void> openEditor() {
    // The awaited push finishes when the pushed route closes, so the invalidation comes after the
    // editor is done. It happens whether or not an entry was written, as the result of the push is
    // not looked at.
    auto pushing = platform::Router::of(context()).pushAny("/accounting/journal/new");
    co_await pushing;
    ref().invalidate(journalEntriesProvider);
  }

  Node list(const std::vector<JournalEntrySummary>& entries) {
    if (entries.empty())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "menu_book", .title = "No journal entries", .message = "Post your first entry to build the ledger"});
    // Built as they scroll into view: a ledger runs to thousands of entries.
    auto shown = std::make_shared<const std::vector<JournalEntrySummary>>(entries);
    // itemCount comes from the same copy that the builder indexes, so the positions it is asked
    // for, from 0 to the size less one, are within it.
    return ListBuilder({.padding = EdgeInsets::ltrb(16, 16, 16, 88),
                        .itemCount = static_cast<int>(shown->size()),
                        .itemBuilder = [shown](BuildContext&, int i) { return entryCard((*shown)[size_t(i)]); }});
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    Node body = widgets::asyncValueView(
        ref.watch(journalEntriesProvider),
        {.loadingMessage = "Loading entries…", .onRetry = [this] { this->ref().invalidate(journalEntriesProvider); }},
        [&](const std::vector<JournalEntrySummary>& entries) { return list(entries); });
    return Scaffold({.appBar = AppBar({.titleText = "Journal entries",
                                       .leading = widgets::appBarBackButton(context, "/accounting")}),
                     .body = std::move(body),
                     .floatingButton = ExtendedFloatingButton(
                         {.onPressed = [this] { detach(openEditor()); }, .label = "New entry", .icon = "add"})});
  }
};

}  // namespace

std::unique_ptr<StateBase> JournalEntriesPage::createState() const {
  return std::make_unique<JournalEntriesPageState>();
}

}  // namespace hub::accounting
