/*
 * Shows one question with its responses and runs the actions a viewer may take on it. The page
 * draws from the question detail provider; successful ratings, acceptances and responses
 * invalidate that provider, so the new state is read back instead of being patched locally. Writes
 * pass through shared helpers that turn failures into floating messages, and hiding or deleting
 * leaves the page on success. The loaded question and the signed-in user decide which controls
 * appear.
 */
#include "features/knowledge/presentation/pages/knowledge_detail_page.h"

#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "features/knowledge/data/knowledge_service.h"
#include "features/knowledge/data/knowledge_vocabulary.h"
#include "features/knowledge/locations/knowledge_locations.h"
#include "features/knowledge/presentation/providers/question_detail_provider.h"
#include "features/knowledge/presentation/sheets/report_dialog.h"
#include "features/knowledge/presentation/sheets/response_sheet.h"
#include "features/knowledge/presentation/widgets/knowledge_detail_parts.h"
#include "platform/routing/router.h"
#include "platform/state/reload_and_wait.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"

namespace hub::knowledge {
namespace {

using namespace engine;

constexpr const char* kTitle = "Question";

class KnowledgeDetailPageState final : public platform::ConsumerState<KnowledgeDetailPage> {
  std::int64_t id() const { return widget().questionId; }
  std::shared_ptr<KnowledgeService> service() { return ref().read(knowledgeServiceProvider); }

  void message(std::string text) { showFloatingMessage(context(), {.text = std::move(text)}); }
  void failed(std::exception_ptr error) { message("Error: " + formatApiError(error)); }
  // Only marks the detail as stale and returns at once; the pull-to-refresh path below waits for
  // the new read instead.
  void reload() { ref().invalidate(questionDetailProvider(id())); }
  Task<void> refresh() {
    auto reloading = platform::reloadAndWait(&ref().container(), questionDetailProvider(id()));
    co_await reloading;
  }

  // Runs one write; on success says `done` and, when asked, reads the page again.
  Task<void> write(Task<void> request, std::string done, bool thenReload) {
    // The request is awaited inside the try, so its failure ends as a message and the caller's
    // task completes normally. Only cancellation travels further.
    try {
      co_await request;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failed(std::current_exception());
      co_return;
    }
    message(std::move(done));
    if (thenReload) reload();
  }

  Task<void> respond() {
    auto knowledge = service();
    // The service and the id are copied before the sheet opens, so the sheet's callback needs
    // nothing from this page state.
    const std::int64_t questionId = id();
    auto asking =
        showResponseSheet(context(), [knowledge, questionId](ResponseDraft draft) -> Task<std::optional<std::string>> {
          try {
            auto posting = knowledge->respond(questionId, draft.actionTaken, draft.duration, draft.observedOutcome);
            co_await posting;
          } catch (const Cancelled&) {
            throw;
          } catch (...) {
            // A failure is handed back to the sheet as text, and no value stands for success; the
            // page itself shows no message for it.
            co_return "Error: " + formatApiError(std::current_exception());
          }
          co_return std::nullopt;
        });
    // A sheet closed without a result counts as nothing posted, so there is neither a message nor
    // a reload.
    if (!(co_await asking).value_or(false)) co_return;
    message("Response posted!");
    reload();
  }

  Task<void> rate(std::int64_t responseId, bool helpful) {
    // Not a coroutine: it returns the helper's task directly, and the caller awaits that one.
    return write(service()->rateResponse(responseId, helpful), helpful ? "Marked as helpful" : "Marked as not helpful",
                 true);
  }
  Task<void> accept(std::int64_t responseId) {
    return write(service()->acceptResponse(responseId), "Response accepted!", true);
  }
  Task<void> report(ReportTarget target, std::int64_t targetId) {
    auto asking = showReportDialog(context());
    const std::optional<std::string> reason = co_await asking;
    // No reason means the dialog was left without choosing one, so nothing is sent.
    if (!reason) co_return;
    // The page is not read again after a report, unlike after a rating or an acceptance.
    co_await write(service()->report(target, targetId, *reason), "Content reported", false);
  }

  // Hidden or deleted: says so and leaves the page; a failure leaves it open.
  Task<void> removeWith(Task<void> request, std::string done) {
    try {
      co_await request;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failed(std::current_exception());
      co_return;
    }
    // The message is shown before navigating, while this page's context is still in place.
    message(std::move(done));
    platform::Router::of(context()).popOrGo(kKnowledgeLocation);
  }
  Task<void> hide() { return removeWith(service()->hideQuestion(id()), "Hidden"); }
  Task<void> remove() {
    auto asking = showDialog<bool>(context(), [](BuildContext& c) {
      return AlertDialog("Delete this question?", "This cannot be undone.",
                         {TextButton({.onPressed = [&c] { Navigator::of(c).pop(false); }, .label = "Cancel"}),
                          FilledButton({.onPressed = [&c] { Navigator::of(c).pop(true); }, .label = "Delete"})});
    });
    // Only an explicit "Delete" gives true; "Cancel" and a dialog closed without an answer both
    // stop here, before the request is created.
    if (!(co_await asking).value_or(false)) co_return;
    co_await removeWith(service()->deleteQuestion(id()), "Deleted");
  }

  Task<void> openRelated(std::int64_t relatedId) {
    auto pushing = platform::Router::of(context()).pushAny(questionLocation(relatedId));
    co_await pushing;
  }

  // The menu for the author or an administrator, else the flag button.
  Node appBarControl(const KnowledgeQuestion& question, const ViewerRights& rights) {
    if (!rights.admin && !rights.author)
      return IconButton(
          {.action = [this] { return report(ReportTarget::request, id()); }, .icon = "flag", .tooltip = "Report"});
    std::vector<MenuEntry> items{{.label = "Report", .icon = "flag"}};
    // This list runs parallel to the menu entries: the action at an index belongs to the entry at
    // the same index, so both must grow together and in the same order. An author who is no
    // administrator has Report at 0 and Delete at 1; for an administrator Hide takes 1 and Delete
    // moves to 2.
    std::vector<std::function<Task<void>()>> runs{[this] { return report(ReportTarget::request, id()); }};
    if (rights.admin) {
      items.push_back({.label = "Hide (Admin)", .icon = "visibility_off"});
      runs.push_back([this] { return hide(); });
    }
    items.push_back({.label = "Delete", .icon = "delete", .destructive = true});
    runs.push_back([this] { return remove(); });
    // The handler keeps its own copy of the actions, since the local list ends with this call; the
    // checked access throws on an index outside it.
    return MenuButton({.items = std::move(items),
                       .action = [runs](int i) { return runs.at(static_cast<std::size_t>(i))(); },
                       .tooltip = "More"});
  }

  // Gives the question view its callbacks, each bound to this state. Opening a related question is
  // detached because that callback returns no task to wait for.
  ResponseActions responseActions() {
    return {.rate = [this](std::int64_t r, bool helpful) { return rate(r, helpful); },
            .accept = [this](std::int64_t r) { return accept(r); },
            .report = [this](std::int64_t r) { return report(ReportTarget::response, r); },
            .openRelated = [this](std::int64_t q) { detach(openRelated(q)); }};
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& value = ref.watch(questionDetailProvider(id()));
    const AuthState auth = ref.watch(authProvider);
    // Points into the watched value and is null until a question is there; it is used only within
    // this build.
    const QuestionDetail* detail = value.hasValue() ? &*value.value() : nullptr;
    ViewerRights rights;
    // Rights are worked out only with both a loaded question and a signed-in user; otherwise they
    // keep their defaults.
    if (detail && auth.user) rights = viewerRights(detail->question, *auth.user);
    std::vector<Node> actions;
    Node fab;
    // The app bar control and the respond button need the question, so neither is shown before it
    // has loaded. A closed question keeps its control but gets no respond button.
    if (detail) {
      actions.push_back(appBarControl(detail->question, rights));
      if (!detail->question.isClosed())
        fab = ExtendedFloatingButton({.action = [this] { return respond(); }, .label = "Respond", .icon = "reply"});
    }
    // The view is given a loading text, a retry that invalidates the provider, and one fixed error
    // text that ignores the exception. The question itself is wrapped for pull-to-refresh.
    Node body = widgets::asyncValueView(value,
                                        {.loadingMessage = "Loading…",
                                         .onRetry = [this] { reload(); },
                                         .errorText = [](std::exception_ptr) { return std::string("Failed to load"); }},
                                        [&](const QuestionDetail& shown) {
                                          return Refresh({.onRefresh = [this] { return refresh(); }},
                                                         questionView(context, shown, rights, responseActions()));
                                        });
    return Scaffold({.appBar = AppBar({.titleText = kTitle,
                                       .leading = widgets::appBarBackButton(context, kKnowledgeLocation),
                                       .actions = std::move(actions)}),
                     .body = std::move(body),
                     .floatingButton = std::move(fab)});
  }
};

}  // namespace

std::unique_ptr<StateBase> KnowledgeDetailPage::createState() const {
  return std::make_unique<KnowledgeDetailPageState>();
}

}  // namespace hub::knowledge
