/*
 * Draws the identity verification screen from the state of verificationProvider and turns taps
 * into calls on its notifier. The page state has no fields of its own: initState starts a load,
 * build watches the provider, and whatever the notifier stores is drawn on the next build. Taps on
 * the upload and document buttons start detached tasks, which pick or fetch a file, await the
 * notifier and report the outcome in a message or dialog. The busy flag, the record and the inline
 * error come back through the watched state.
 */
#include "features/profile/presentation/pages/verification_page.h"

#include <glib.h>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/embed/method_channel.h"
#include "engine/ui/ui.h"
#include "features/profile/presentation/providers/verification_provider.h"
#include "platform/images/image.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"
#include "shared/widgets/verification_badge.h"

namespace hub::profile {
namespace {

using namespace engine;
using Json = nlohmann::json;

// Green marks the verified state; orange stands for everything else, a rejected record included,
// and also tints the upload options.
constexpr Color kStatusGreen = 0xFF2E7D32, kStatusOrange = 0xFFFF7A00;

// One upload option. The first three fields are only displayed; `type` is the value passed on to
// the notifier with the picked file.
struct DocumentType {
  const char* icon;
  const char* title;
  const char* subtitle;
  const char* type;
};

// Drawn in this order, one card per row. The "national_id" value is also written out in
// currentStatus as the fallback type, so the two must stay equal.
constexpr DocumentType kTypes[] = {
    {"flight", "Passport", "Upload a clear photo of your passport", "passport"},
    {"directions_car", "Driving License", "Upload a clear photo of your driving license", "driving_license"},
    {"badge", "National ID", "Upload a clear photo of your national ID", "national_id"},
};

// The desktop's gallery is the file chooser; documents may also be PDF scans.
Task<std::optional<PickedFile>> pickDocument() {
  // The formats are listed twice, by extension and by MIME type, so a new one has to be added to
  // both. Seven extensions match six types because jpg and jpeg share image/jpeg.
  Json args = {
      {"title", "Choose a document"},
      {"multiple", false},
      {"acceptedTypeGroups",
       {{{"label", "Images and PDF"},
         {"extensions", {"jpg", "jpeg", "png", "webp", "gif", "bmp", "pdf"}},
         {"mimeTypes", {"image/jpeg", "image/png", "image/webp", "image/gif", "image/bmp", "application/pdf"}}}}}};
  auto asking = MethodChannel("quorvel_hub/file_selector").invoke("open", std::move(args));
  Json answer = co_await asking;
  // An answer without a path in first place, such as null or an empty list, counts as no choice,
  // and the caller then stops without a message.
  if (!answer.is_array() || answer.empty() || !answer[0].is_string()) co_return std::nullopt;
  const std::string path = answer[0].get<std::string>();
  // GLib allocates the base name, so it is released with g_free, and only after PickedFile has
  // been built from it. A path "/tmp/scan.pdf" gives "scan.pdf".
  gchar* base = g_path_get_basename(path.c_str());
  PickedFile file{path, base};
  g_free(base);
  co_return file;
}

class VerificationPageState final : public platform::ConsumerState<VerificationPage> {
  void initState() override {
    auto* notifier = &ref().container().notifier(verificationProvider);
    // Detached because initState cannot await. The outcome, a failed request included, lands in
    // the provider state and is drawn from there.
    detach(notifier->loadLatestVerification());
  }

  void errorMessage(const std::string& text) {
    const auto& s = theme::themeOf(context()).colorScheme;
    showFloatingMessage(context(), {.text = text, .background = s.error, .foreground = s.onError});
  }

  // Shared by the upload cards (replacing false) and the "Update document" button (replacing
  // true). The type is taken by value, so the coroutine keeps its own copy after the tap callback
  // that started it has returned.
  Task<void> pickAndSubmit(std::string type, bool replacing) {
    auto* notifier = &ref().container().notifier(verificationProvider);
    try {
      auto picking = pickDocument();
      auto file = co_await picking;
      // Leaving here shows nothing and changes no state, as the busy flag is first set by the
      // notifier's submit.
      if (!file) co_return;
      auto sending = replacing ? notifier->replaceDocument(type, *file) : notifier->uploadVerification(type, *file);
      const bool ok = co_await sending;
      if (ok) {
        theme::AppTheme::showSuccessSnackBar(context(), replacing ? "Document updated. Awaiting admin review."
                                                                  : "Document uploaded. Awaiting admin review.");
      } else {
        // The notifier stores the failure text before it returns false, so it can be read from the
        // state here. The fixed texts cover a false result that left no text.
        const auto& error = notifier->state().uploadError;
        errorMessage(error ? *error : (replacing ? "Update failed" : "Upload failed"));
      }
    } catch (const std::exception& e) {
      // A failed service call comes back as false rather than as an exception, so this handles
      // failures from other steps, such as the call to the file chooser.
      errorMessage(std::string("Error: ") + e.what());
    }
  }

  Task<void> viewDocument() {
    auto* notifier = &ref().container().notifier(verificationProvider);
    auto fetching = notifier->fetchDocumentBytes();
    auto bytes = co_await fetching;
    // The notifier gives no value on any failure, and an empty document is treated the same way.
    if (!bytes || bytes->empty()) {
      errorMessage("Could not load document");
      co_return;
    }
    // Shown from memory only: the document is never written to a file.
    bool decodable = true;
    // A trial decode that only picks the kind of preview. An invalid image and an exception both
    // lead to the text, so a file that is no readable picture still opens a dialog.
    try {
      decodable = platform::images::Image::decode(*bytes).valid();
    } catch (...) {
      decodable = false;
    }
    // Moved only after the trial decode, which still needs the bytes. Shared ownership keeps them
    // alive for as long as the dialog builder or an image source made from it holds them.
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
    auto showing = showDialog<bool>(context(), [shared, decodable](BuildContext& dialog) {
      const auto& t = theme::themeOf(dialog);
      Node preview =
          decodable
              ? ScrollView({.axes = ScrollAxes::Both}, Image(ImageSource::fromBytes(shared), {.fit = BoxFit::Contain}))
              : Center(Padding(EdgeInsets::all(24), Text("Preview not available (e.g. PDF). Document is uploaded.",
                                                         {.align = TextAlign::Center})));
      return Dialog(
          {.child = Box({.maxWidth = 500, .maxHeight = 600},
                        Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min},
                               {Row({Padding(EdgeInsets::ltrb(16, 0, 0, 0),
                                             Text("Verification document", {.style = t.textTheme.titleMedium})),
                                     Spacer(),
                                     IconButton({.onPressed = [&dialog] { Navigator::of(dialog).pop(); },
                                                 .icon = "close",
                                                 .tooltip = "Close"})}),
                                Flexible(preview)})),
           .maxWidth = 500});
    });
    co_await showing;
  }

  // Depends on isVerified alone, so a pending or rejected submission still gets the invitation to
  // verify; its details are left to currentStatus.
  Node statusCard(BuildContext& context, const VerificationState& state) {
    const auto& t = theme::themeOf(context);
    TextStyle title = t.textTheme.titleLarge;
    title.fontWeight = 700;
    std::vector<Node> column = {
        Icon("verified_user", {.size = 56, .color = state.isVerified() ? kStatusGreen : kStatusOrange}),
        Text(state.isVerified() ? "You are verified" : "Verify your identity",
             {.style = title, .align = TextAlign::Center}),
        Text(state.isVerified()
                 ? "Your government ID has been approved."
                 : "Upload a government-issued ID to get verified. Farmers and customers can verify with "
                   "Passport, Driving License, or National ID.",
             {.style = t.textTheme.bodyMedium, .align = TextAlign::Center})};
    if (state.isVerified()) column.push_back(SizedBox(32, 32, make<widgets::VerificationBadge>()));
    return make<widgets::QuorvelCard>(
        widgets::QuorvelCardProps{.child = Column({.size = MainAxisSize::Min, .spacing = 10}, std::move(column)),
                                  .padding = EdgeInsets::all(20)});
  }

  // The state must hold a record, as it is dereferenced unchecked; build calls this only after
  // testing for one.
  Node currentStatus(BuildContext& context, const VerificationState& state) {
    const auto& t = theme::themeOf(context);
    const VerificationRecord& record = *state.latestVerification();
    const auto& status = record.status;
    std::string shown = status ? *status : "Pending";
    // Only the letters a to z change, whatever the locale, so "approved" becomes "APPROVED" and
    // other bytes stay as they are. The "Pending" default is not converted.
    if (status)
      for (char& c : shown) c = g_ascii_toupper(c);
    TextStyle titleStyle = t.textTheme.titleSmall;
    titleStyle.fontWeight = 600;
    Node subtitle;
    if (const auto& reason = record.rejectionReason) {
      TextStyle rs = t.textTheme.bodySmall;
      rs.color = t.colorScheme.error;
      subtitle = Text(*reason, {.style = rs});
    }
    // Icon and colour follow isVerified, not the status text. After a failed reload, a kept record
    // can therefore read "APPROVED" beside the orange clock.
    std::vector<Node> rows = {ListTile({.leading = Icon(state.isVerified() ? "check_circle" : "schedule",
                                                        {.color = state.isVerified() ? kStatusGreen : kStatusOrange}),
                                        .title = Text(shown, {.style = titleStyle}),
                                        .subtitle = subtitle,
                                        .padding = EdgeInsets{}})};
    const auto& url = record.documentUrl;
    // Viewing and replacing are offered only for an unverified record that names a stored
    // document. The URL is just tested here; the bytes are fetched through the notifier.
    if (!state.isVerified() && url && !url->empty()) {
      // Copied out of the record because the button callback outlives this build. A record without
      // a type is replaced as "national_id".
      const std::string type = record.verificationType.value_or("national_id");
      // While a submission runs, both buttons get empty callbacks, so neither can start another
      // task.
      const bool busy = state.isUploading;
      rows.push_back(Divider());
      rows.push_back(Row(
          {.spacing = 8},
          {TextButton({.onPressed = busy ? Callback() : Callback([this] { detach(viewDocument()); }),
                       .label = "View document",
                       .icon = "visibility"}),
           FilledButton({.onPressed = busy ? Callback() : Callback([this, type] { detach(pickAndSubmit(type, true)); }),
                         .label = "Update document",
                         .icon = "upload"})}));
    }
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(rows)),
        .padding = EdgeInsets::all(12)});
  }

  // The whole card is the tap target. It sends a first upload even when a record already exists;
  // replacement goes through currentStatus.
  Node uploadOption(BuildContext& context, const DocumentType& d, bool busy) {
    const auto& t = theme::themeOf(context);
    const std::string type = d.type;
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Row({.spacing = 12},
                     {Box({.width = 44,
                           .height = 44,
                           .alignment = Alignment::center(),
                           .color = theme::AppTheme::accentTint(t, kStatusOrange),
                           .radius = BorderRadius::all(12)},
                          Icon(d.icon, {.color = kStatusOrange})),
                      Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 2},
                                      {Text(d.title, {.style = t.textTheme.titleSmall}),
                                       Text(d.subtitle, {.style = t.textTheme.bodySmall})})),
                      Icon("upload", {.color = t.colorScheme.onSurfaceVariant})}),
        .padding = EdgeInsets::all(14),
        .onTap = busy ? Callback() : Callback([this, type] { detach(pickAndSubmit(type, false)); })});
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const VerificationState& state = ref.watch(verificationProvider);
    const auto& t = theme::themeOf(context);
    std::vector<Node> column = {statusCard(context, state)};
    if (state.latestVerification()) {
      column.push_back(
          make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Current status", .icon = "info_outline"}));
      column.push_back(currentStatus(context, state));
    }
    // Options remain on offer beside a pending or rejected record and disappear once the user is
    // verified. A failed load also brings them back, since isVerified is then false.
    if (!state.isVerified()) {
      column.push_back(
          make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Upload document", .icon = "upload_file"}));
      if (const auto error = state.error()) {
        // The callback runs after this build has returned, so it captures the notifier pointer
        // instead of the `ref` parameter.
        auto* notifier = &ref.container().notifier(verificationProvider);
        column.push_back(Box(
            {.padding = EdgeInsets::all(12), .color = t.colorScheme.errorContainer, .radius = BorderRadius::all(12)},
            Row({.spacing = 8},
                {Icon("error_outline", {.color = t.colorScheme.error}),
                 Expanded(Text(*error, {.style = t.textTheme.bodyMedium})),
                 IconButton(
                     {.onPressed = [notifier] { notifier->clearError(); }, .icon = "close", .tooltip = "Dismiss"})})));
      }
      for (const auto& d : kTypes) column.push_back(uploadOption(context, d, state.isUploading));
      if (state.isUploading) column.push_back(Padding(EdgeInsets::ltrb(0, 8, 0, 0), Center(CircularProgress())));
    }
    return Scaffold(
        {.appBar = AppBar({.titleText = "Verify Identity", .leading = widgets::appBarBackButton(context, "/home")}),
         .body = ScrollView({.padding = EdgeInsets::all(16)},
                            Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
                                   std::move(column)))});
  }
};

}  // namespace

// The state class sits in the unnamed namespace, so this is how code outside gets an instance.
std::unique_ptr<StateBase> VerificationPage::createState() const { return std::make_unique<VerificationPageState>(); }

}  // namespace hub::profile
