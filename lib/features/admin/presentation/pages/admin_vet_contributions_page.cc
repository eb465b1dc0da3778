/*
 * Lists the vet contributions of one review status and lets an admin relabel, approve or reject
 * the pending ones, view images and save the export archive. The chosen status is the page's own
 * state, while the rows come from vetContributionQueueProvider. Choosing a filter stores the
 * status and then queries the queue with it, and build redraws from the watched list. Approve,
 * reject and relabel all pass their service task through decide, which reloads the list on
 * success. The export runs apart from the list and changes nothing in it.
 */
#include "features/admin/presentation/pages/admin_vet_contributions_page.h"

#include "core/ai/services/health_assessment_bridge.h"
#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/file_save_as.h"
#include "features/admin/data/vet_review_service.h"
#include "features/admin/domain/console_permissions.h"
#include "features/admin/domain/vet_export_archive.h"
#include "features/admin/locations/admin_locations.h"
#include "features/admin/presentation/providers/vet_review_lists.h"
#include "features/admin/presentation/widgets/console_colors.h"
#include "features/admin/presentation/widgets/vet_review_dialogs.h"
#include "platform/intl/date_time.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/list_state_view.h"

namespace hub::admin {
namespace {

using namespace engine;

// Sent in place of an empty reason when the admin confirms a rejection without typing one.
constexpr const char* kDefaultRejection = "Did not meet quality guidelines";

// The status is the value that the queue is asked for and that tile compares; the label is just
// the menu text. Both point at string literals, so copies of the pointers stay valid.
struct Filter {
  const char* status;
  const char* label;
};
// The order matters: build makes the menu entries from this array in sequence, and chooseFilter
// uses the chosen index to look up the same array. Index 1, "Approved", gives "approved". The word
// "pending" is also written in status_ and in tile, so a change to it must be made in all three
// places.
constexpr Filter kFilters[] = {{"pending", "Pending"}, {"approved", "Approved"}, {"rejected", "Rejected"}};

class AdminVetContributionsPageState final : public platform::ConsumerState<AdminVetContributionsPage> {
 public:
  void initState() override {
    // Holds a subscription for the life of the state; the callback has nothing to do because build
    // watches the same provider. It is set up before the queue is opened with the starting status.
    keepList_ = ref().listenManual(vetContributionQueueProvider, [](const auto&, const auto&) {});
    queue().open(status_);
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // The value is not used. The watch makes the page build again when the session's state
    // changes.
    ref.watch(authProvider);
    const auto& shown = ref.watch(vetContributionQueueProvider);
    Node body = widgets::listStateView(
        shown,
        {.onRetry = [this] { refresh(); },
         .errorText = [](std::exception_ptr e) { return "Could not load contributions: " + formatApiError(e); }},
        [&](const platform::ListState<VetContributionUnderReview>& s) { return list(context, s); });
    std::vector<MenuEntry> filters;
    for (const auto& f : kFilters) filters.push_back({.label = f.label});
    // The export concerns no single contribution, so its action key takes 0 where the row buttons
    // give their row's id.
    return Scaffold(
        {.appBar =
             AppBar({.titleText = "Vet AI contributions",
                     .leading = widgets::appBarBackButton(context, kAdminDashboardLocation),
                     .actions = {IconButton({.action = [this] { return exportArchive(); },
                                             .icon = "download",
                                             .actionKey = consoleActionKey(ConsoleAction::ExportVetContributions, 0),
                                             .tooltip = "Download export zip"}),
                                 MenuButton({.items = std::move(filters),
                                             .onSelected = [this](int i) { chooseFilter(i); },
                                             .icon = "filter_list",
                                             .tooltip = "Filter by status"})}}),
         .body = std::move(body)});
  }

 private:
  // The filter in force. It goes to the queue, fills the text for an empty list, decides whether
  // tile offers decisions, and is sent along with a relabel.
  std::string status_ = "pending";

  VetContributionQueue& queue() { return ref().notifier(vetContributionQueueProvider); }
  // Retry, a new filter and a finished decision all come through here, and each queries with the
  // status held at that moment. The load is started without waiting for it.
  void refresh() { detach(queue().setQuery(status_)); }
  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }
  std::shared_ptr<VetReviewService> service() { return ref().read(vetReviewServiceProvider); }

  void chooseFilter(int index) {
    // An index outside the menu, such as -1 or 3, leaves the filter and the list as they are. The
    // size is cast to int so that a negative index is compared as a signed number.
    if (index < 0 || index >= int(std::size(kFilters))) return;
    // The status has to be stored before refresh is called, because refresh reads status_ and
    // would otherwise query the old one.
    setState([&] { status_ = kFilters[index].status; });
    refresh();
  }

  Node list(BuildContext& context, const platform::ListState<VetContributionUnderReview>& s) {
    if (s.empty()) return Center(Text("No " + status_ + " contributions"));
    std::vector<Node> rows;
    for (const auto& row : s.rows()) {
      // A divider goes before each row except the first, so three rows give tile, divider, tile,
      // divider, tile with none at the end.
      if (!rows.empty()) rows.push_back(Divider());
      rows.push_back(tile(context, row).withKey("vet-contribution/" + std::to_string(row.id)));
    }
    return ListView(std::move(rows));
  }

  Node tile(BuildContext& context, const VetContributionUnderReview& row) {
    const std::int64_t id = row.id;
    // Stays a default node under the approved and rejected filters, which leaves those rows
    // without decision buttons. The relabel action captures a copy of the whole row because its
    // dialog starts from both current labels; the others need just the id.
    Node actions;
    // Only a photo waiting for review can still be decided on.
    if (status_ == "pending")
      actions = Row({.size = MainAxisSize::Min},
                    {IconButton({.action = [this, row] { return relabel(row); },
                                 .icon = "edit",
                                 .actionKey = consoleActionKey(ConsoleAction::RelabelVetContribution, id),
                                 .tooltip = "Edit labels"}),
                     IconButton({.action = [this, id] { return approve(id); },
                                 .icon = "check",
                                 .actionKey = consoleActionKey(ConsoleAction::ApproveVetContribution, id),
                                 .tooltip = "Approve",
                                 .style = {.foreground = Color(0xFF2E7D32)}}),
                     IconButton({.action = [this, id] { return reject(id); },
                                 .icon = "close",
                                 .actionKey = consoleActionKey(ConsoleAction::RejectVetContribution, id),
                                 .tooltip = "Reject",
                                 .style = {.foreground = kConsoleRed}})});
    // Viewing the image is offered under each filter, unlike the decisions. The title shows a
    // humanized form of the visual label, while the edit dialog receives the label as stored. A
    // row without a user name is credited to "Vet".
    return ListTile({.leading = IconButton({.action = [this, id] { return viewImage(id); },
                                            .icon = "image",
                                            .actionKey = consoleActionKey(ConsoleAction::ViewVetContributionImage, id),
                                            .tooltip = "View image"}),
                     .title = Text(ai::humanizeVisualLabel(row.visualLabel)),
                     .subtitle = Text(row.vetLabel + " · " + row.userName.value_or("Vet")),
                     .trailing = std::move(actions)});
  }

  // Runs one decision; a failure is said and the row stays.
  Task<void> decide(Task<void> sending) {
    auto deciding = sendReviewDecision(context(), std::move(sending));
    // The reload happens just when the decision reports true. It uses the filter of that moment,
    // so a filter changed while the decision was being sent is the one that gets loaded.
    if (co_await deciding) refresh();
  }

  Task<void> approve(std::int64_t id) {
    // Approval is sent straight from the tap, without the question that reject asks first.
    auto deciding = decide(service()->approveContribution(id));
    co_await deciding;
  }

  Task<void> reject(std::int64_t id) {
    auto asking = askRejectionReason(context(), "Reject contribution", "Rejection reason (optional)");
    // No value and an empty value mean different things here. No value ends the rejection with
    // nothing sent; an empty one is an answer and goes on with the default reason. A typed "Too
    // blurry" is sent as it stands.
    const std::optional<std::string> reason = co_await asking;
    if (!reason) co_return;
    auto deciding = decide(service()->rejectContribution(id, reason->empty() ? kDefaultRejection : *reason));
    co_await deciding;
  }

  // The row is taken by value, since the list may be replaced while the dialog is open and the id
  // is still needed afterwards.
  Task<void> relabel(VetContributionUnderReview row) {
    auto asking = showEditLabelsDialog(context(), {row.visualLabel, row.vetLabel});
    const std::optional<VetLabels> labels = co_await asking;
    // No labels back from the dialog means that nothing is sent and the list is not reloaded.
    if (!labels) co_return;
    auto deciding = decide(service()->relabelContribution(row.id, status_, labels->visualLabel, labels->vetLabel));
    co_await deciding;
  }

  Task<void> viewImage(std::int64_t id) {
    // The download is handed over as a task, together with the dialog title and the failure text,
    // so this function neither holds the bytes nor catches errors itself.
    auto showing = showDownloadedImage(context(), service()->contributionImage(id), "Contribution image",
                                       "Failed to load image: ");
    co_await showing;
  }

  // The archive is kept where the admin chooses; it is never unpacked here.
  Task<void> exportArchive() {
    // One try block covers the download, the check and the saving, so a failure in any of them
    // ends in the same "Export failed" message.
    try {
      auto fetching = service()->exportArchive();
      std::vector<std::uint8_t> bytes = co_await fetching;
      // Checked before the save dialog opens, so an answer that is not an archive is not offered
      // to the admin as a .zip file.
      if (!isZipArchive(bytes)) {
        message("Export failed: not a ZIP archive");
        co_return;
      }
      // Read before the bytes are moved into saveBytesAs; after the move the vector can no longer
      // be relied on for its size.
      const std::size_t size = bytes.size();
      auto saving = saveBytesAs(std::move(bytes), {.title = "Save vet contributions export",
                                                   .suggestedName = vetExportFileName(platform::DateTime::now()),
                                                   .typeLabel = "ZIP archive",
                                                   .extensions = {"zip"}});
      const std::optional<std::string> path = co_await saving;
      // No path means that nothing more is said: neither success nor failure is reported.
      if (!path) co_return;
      message("Export ready (" + std::to_string(size) +
              " bytes). Use weekly_vet_pipeline.sh with the unzipped manifest.");
    } catch (const Cancelled&) {
      // Cancellation goes on to the caller and is not shown as a failed export.
      throw;
    } catch (...) {
      message("Export failed: " + formatApiError(std::current_exception()));
    }
  }

  platform::ProviderSubscription keepList_;
};

}  // namespace

std::unique_ptr<StateBase> AdminVetContributionsPage::createState() const {
  return std::make_unique<AdminVetContributionsPageState>();
}

}  // namespace hub::admin
