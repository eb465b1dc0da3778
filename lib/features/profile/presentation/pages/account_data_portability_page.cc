/*
 * Runs the two account package jobs, export and import, from a pair of buttons that lock each
 * other out. Export downloads the package into memory, asks where to save it and writes it there.
 * Import asks for consent, lets the user pick a file, reads it, uploads it and keeps the returned
 * summary in lastImport_, which the next build shows under the buttons. Both jobs clear that
 * summary when their work starts, and both report a failure as a floating message instead of
 * letting it escape.
 */
#include "features/profile/presentation/pages/account_data_portability_page.h"

#include <glib.h>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/export_saved_notice.h"
#include "core/utils/file_pick.h"
#include "core/utils/file_save_as.h"
#include "engine/ui/action_key_builder.h"
#include "engine/ui/ui.h"
#include "features/profile/data/account_data_service.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/brand_progress_indicator.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::profile {
namespace {

using namespace engine;
// Two outcomes must stay apart: a cancelled pick is an empty optional around this struct and ends
// in silence, while a chosen file that could not be read comes back with `readable` false and
// earns a message. An empty file is still readable, with zero bytes.
struct PickedPackage {
  std::string name;
  std::vector<std::uint8_t> bytes;
  bool readable = true;
};

// One package at a time: each button is busy under its own key and takes no
// press while the other's work runs.
constexpr const char* kExportKey = "account-package/export";
constexpr const char* kImportKey = "account-package/import";

class AccountDataPortabilityPageState final : public platform::ConsumerState<AccountDataPortabilityPage> {
  // Set only by a successful import. It is the page's sole copy of the summary, temporary
  // passwords included, so clearing it takes them off the screen.
  std::optional<AccountImportSummary> lastImport_;

  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }

  // Downloads first and asks for a place second. Cancelling the save dialog therefore drops a
  // finished download, and the next press fetches a new one.
  Task<void> exportPackage() {
    setState([this] { lastImport_.reset(); });
    auto service = ref().read(accountDataServiceProvider);
    try {
      auto downloading = service->exportPackage();
      std::vector<std::uint8_t> bytes = co_await downloading;
      const std::string name = accountPackageFileName(platform::DateTime::now());
      // The user chooses where the package goes; nothing is written before that.
      auto saving = saveBytesAs(std::move(bytes), {.title = "Save account package",
                                                   .suggestedName = name,
                                                   .typeLabel = "Quorvel package",
                                                   .extensions = {"quorvel"}});
      const std::optional<std::string> path = co_await saving;
      // No path means nothing was saved because the user backed out; that is neither announced nor
      // treated as a failure.
      if (path) notifyExportSaved(context(), "account package", *path);
    } catch (...) {
      // Both the download and the saving are inside the try, so either one's error ends in the
      // same message.
      const std::string text = formatApiError(std::current_exception());
      message("Export failed: " + text);
    }
  }

  // Gives nothing when the user cancels, a package with `readable` false when the file cannot be
  // read, and otherwise the name and the whole content. importPackage tells the three cases apart.
  Task<std::optional<PickedPackage>> pickPackage() {
    auto asking = pickOneFile("Quorvel package", {"quorvel", "zip"}, {}, "Choose an account package");
    // "zip" is accepted beside "quorvel" because the package is a ZIP under its own extension and
    // may have been renamed.
    const std::optional<PickedFile> file = co_await asking;
    if (!file) co_return std::nullopt;
    const std::string& path = file->path;
    PickedPackage picked;
    picked.name = file->name;
    gchar* contents = nullptr;
    gsize length = 0;
    // GLib allocates the buffer only on success and leaves the pointer null on failure, so the
    // early return has nothing to free. The null error argument drops the reason, as the page
    // shows one fixed text.
    if (!g_file_get_contents(path.c_str(), &contents, &length, nullptr)) {
      picked.readable = false;
      co_return picked;
    }
    // Copies by length and not up to a terminator, since ZIP data may contain zero bytes.
    picked.bytes.assign(reinterpret_cast<std::uint8_t*>(contents), reinterpret_cast<std::uint8_t*>(contents) + length);
    // The buffer belongs to this function and must go back through g_free; by now the vector holds
    // its own copy.
    g_free(contents);
    co_return picked;
  }

  // Every step before the upload can end the job without touching the account: declining,
  // cancelling the pick, or choosing an unreadable file.
  Task<void> importPackage() {
    auto asking = showDialog<bool>(context(), [](BuildContext& dialog) {
      return Dialog(
          {.title = Text("Import account data?"),
           .content = Text("This merges farms, records, products, CRM, accounting, team members, and other "
                           "operational data from a .quorvel file into your current account. Your email, "
                           "phone, and password are not changed.\n\nExisting data is kept; imported rows are "
                           "added with new IDs."),
           .actions = {
               TextButton({.onPressed = [&dialog] { Navigator::of(dialog).pop(false); }, .label = "Cancel"}),
               FilledButton({.onPressed = [&dialog] { Navigator::of(dialog).pop(true); }, .label = "Continue"})}});
    });
    auto confirmed = co_await asking;
    // A dialog closed without pressing either button gives no value, which counts as "Cancel".
    if (!confirmed.value_or(false)) co_return;
    std::optional<PickedPackage> picked;
    try {
      auto picking = pickPackage();
      picked = co_await picking;
    } catch (...) {
      // An exception from the picker is handled like a cancelled pick: the job stops at the next
      // check.
      picked.reset();
    }
    if (!picked) co_return;
    if (!picked->readable) {
      message("Could not read the selected file");
      co_return;
    }
    // Cleared only now, with a readable file in hand, so a cancelled or unreadable pick leaves the
    // previous summary on the page.
    setState([this] { lastImport_.reset(); });
    auto service = ref().read(accountDataServiceProvider);
    try {
      // The upload needs some file name, so an empty one is replaced by "account.quorvel". The
      // bytes are moved, not copied, and `picked` is not used again afterwards.
      auto uploading =
          service->importPackage(picked->name.empty() ? "account.quorvel" : picked->name, std::move(picked->bytes));
      AccountImportSummary answer = co_await uploading;
      setState([&] { lastImport_ = std::move(answer); });
      message("Import completed");
    } catch (...) {
      const std::string text = formatApiError(std::current_exception());
      message("Import failed: " + text);
    }
  }

  // Each section appears only when its list has entries, so a plain import shows just the chips of
  // created rows.
  Node summary(BuildContext& context, const AccountImportSummary& answer) {
    const auto& t = theme::themeOf(context);
    TextStyle heading = t.textTheme.titleSmall;
    heading.fontWeight = 700;
    std::vector<Node> column;
    if (!answer.created.empty()) {
      std::vector<Node> chips;
      // A kind "farms" with the count "3" becomes the chip "farms: 3".
      for (const auto& [kind, count] : answer.created) chips.push_back(Chip({.label = kind + ": " + count}));
      column.push_back(Wrap({.spacing = 8, .runSpacing = 8}, std::move(chips)));
    }
    if (!answer.temporaryPasswords.empty()) {
      TextStyle orange = heading;
      orange.color = 0xFFFF7A00;
      column.push_back(Text("New team member temporary passwords", {.style = orange}));
      column.push_back(Text("Save these now — they are shown only once. Share securely with each employee.",
                            {.style = t.textTheme.bodySmall}));
      // Selectable, so that a password can be copied instead of retyped.
      for (const auto& p : answer.temporaryPasswords)
        column.push_back(Text(p.fullName + " · " + p.email + "\nPassword: " + p.password, {.selectable = true}));
    }
    if (!answer.warnings.empty()) {
      column.push_back(Text("Warnings", {.style = heading}));
      for (const auto& w : answer.warnings) column.push_back(Text("• " + w));
    }
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 10},
                        std::move(column)),
        .padding = EdgeInsets::all(16)});
  }

  // The two flags cross over: `importing` takes the action away from the export button and
  // `exporting` takes it from the import button. A button's own flag changes only its look, to a
  // spinner and an "…ing" label, while its action key marks it as busy.
  Node packageButtons(bool exporting, bool importing) {
    Node exportButton =
        FilledButton({.action = importing ? Action() : Action([this] { return exportPackage(); }),
                      .label = exporting ? "Exporting…" : "Export .quorvel",
                      .icon = exporting ? "" : "download",
                      .child = exporting ? Row({.mainAxis = MainAxisAlignment::Center, .spacing = 8},
                                               {make<widgets::BrandProgressIndicator>(18), Text("Exporting…")})
                                         : Node(),
                      .actionKey = kExportKey,
                      .fullWidth = true});
    Node importButton =
        OutlinedButton({.action = exporting ? Action() : Action([this] { return importPackage(); }),
                        .label = importing ? "Importing…" : "Import .quorvel",
                        .icon = importing ? "" : "upload_file",
                        .child = importing ? Row({.mainAxis = MainAxisAlignment::Center, .spacing = 8},
                                                 {make<widgets::BrandProgressIndicator>(18), Text("Importing…")})
                                           : Node(),
                        .actionKey = kImportKey,
                        .fullWidth = true});
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                  {std::move(exportButton), std::move(importButton)});
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    TextStyle heading = t.textTheme.titleMedium;
    heading.fontWeight = 700;
    // The builders are nested so that the innermost one knows both states. `exporting` is captured
    // by value and handed inward, and a change of either key rebuilds both buttons.
    Node buttons = make<ActionKeyBuilder>(kExportKey, [this](BuildContext&, bool exporting) {
      return make<ActionKeyBuilder>(kImportKey, [this, exporting](BuildContext&, bool importing) {
        return packageButtons(exporting, importing);
      });
    });
    std::vector<Node> column = {
        Text("Account package", {.style = heading}),
        Text("Download or restore a .quorvel ZIP of your farm data. Your login email, phone, and password are never "
             "included."),
        make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
            .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 6},
                            {Text("Included", {.style = t.textTheme.titleSmall}),
                             Text("Farms and records, products, CRM and clients, bookings, accounting, collaborations "
                                  "you own, seller orders (when buyers exist), farm team members (with contact "
                                  "details), and local media files."),
                             SizedBox(std::nullopt, 6), Text("Not included", {.style = t.textTheme.titleSmall}),
                             Text("Your login email, phone and password, live chat rooms, push tokens and verification "
                                  "documents.")}),
            .padding = EdgeInsets::all(16)}),
        std::move(buttons),
    };
    // An import whose answer has nothing to show leaves no empty card; the floating "Import
    // completed" is then its only trace.
    if (lastImport_ && lastImport_->hasContent) {
      column.push_back(Text("Last import", {.style = heading}));
      column.push_back(summary(context, *lastImport_));
    }
    return Scaffold(
        {.appBar =
             AppBar({.titleText = "Export & import data", .leading = widgets::appBarBackButton(context, "/settings")}),
         .body = ScrollView(
             {}, Center(Box({.padding = EdgeInsets::all(16), .maxWidth = 680},
                            Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                                   std::move(column)))))});
  }
};

}  // namespace

std::unique_ptr<StateBase> AccountDataPortabilityPage::createState() const {
  return std::make_unique<AccountDataPortabilityPageState>();
}

std::string accountPackageFileName(const platform::DateTime& now) {
  // The conversion to local time must come before the cut. At 23:30 UTC a user two hours ahead is
  // at 01:30 on the next day, and the name takes that day. The first ten characters of the ISO
  // 8601 text are the date: 4 for the year, 2 each for month and day, and 2 hyphens.
  return "quorvel-account-" + now.toLocal().toIso8601().substr(0, 10) + ".quorvel";
}

}  // namespace hub::profile
