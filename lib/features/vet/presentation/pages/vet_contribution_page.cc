/*
 * Shows the contribution form and sends what it holds. The state object owns the photo, labels,
 * consent and text controllers: initState fills them from the start values, the form's callbacks
 * change them, and submit passes copies to the contribution sender. build watches the session, the
 * connectivity status and the upload history to choose the notices, disable the form and list
 * earlier uploads. Disabling the form is only a first check, since the sender tests the whole
 * entry again with a fresh connectivity answer.
 */
#include "features/vet/presentation/pages/vet_contribution_page.h"

#include "core/ai/engines/visual_label_conditions.h"
#include "core/ai/services/health_assessment_bridge.h"
#include "core/ai/services/health_scan_photo_store.h"
#include "core/network/format_api_error.h"
#include "core/offline/connectivity_providers.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/file_bytes.h"
#include "core/utils/text.h"
#include "features/vet/data/vet_contribution_sender.h"
#include "features/vet/presentation/providers/vet_contribution_history_provider.h"
#include "features/vet/presentation/widgets/vet_contribution_form.h"
#include "features/vet/presentation/widgets/vet_contribution_stats_card.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"

namespace hub::vet {
namespace {

using namespace engine;

// A photo handed over by the scan: read only while it is still one of the
// app's scan photos.
PickedImage scanPhoto(const std::string& path) {
  // The folder check runs again when the bytes are read, because the photo may have gone since the
  // page opened; the exception then surfaces in submit as an error message. The coroutine reads
  // path from the closure and not from its own frame, so the closure must live until the read
  // ends.
  return PickedImage{path, [path]() -> Task<std::vector<std::uint8_t>> {
                       if (!ai::HealthScanPhotoStore::contains(path))
                         throw std::runtime_error("Select the photo again");
                       co_return readFileBytes(path);
                     }};
}

class VetContributionPageState final : public platform::ConsumerState<VetContributionPage> {
  std::optional<PickedImage> image_;
  // photoHint_ is set only when a handed-over photo was refused, and picking a photo clears it.
  std::optional<std::string> visualLabel_, vetLabel_, scanType_, photoHint_;
  bool consent_ = false;
  // vetLabelField_ holds the text on screen, but submit sends vetLabel_. initState gives both the
  // same value and typing copies the trimmed text into vetLabel_, so a new way of setting one has
  // to take care of the other.
  TextEditingController notes_, vetLabelField_;
  platform::ProviderSubscription keepStatus_;

  void initState() override {
    const VetContributionStart& start = widget().start;
    visualLabel_ = start.visualLabel;
    vetLabel_ = start.vetLabel;
    // A vet label from the start values wins; the default condition is looked up only when a
    // visual label came without one.
    if (!vetLabel_ && visualLabel_) vetLabel_ = ai::defaultConditionForVisualLabel(*visualLabel_);
    scanType_ = start.scanType;
    // The scan type follows the same rule: a given one is kept, otherwise it is derived from the
    // visual label. With neither, it stays none until the form reports labels.
    if (!scanType_ && visualLabel_) scanType_ = ai::scanTypeForVisualLabel(*visualLabel_);
    // A link may name any file; only the app's own scan photos are uploaded.
    if (start.imagePath) {
      // A refused path leaves image_ empty, so the form opens with its labels filled in but asks
      // for the photo again.
      if (ai::HealthScanPhotoStore::contains(*start.imagePath))
        image_ = scanPhoto(*start.imagePath);
      else
        photoHint_ = "Select the photo again";
    }
    vetLabelField_.setText(vetLabel_.value_or(""));
    // The empty listener only holds a subscription for as long as this state lives; redrawing on a
    // status change comes from the watch in build.
    keepStatus_ = ref().listenManual(offline::connectivityStatusProvider, [](const auto&, const auto&) {});
  }

  void message(std::string text) { showFloatingMessage(context(), {.text = std::move(text)}); }

  Task<void> submit() {
    const AuthState& auth = ref().read(authProvider);
    std::optional<std::string> failure;
    try {
      // The entry is built from copies of the fields before the first wait, so changes made to the
      // form while the upload runs do not reach it.
      auto sending = ref()
                         .read(vetContributionSenderProvider)
                         ->send(auth.user, VetContributionEntry{.image = image_,
                                                                .visualLabel = visualLabel_,
                                                                .vetLabel = vetLabel_,
                                                                .scanType = scanType_,
                                                                .consent = consent_,
                                                                .notes = notes_.text()});
      failure = co_await sending;
    } catch (const Cancelled&) {
      // Cancellation has to be rethrown ahead of the general handler, or it would be shown to the
      // user as a failed upload.
      throw;
    } catch (...) {
      message("Error: " + formatApiError(std::current_exception()));
      co_return;
    }
    // A failed check is an ordinary result and not an exception: its message is shown without the
    // "Error: " prefix, and the page stays open with its fields kept for another try.
    if (failure) {
      message(*failure);
      co_return;
    }
    message("Contribution submitted for review");
    platform::Router::of(context()).popOrGo("/ai-tools");
  }

  Node notice(BuildContext& context, const char* icon, const char* text) {
    const auto& t = theme::themeOf(context);
    std::vector<Node> row;
    // A null icon means a notice of text alone, as the opt-in notice uses it.
    if (icon) row.push_back(Icon(icon, {.size = 20, .color = t.colorScheme.onSurfaceVariant}));
    row.push_back(Expanded(Text(text, {.style = t.textTheme.bodyMedium})));
    return Row({.spacing = 8}, std::move(row));
  }

  Node submissions(BuildContext& context, const platform::AsyncValue<VetContributionHistory>& history) {
    const auto& t = theme::themeOf(context);
    TextStyle heading = t.textTheme.titleMedium;
    heading.fontWeight = 700;
    std::vector<Node> column{Text("Your submissions", {.style = heading})};
    // The history provider turns failed requests into an empty history, so having no value
    // normally means that the first load is still running. After a failure the list reads "No
    // submissions yet" instead of spinning on.
    if (!history.hasValue()) {
      column.push_back(
          Align(Alignment::centerLeft(), SizedBox(20, 20, Progress({.kind = ProgressKind::Circular, .size = 20}))));
    } else if (history.value()->submissions.empty()) {
      column.push_back(Text("No submissions yet", {.style = t.textTheme.bodyMedium}));
    } else {
      for (const auto& own : history.value()->submissions)
        column.push_back(ListTile({.title = Text(ai::humanizeVisualLabel(own.visualLabel)),
                                   .subtitle = Text("Status: " + own.status),
                                   .padding = EdgeInsets::all(0)}));
    }
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
                  std::move(column));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const AuthState& auth = ref.watch(authProvider);
    const auto status = ref.watch(offline::connectivityStatusProvider);
    const auto& history = ref.watch(vetContributionHistoryProvider);
    // Only a report of "offline" counts: an unknown status does not stop the form.
    const bool offline = status.value() && *status.value() == offline::ConnectivityStatus::offline;
    // Without a signed-in user this is false too, so the opt-in notice also appears then.
    const bool optedIn = auth.user && auth.user->vetContributionOptIn;
    // These are the validator's connection and account checks, made early. An unknown status
    // leaves the form enabled, and the sender's own connectivity check then decides. The auth.user
    // test must stay ahead of the certified flag, which dereferences it.
    const bool disabled = offline || !auth.user || !optedIn || !auth.user->isCertifiedVet;
    std::vector<Node> column;
    if (offline)
      column.push_back(notice(context, "cloud_off",
                              "You are offline. AI contributions require an internet connection to upload images."));
    if (!optedIn)
      column.push_back(notice(context, nullptr,
                              "Turn on AI contribution opt-in under Settings → Veterinarian credentials to submit "
                              "images."));
    // Counts are none after a failed load; the card is then left out, so that a failure does not
    // look like three zeros.
    if (history.hasValue() && history.value()->counts)
      column.push_back(make<VetContributionStatsCard>(*history.value()->counts));
    // The form gets the current values and reports changes back through callbacks. Photo, labels
    // and consent go through setState because the props built here depend on them; the typed vet
    // label is stored without it, since its controller already holds the text.
    column.push_back(make<VetContributionForm>(VetContributionFormProps{
        .imagePath = image_ ? std::optional<std::string>(image_->path) : std::nullopt,
        .visualLabel = visualLabel_,
        .scanType = scanType_,
        .consent = consent_,
        .notes = &notes_,
        .vetLabel = &vetLabelField_,
        .disabled = disabled,
        .photoHint = photoHint_,
        .onImagePicked = whileAlive([this](PickedImage picked) {
          setState([&] {
            image_ = std::move(picked);
            photoHint_.reset();
          });
        }),
        .onLabelsChanged =
            whileAlive([this](std::string label, std::optional<std::string> condition, std::string scanType) {
              setState([&] {
                visualLabel_ = std::move(label);
                // A label change without a condition keeps the vet label chosen or typed before,
                // while the visual label and scan type are replaced together.
                if (condition) vetLabel_ = std::move(condition);
                scanType_ = std::move(scanType);
              });
            }),
        .onVetLabelTyped = whileAlive([this](std::string text) { vetLabel_ = trim(text); }),
        .onConsentChanged = whileAlive([this](bool value) { setState([&] { consent_ = value; }); }),
        .onSubmit = [this] { return submit(); }}));
    column.push_back(submissions(context, history));
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Contribute to AI model", .leading = widgets::appBarBackButton(context, "/ai-tools")}),
         .body = ListView({Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 16}, std::move(column))},
                          EdgeInsets::all(16))});
  }
};

}  // namespace

std::unique_ptr<StateBase> VetContributionPage::createState() const {
  return std::make_unique<VetContributionPageState>();
}

}  // namespace hub::vet
