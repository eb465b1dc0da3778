/*
 * Lists the pending vet credentials and lets an admin view the licence, approve or reject. The
 * rows come from vetCredentialQueueProvider, which initState opens and build watches, and the
 * state object holds nothing but its subscription. A row's buttons start coroutines that take
 * their tasks from the review service. Both decisions go through decide, which loads the queue
 * again on success, so the screen changes through the provider and not by editing rows here.
 */
#include "features/admin/presentation/pages/admin_vet_credentials_page.h"

#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "features/admin/data/vet_review_service.h"
#include "features/admin/domain/console_permissions.h"
#include "features/admin/locations/admin_locations.h"
#include "features/admin/presentation/providers/vet_review_lists.h"
#include "features/admin/presentation/widgets/console_colors.h"
#include "features/admin/presentation/widgets/vet_review_dialogs.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/list_state_view.h"

namespace hub::admin {
namespace {

using namespace engine;

class AdminVetCredentialsPageState final : public platform::ConsumerState<AdminVetCredentialsPage> {
 public:
  void initState() override {
    // Keeps a subscription to the queue for as long as the state lives, taken before open() starts
    // it. Redrawing is left to the watch in build, hence the empty callback.
    keepList_ = ref().listenManual(vetCredentialQueueProvider, [](const auto&, const auto&) {});
    queue().open();
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // Watched for its effect alone: a change in the session builds the page again, though the
    // value is not read.
    ref.watch(authProvider);
    const auto& shown = ref.watch(vetCredentialQueueProvider);
    // The text includes the formatted cause, and a retry loads the queue again through refresh.
    Node body = widgets::listStateView(
        shown,
        {.onRetry = [this] { refresh(); },
         .errorText = [](std::exception_ptr e) { return "Could not load vet credentials: " + formatApiError(e); }},
        [&](const platform::ListState<PendingVetCredential>& s) { return list(context, s); });
    return Scaffold({.appBar = AppBar({.titleText = "Vet credentials",
                                       .leading = widgets::appBarBackButton(context, kAdminDashboardLocation)}),
                     .body = std::move(body)});
  }

 private:
  VetCredentialQueue& queue() { return ref().notifier(vetCredentialQueueProvider); }
  // Not awaited: the caller goes on at once, and the new rows arrive through the watched provider.
  void refresh() { detach(queue().load()); }
  std::shared_ptr<VetReviewService> service() { return ref().read(vetReviewServiceProvider); }

  Node list(BuildContext& context, const platform::ListState<PendingVetCredential>& s) {
    if (s.empty()) return Center(Text("No pending vet credentials"));
    std::vector<Node> rows;
    for (const auto& row : s.rows()) {
      // Placed before each row but the first, so the list neither starts nor ends with a divider,
      // and a single row has none.
      if (!rows.empty()) rows.push_back(Divider());
      rows.push_back(tile(context, row).withKey("vet-credential/" + std::to_string(row.id)));
    }
    return ListView(std::move(rows));
  }

  Node tile(BuildContext& context, const PendingVetCredential& row) {
    // The id is copied out because the button actions run after the build, when the row reference
    // may no longer be valid.
    const std::int64_t id = row.id;
    return ListTile(
        {.title = Text(row.userName.value_or("User")),
         .subtitle = Text("License " + row.licenseNumber + " · " + row.issuingBody.value_or("—")),
         .trailing = Row({.size = MainAxisSize::Min},
                         {IconButton({.action = [this, id] { return viewLicence(id); },
                                      .icon = "visibility",
                                      .actionKey = consoleActionKey(ConsoleAction::ViewVetLicence, id),
                                      .tooltip = "View license"}),
                          IconButton({.action = [this, id] { return approve(id); },
                                      .icon = "check_circle",
                                      .actionKey = consoleActionKey(ConsoleAction::ApproveVetCredential, id),
                                      .tooltip = "Approve",
                                      .style = {.foreground = Color(0xFF2E7D32)}}),
                          IconButton({.action = [this, id] { return reject(id); },
                                      .icon = "cancel",
                                      .actionKey = consoleActionKey(ConsoleAction::RejectVetCredential, id),
                                      .tooltip = "Reject",
                                      .style = {.foreground = kConsoleRed}})})});
  }

  // Runs one decision; a failure is said and the row stays.
  Task<void> decide(Task<void> sending) {
    auto deciding = sendReviewDecision(context(), std::move(sending));
    // A false result leaves the list as it is, without a reload. Both approve and reject rely on
    // this, so neither refreshes for itself.
    if (co_await deciding) refresh();
  }

  Task<void> approve(std::int64_t id) {
    // Goes out on the tap, with no dialog in between.
    auto deciding = decide(service()->approveCredential(id));
    co_await deciding;
  }

  Task<void> reject(std::int64_t id) {
    auto asking = askRejectionReason(context(), "Reject vet credential", "Rejection reason");
    const std::optional<std::string> reason = co_await asking;
    // A rejection here needs a written reason. Closing the dialog without an answer and confirming
    // an empty text both end with nothing sent, whereas the contributions page fills in a default
    // for the empty case.
    if (!reason || reason->empty()) co_return;
    auto deciding = decide(service()->rejectCredential(id, *reason));
    co_await deciding;
  }

  Task<void> viewLicence(std::int64_t id) {
    // The dialog receives the download as a task along with its title and failure text, so loading
    // and errors are not handled in this function.
    auto showing = showDownloadedImage(context(), service()->credentialDocument(id), "License document",
                                       "Failed to load document: ");
    co_await showing;
  }

  // A member, not a local in initState, so that the subscription lasts beyond that call and ends
  // with the state.
  platform::ProviderSubscription keepList_;
};

}  // namespace

std::unique_ptr<StateBase> AdminVetCredentialsPage::createState() const {
  return std::make_unique<AdminVetCredentialsPageState>();
}

}  // namespace hub::admin
