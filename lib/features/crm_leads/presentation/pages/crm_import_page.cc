/*
 * Takes a lead CSV from pick to import in two user steps. pickFile() checks the file on the
 * device, uploads its text and stores the back end's preview; confirm() then imports the valid
 * rows of that preview and moves on to the lead list. The two steps share preview_, so a confirm
 * needs a successful pick before it. Progress comes from the action keys, which build() watches,
 * while error_ and checking_ hold what the keys cannot tell.
 */
#include "features/crm_leads/presentation/pages/crm_import_page.h"

#include "core/network/format_api_error.h"
#include "core/offline/may_already_be_saved.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/file_pick.h"
#include "engine/ui/action_key_builder.h"
#include "features/crm/data/crm_service.h"
#include "features/crm_leads/data/lead_import_file.h"
#include "features/crm_leads/data/lead_import_preview.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/brand_progress_indicator.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_page_padding.h"
#include "shared/widgets/section_header.h"

namespace hub::crm_leads {

using crm::crmServiceProvider;

namespace {

using namespace engine;

// The file's pick and preview (the page shows "Processing CSV…" meanwhile)
// and the confirm (the button's label and the corner ring).
constexpr const char* kPickKey = "crm-import/pick";
constexpr const char* kConfirmKey = "crm-import/confirm";

class CrmImportPageState final : public platform::ConsumerState<CrmImportPage> {
 private:
  // Both results are cleared before the picker opens, so an earlier file's preview cannot be
  // confirmed while another is being chosen. Cancelling the picker therefore leaves the page with
  // just the upload card. Failures of the local checks and of the upload land in the same catch
  // and are shown under the card.
  Task<void> pickFile() {
    setState([&] {
      error_.reset();
      preview_.reset();
    });
    try {
      auto picking = pickOneFile("CSV", {"csv"});
      auto picked = co_await picking;
      if (!picked) co_return;
      // Size, encoding and shape are checked here, so a file the back end
      // could only refuse whole is never uploaded.
      auto reading = readLeadImportFile(*picked);
      std::string text = co_await reading;
      auto service = ref().read(crmServiceProvider);
      auto asking = previewLeadImport(service, std::move(text));
      LeadImportPreview answer = co_await asking;
      setState([&] { preview_ = std::move(answer); });
    } catch (...) {
      const std::string text = formatApiError(std::current_exception());
      setState([&] { error_ = text; });
    }
  }

  // The button's action, so one confirm is in flight at a time; the token
  // itself is good for one import on the back end.
  Task<void> confirm() {
    // Without a preview or a token there is nothing to confirm, so the action ends with no request
    // and no message.
    if (!preview_) co_return;
    if (preview_->token.empty()) co_return;
    auto service = ref().read(crmServiceProvider);
    try {
      // The preview is passed as a copy, so preview_ survives a failed import and its rows stay on
      // the page. The callback runs only if the answer was lost and is being looked up; it turns
      // on the notice below the button.
      auto confirming = confirmLeadImport(service, *preview_, [this] { setState([this] { checking_ = true; }); });
      const std::string created = co_await confirming;
      setState([this] { checking_ = false; });
      showFloatingMessage(context(), {.text = "Imported " + created + " leads"});
      // Replaces this page instead of pushing on top of it, so going back does not return to a
      // preview that was already imported.
      platform::Router::of(context()).replace("/crm/leads");
    } catch (...) {
      // Reset here as well as on success, or the notice about a possibly saved import would stay
      // beside the failure message.
      setState([this] { checking_ = false; });
      showFloatingMessage(context(), {.text = "Import failed: " + formatApiError(std::current_exception())});
    }
  }

  // The icon follows the row's valid flag while the second line follows its errors, and the two
  // are read independently. Errors take the place of the phone number and are joined in order, so
  // "a" and "b" read "a; b".
  Node rowTile(const theme::ThemeDescription& t, const LeadImportRow& row) {
    const bool valid = row.valid;
    const std::string& title = row.title;
    const auto& errors = row.errors;
    Node subtitle;
    if (!errors.empty()) {
      std::string joined;
      for (const auto& e : errors) joined += (joined.empty() ? "" : "; ") + e;
      subtitle = Text(joined, {.style = {.color = t.colorScheme.error}});
    } else {
      subtitle = Text(row.phone);
    }
    return ListTile({.leading = valid ? Icon("check_circle", {.color = Color(0xFF43A047)})
                                      : Icon("error", {.color = t.colorScheme.error}),
                     .title = Text(title),
                     .subtitle = std::move(subtitle),
                     .dense = true});
  }

  // While a pick is being processed the loading widget replaces the whole body, including the
  // choose and confirm buttons. Otherwise the items build up in order: upload card, then the error
  // or the preview with its rows and confirm button.
  Node body(const theme::ThemeDescription& t, bool processing) {
    if (processing) return make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{.message = "Processing CSV…"});
    std::vector<Node> items{
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Upload CSV", .icon = "upload_file"}),
        make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
            .child = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 12},
                            {Text(kLeadImportColumns), FilledButton({.action = [this] { return pickFile(); },
                                                                     .label = "Choose CSV file",
                                                                     .icon = "upload_file",
                                                                     .actionKey = kPickKey})}),
            .padding = EdgeInsets::all(16)})};
    if (error_) items.push_back(Text(*error_, {.style = {.color = t.colorScheme.error}}));
    if (preview_) {
      const LeadImportPreview& p = *preview_;
      items.push_back(make<widgets::SectionHeader>(
          widgets::SectionHeaderProps{.title = p.validRowsText + " of " + p.totalRowsText + " rows valid"}));
      std::vector<Node> rows;
      for (const auto& row : p.rows) rows.push_back(rowTile(t, row));
      items.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
          .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(rows))}));
      // The integer count decides, not the text in the header above; a count that could not be
      // read was stored as 0 and so disables the button.
      const bool allowed = p.validRows >= 1;
      items.push_back(FilledButton({.action = allowed ? Action([this] { return confirm(); }) : Action(),
                                    .label = "Confirm import",
                                    .busyLabel = "Importing…",
                                    .actionKey = kConfirmKey}));
      if (checking_) items.push_back(Text(offline::kMayAlreadyBeSaved));
    }
    return ListView({make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                        std::move(items))})});
  }

  // Each layer listens to its own key, so the body reacts to the pick and the ring to the confirm.
  // The ring is a separate layer of the Stack so that it stays in the corner while the list
  // scrolls beneath it; when no import runs its layer is an empty node.
  Node build(BuildContext& context, platform::WidgetRef&) override {
    std::vector<Node> layers{
        make<ActionKeyBuilder>(
            kPickKey, [this](BuildContext& c, bool processing) { return body(theme::themeOf(c), processing); }),
        make<ActionKeyBuilder>(kConfirmKey, [](BuildContext& c, bool importing) {
          if (!importing) return Node();
          return Positioned({.top = 8, .right = 8}, Box({.padding = EdgeInsets::all(6),
                                                         .color = theme::themeOf(c).colorScheme.primary,
                                                         .radius = BorderRadius::all(16)},
                                                        make<widgets::BrandProgressIndicator>(18)));
        })};
    return Scaffold(
        {.appBar = AppBar({.titleText = "Import leads", .leading = widgets::appBarBackButton(context, "/crm")}),
         .body = Stack({.fit = StackFit::Expand}, std::move(layers))});
  }

  bool checking_ = false;  // a lost confirm is being looked up
  // Set only by a successful pick, as error_ is only by a failed one; with both cleared at the
  // start of a pick, at most one of them holds a value.
  std::optional<LeadImportPreview> preview_;
  std::optional<std::string> error_;
};

}  // namespace

std::unique_ptr<StateBase> CrmImportPage::createState() const { return std::make_unique<CrmImportPageState>(); }

}  // namespace hub::crm_leads
