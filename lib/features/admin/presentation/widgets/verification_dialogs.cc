/*
 * Lets an admin approve or reject a verification and look at its document. Both answers share one
 * dialog, whose `approve` flag selects the field, the wording, the permission and the service
 * call; it closes with true only after the service has answered without an error. The document
 * viewer is separate: it shows bytes already in memory, as a picture when they decode and
 * otherwise as a file that can be saved.
 */
#include "features/admin/presentation/widgets/verification_dialogs.h"

#include <algorithm>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/export_saved_notice.h"
#include "core/utils/file_save_as.h"
#include "core/utils/text.h"
#include "engine/ui/ui.h"
#include "features/admin/domain/console_permissions.h"
#include "features/admin/domain/verification_texts.h"
#include "features/admin/presentation/providers/admin_analytics_provider.h"
#include "features/admin/presentation/widgets/console_colors.h"
#include "features/admin/presentation/widgets/image_bytes_view.h"
#include "platform/state/ui/provider_scope.h"

namespace hub::admin {
namespace {

using namespace engine;

// One dialog for both answers: its field, and what "Approve" or "Reject" sends.
struct ReviewDialogProps {
  // Selects the whole variant: true asks for a required ID number, false for an optional reason.
  bool approve = true;
  std::int64_t id = 0;
  std::string displayName;
};

class ReviewDialog final : public StatefulComponent {
 public:
  explicit ReviewDialog(ReviewDialogProps props) : props(std::move(props)) {}
  ReviewDialogProps props;
  std::unique_ptr<StateBase> createState() const override;
};

class ReviewDialogState final : public State<ReviewDialog> {
 public:
  Node build(BuildContext& context) override {
    const auto& s = widget().props;
    // Both variants write to the same `text_`, so `send()` reads one controller whichever field is
    // shown. Only the approve field has an error text, because only it can be refused as empty.
    Node field = s.approve
                     ? TextField({.controller = &text_,
                                  .label = "ID number from document *",
                                  .hint = "e.g. passport number, license number",
                                  .errorText = missing_ ? std::optional<std::string>(kIdNumberMissing) : std::nullopt,
                                  .action = KeyboardAction::Done,
                                  .onChanged =
                                      [this](const std::string&) {
                                        // The first edit after a refused send removes the error.
                                        // The check avoids a rebuild on every further keystroke.
                                        if (missing_) setState([this] { missing_ = false; });
                                      },
                                  .autofocus = true})
                     : TextField({.controller = &text_,
                                  .label = "Reason (optional)",
                                  .hint = "e.g. Document unclear",
                                  .multiline = true,
                                  .minLines = 2,
                                  .maxLines = 2,
                                  .keyboard = KeyboardType::Multiline,
                                  .autofocus = true});
    const std::string intro = s.approve
                                  ? "Enter the ID number shown on the document for " + s.displayName +
                                        ". This will be stored and the document file will be removed after approval."
                                  : "Reject verification for " + s.displayName + "?";
    Node sendButton = s.approve ? FilledButton({.action = [this] { return send(); }, .label = "Approve"})
                                : FilledButton({.action = [this] { return send(); },
                                                .label = "Reject",
                                                .style = {.background = kConsoleRed, .foreground = Color(0xFFFFFFFF)}});
    return Dialog(
        {.title = Text(s.approve ? "Approve verification" : "Reject verification"),
         .content = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                           {Text(intro), std::move(field)}),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(false); }, .label = "Cancel"}),
                     std::move(sendButton)},
         .maxWidth = 480});
  }

 private:
  // Goes through input check, permission check and request in that order. Each failure returns
  // before the pop, so the dialog stays open with the typed text.
  Task<void> send() {
    const auto& s = widget().props;
    // Trimmed before the check, so an ID number of spaces counts as missing, and " A12 " is sent
    // as "A12". An empty reason is allowed and goes to the service as an empty string.
    const std::string text = trim(text_.text());
    if (s.approve && text.empty()) {
      setState([this] { missing_ = true; });
      co_return;
    }
    auto& container = platform::ProviderScope::containerOf(context());
    const auto action = s.approve ? ConsoleAction::ApproveVerification : ConsoleAction::RejectVerification;
    // Checked when the button is pressed, against the viewer held by the provider at that moment,
    // and before the service is even read. A refusal therefore sends nothing.
    if (!ConsolePermissions::allows(action, container.read(consoleViewerProvider))) {
      showFloatingMessage(context(), {.text = "Error: Not enough permissions"});
      co_return;
    }
    try {
      auto service = container.read(adminVerificationsServiceProvider);
      // The same text is the ID number for an approval and the reason for a rejection.
      auto sending = s.approve ? service->approve(s.id, text) : service->reject(s.id, text);
      co_await sending;
    } catch (const Cancelled&) {
      // Rethrown ahead of the general handler, so that a cancelled task does not show up as an
      // error message.
      throw;
    } catch (...) {
      showFloatingMessage(context(), {.text = "Error: " + formatApiError(std::current_exception())});
      co_return;
    }
    // Reached only when the request has ended without an exception, so true tells the caller that
    // the verification was answered.
    Navigator::of(context()).pop(true);
  }

  TextEditingController text_;
  // Set by a send without an ID number and cleared by the next edit; the reject variant never sets
  // it.
  bool missing_ = false;
};

std::unique_ptr<StateBase> ReviewDialog::createState() const { return std::make_unique<ReviewDialogState>(); }

// A dismissed dialog gives none, which becomes false just like "Cancel", so callers have one case
// for "nothing was done".
Task<bool> showReview(BuildContext& context, ReviewDialogProps props) {
  auto asking = showDialog<bool>(context, [props](BuildContext&) { return make<ReviewDialog>(props); });
  const std::optional<bool> done = co_await asking;
  co_return done.value_or(false);
}

// Id 42 with "application/pdf" gives "verification-42.pdf"; a type without "pdf" in lower case
// gives "verification-42", with no extension guessed.
std::string suggestedName(std::int64_t id, const std::string& contentType) {
  const std::string base = "verification-" + std::to_string(id);
  return contentType.find("pdf") != std::string::npos ? base + ".pdf" : base;
}

}  // namespace

Task<bool> showApproveVerificationDialog(BuildContext& context, std::int64_t id, std::string displayName) {
  return showReview(context, {.approve = true, .id = id, .displayName = std::move(displayName)});
}

Task<bool> showRejectVerificationDialog(BuildContext& context, std::int64_t id, std::string displayName) {
  return showReview(context, {.approve = false, .id = id, .displayName = std::move(displayName)});
}

Task<void> showVerificationDocument(BuildContext& context, std::int64_t id, VerificationDocument document) {
  // Shared rather than copied, because the dialog's builder, the picture and the save action all
  // need the bytes. Each holder keeps the buffer alive for as long as it needs it.
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(document.bytes));
  // Moving the bytes out above leaves `contentType` untouched, so it can still be read here.
  const std::string type = document.contentType;
  // Decoded in memory, within the pixel limit; an image that does not decode
  // is shown as a file.
  const std::optional<Size> image = isImageContent(type) ? decodedImageSize(*bytes) : std::nullopt;
  // The image size is worked out once before this point and captured, so a rebuild of the dialog
  // does not decode the picture again just to choose its body.
  auto showing = showDialog<bool>(context, [bytes, type, image, id](BuildContext& dialog) {
    const auto& th = theme::themeOf(dialog);
    const Size window = WindowMetrics::sizeOf(dialog);
    Node body;
    if (image) {
      body = fittedImage(bytes, *image, window);
    } else {
      // A copy of the theme's style, so the colour set next applies to this text alone.
      TextStyle small = th.textTheme.bodySmall;
      small.color = th.colorScheme.onSurfaceVariant;
      body = ScrollView(Padding(
          EdgeInsets::all(24),
          Column({.size = MainAxisSize::Min, .spacing = 12},
                 {Icon("picture_as_pdf", {.size = 64, .color = th.colorScheme.primary}),
                  Text(documentSizeText(type, bytes->size()), {.style = th.textTheme.titleMedium}),
                  Text("Open in a PDF viewer or download from your device to view.",
                       {.style = small, .align = TextAlign::Center}),
                  FilledButton({.action = [bytes, type, id, &dialog]() -> Task<void> {
                                  try {
                                    // The save gets its own copy of the bytes. The shared buffer
                                    // is const and stays whole, so the button can be used again.
                                    auto saving = saveBytesAs(std::vector<std::uint8_t>(*bytes),
                                                              {.title = "Save verification document",
                                                               .suggestedName = suggestedName(id, type)});
                                    const auto path = co_await saving;
                                    // No path means no file to report, so no notice is shown.
                                    if (path) notifyExportSaved(dialog, "document", *path);
                                  } catch (const Cancelled&) {
                                    // Keeps a cancelled task from being shown as "Save failed".
                                    throw;
                                  } catch (const std::exception& e) {
                                    showFloatingMessage(dialog, {.text = std::string("Save failed: ") + e.what()});
                                  }
                                },
                                .label = "Save…",
                                .icon = "download"})})));
    }
    return imageViewerFrame(dialog, "Verification document", std::move(body));
  });
  // Waits until the dialog is closed; its bool is dropped, since viewing a document has no answer.
  co_await showing;
}

}  // namespace hub::admin
