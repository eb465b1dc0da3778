/*
 * Shows where the user stands as a vet and takes an application when one makes sense. Two sources
 * feed it: the certified flag comes from the session, the latest application and the counts from
 * vetStandingProvider. submit checks the fields, sends the document, refreshes the user and then
 * invalidates the standing, so that both sources are read again. body picks from the two what to
 * show: the status line, the counts or the form.
 */
#include "features/vet/presentation/pages/vet_credential_page.h"

#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/image_picker_util.h"
#include "core/utils/text.h"
#include "features/vet/data/vet_service.h"
#include "features/vet/locations/vet_locations.h"
#include "features/vet/presentation/providers/vet_standing_provider.h"
#include "features/vet/presentation/widgets/vet_contribution_stats_card.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::vet {
namespace {

using namespace engine;

constexpr std::uint32_t kRejectedRed = 0xFFC62828;

class VetCredentialPageState final : public platform::ConsumerState<VetCredentialPage> {
  TextEditingController licence_, issuingBody_;
  std::optional<PickedImage> document_;

  void message(std::string text) { showFloatingMessage(context(), {.text = std::move(text)}); }

  Task<void> pickDocument() {
    auto picking = ImagePickerUtil::pickAndCropImage(ImageSourceKind::gallery);
    std::optional<PickedImage> picked = co_await picking;
    // Leaving the picker without a photo keeps the document chosen earlier. setState is needed
    // because the upload button shows the document's name.
    if (picked) setState([&] { document_ = std::move(picked); });
  }

  Task<void> submit() {
    const std::string licence = trim(licence_.text());
    // The number is tested after trimming, so blanks alone count as missing, and the same trimmed
    // text is what gets sent.
    if (licence.empty()) {
      message("Enter your veterinary license number");
      co_return;
    }
    // This test must stay ahead of the upload, which dereferences document_.
    if (!document_) {
      message("Upload a photo of your license");
      co_return;
    }
    try {
      auto sending = ref().read(vetServiceProvider)->submitCredential(*document_, licence, trim(issuingBody_.text()));
      co_await sending;
      // A changed certified flag shows at once.
      auto refreshing = ref().notifier(authProvider).refreshUser();
      // The refresh is awaited before the standing is invalidated, so the certified flag is up to
      // date by the time the application is loaded again.
      co_await refreshing;
    } catch (const Cancelled&) {
      // Cancellation passes through untouched; the handler below would report it as an error.
      throw;
    } catch (...) {
      message("Error: " + formatApiError(std::current_exception()));
      co_return;
    }
    message("Application submitted — awaiting admin review");
    // Makes the standing load again. Once it reports the new application as "pending", body stops
    // showing the form.
    ref().invalidate(vetStandingProvider);
  }

  Node standingLine(BuildContext& context, bool certified, const std::optional<VetCredentialApplication>& application) {
    const auto& t = theme::themeOf(context);
    // No application reads as an empty status, which matches none of the cases below.
    const std::string status = application ? application->status : std::string();
    // The session's flag outranks the application: a certified user whose latest application was
    // rejected still sees the chip and the button to contribute.
    if (certified)
      return Column(
          {.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 12},
          {Chip({.label = "Certified vet", .icon = "verified"}),
           FilledButton(
               {.onPressed =
                    [this] { detach(platform::Router::of(this->context()).pushAny(kVetContributionsLocation)); },
                .label = "Contribute to AI model"})});
    if (status == "pending") return Chip({.label = "Application pending review"});
    if (status == "rejected") {
      TextStyle red = t.textTheme.bodyMedium;
      red.color = Color(kRejectedRed);
      // This status can only come from an application, so the dereference holds. The fallback text
      // covers a rejection without a reason, and fromJson has already turned an empty reason into
      // none.
      return Text("Rejected: " + application->rejectionReason.value_or("See admin note"), {.style = red});
    }
    // An empty node tests false in body, which then adds no line. No application, an unfamiliar
    // status, and "approved" while the session's flag is still unset all end here.
    return {};
  }

  Node form() {
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                  {TextField({.controller = &licence_, .label = "License number *"}),
                   TextField({.controller = &issuingBody_, .label = "Issuing body (optional)"}),
                   OutlinedButton({.action = [this] { return pickDocument(); },
                                   .label = document_ ? document_->name() : std::string("Upload license document"),
                                   .icon = "upload_file"}),
                   FilledButton({.action = [this] { return submit(); }, .label = "Submit for review"})});
  }

  Node body(BuildContext& context, bool certified, const VetStanding& standing) {
    const auto& t = theme::themeOf(context);
    TextStyle title = t.textTheme.titleMedium;
    title.fontWeight = 700;
    std::vector<Node> card{Text("Certified veterinarian", {.style = title}),
                           Text("Verified vets can contribute labeled poultry health photos to improve Quorvel AI "
                                "models (with your consent).",
                                {.style = t.textTheme.bodyMedium})};
    if (Node line = standingLine(context, certified, standing.application)) card.push_back(std::move(line));
    std::vector<Node> column{make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child =
            Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 8}, std::move(card)),
        .padding = EdgeInsets::all(16)})};
    // Counts appear only for a certified user and only when the standing has them; otherwise the
    // card is left out.
    if (certified && standing.counts) column.push_back(make<VetContributionStatsCard>(*standing.counts));
    // Only "pending" holds back the form of an uncertified user. After "rejected" it comes back
    // below the reason, so the user can apply again.
    const bool pending = standing.application && standing.application->status == "pending";
    if (!certified && !pending) column.push_back(form());
    return ListView({Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 16}, std::move(column))},
                    EdgeInsets::all(16));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const AuthState& auth = ref.watch(authProvider);
    // A missing user counts as not certified. Since the session is watched, the refresh in submit
    // redraws the page when the flag changes.
    const bool certified = auth.user && auth.user->isCertifiedVet;
    const auto& standing = ref.watch(vetStandingProvider);
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Veterinarian credentials", .leading = widgets::appBarBackButton(context, "/settings")}),
         .body = widgets::asyncValueView(
             standing,
             {.onRetry = [this] { this->ref().invalidate(vetStandingProvider); },
              .errorText = [](std::exception_ptr) { return std::string("Could not load your application"); }},
             [&](const VetStanding& s) { return body(context, certified, s); })});
  }
};

}  // namespace

std::unique_ptr<StateBase> VetCredentialPage::createState() const { return std::make_unique<VetCredentialPageState>(); }

}  // namespace hub::vet
