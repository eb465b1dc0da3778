/*
 * Lets the user edit the look of invoices and store it. load() fetches the branding and then the
 * templates, fills branding_ and the three text controllers in one step, and asks for a first
 * preview. A tapped template and a submitted or picked colour go into branding_, after which
 * refreshPreview() hands the choice to brandingPreviewProvider, whose state build() watches. A
 * colour still being typed stays in its controller until it is submitted, but save() reads the
 * controllers and so stores it too. branding_ takes over the saved values once the write has
 * succeeded.
 */
#include "features/invoicing/presentation/pages/invoice_branding_page.h"

#include <chrono>
#include <vector>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "features/accounting/data/accounting_service.h"
#include "features/invoicing/data/invoice_settings_reads.h"
#include "features/invoicing/data/invoice_settings_writes.h"
#include "features/invoicing/domain/invoice_branding.h"
#include "features/invoicing/presentation/providers/invoice_branding_preview_provider.h"
#include "features/invoicing/presentation/widgets/invoice_branding_preview_view.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_primary_button.h"
#include "shared/widgets/section_header.h"

namespace hub::invoicing {

using namespace engine;

namespace {

// The app bar's Save and the page's: one save at a time.
constexpr const char* kSaveBranding = "invoice-branding/save";

constexpr Color kSelectedOrange = 0xFFFF7A00;
constexpr Color kCheckGreen = 0xFF2E7D32;
// Fills a colour swatch while the text beside it does not parse as a colour.
constexpr Color kNoColourGrey = 0xFF9E9E9E;

// The hex picker: its own field, closed with the text trimmed on "Apply".
class HexColorDialog final : public StatefulComponent {
 public:
  HexColorDialog(std::string title, std::string initial) : title(std::move(title)), initial(std::move(initial)) {}
  std::string title;
  std::string initial;
  std::unique_ptr<StateBase> createState() const override;
};

// Owns the field's controller, so what is typed lives as long as the dialog does. The result
// leaves through Navigator::pop.
class HexColorDialogState final : public State<HexColorDialog> {
  std::unique_ptr<TextEditingController> hex_;

  void initState() override { hex_ = std::make_unique<TextEditingController>(widget().initial); }

  Node build(BuildContext& context) override {
    // Cancel pops without a value, which pickColor() sees as an empty optional. The filter limits
    // which characters can be typed, not how many or in what order, so pickColor() still checks
    // the shape of what Apply returns.
    return Dialog(
        {.title = Text(widget().title),
         .content = TextField({.controller = hex_.get(),
                               .label = "Hex color (#RRGGBB)",
                               .hint = "#FF7A00",
                               .filters = {InputFilter::allow("[#0-9A-Fa-f]")},
                               .autofocus = true}),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
                     FilledButton({.onPressed = [this, &context] { Navigator::of(context).pop(trim(hex_->text())); },
                                   .label = "Apply"})}});
  }
};

std::unique_ptr<StateBase> HexColorDialog::createState() const { return std::make_unique<HexColorDialogState>(); }

// The settings' branding and the template catalogue, loaded together.
struct BrandingLoad {
  // Both members are filled inside load()'s try block. The struct reaches the outer optional when
  // both reads have succeeded, so a half-filled one is never shown.
  InvoiceBranding branding;
  std::vector<InvoiceTemplateMeta> templates;
};

class InvoiceBrandingPageState final : public platform::ConsumerState<InvoiceBrandingPage> {
  using Loaded = platform::AsyncValue<std::vector<InvoiceTemplateMeta>>;
  // The form exists only once both have loaded: after a failed load the
  // page offers "Try Again", never a save of the defaults over what is stored.
  Loaded templates_ = Loaded::loading();
  // The working copy: template and applied colours as the preview and the cards show them. It can
  // lag behind the text fields, because a typed colour arrives here on submit, through the picker
  // or after a successful save.
  InvoiceBranding branding_;
  // The controllers start with the default colours, which load() replaces by the stored ones. They
  // hold the raw text, whether or not it parses.
  TextEditingController primary_{kDefaultPrimaryColor};
  TextEditingController secondary_{kDefaultSecondaryColor};
  TextEditingController tagline_;

  void initState() override { reload(); }

  void reload() { detach(load()); }

  // Reads the branding first and the catalogue second, under one try block: if either read throws,
  // neither result is used and the page goes into its error state. It sets no loading state of its
  // own; the field's initial value covers the first load and onRetry covers the later ones.
  Task<void> load() {
    std::optional<BrandingLoad> loaded;
    std::exception_ptr failure;
    try {
      auto service = ref().read(accounting::accountingServiceProvider);
      auto reading = readInvoiceBranding(service);
      BrandingLoad answer;
      answer.branding = co_await reading;
      auto listing = readInvoiceTemplates(service);
      answer.templates = co_await listing;
      loaded = std::move(answer);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!loaded) {
      setState([&] { templates_ = Loaded::error(failure); });
      co_return;
    }
    // One setState for the copy, the controllers and the list, so no frame shows new templates
    // beside old colours. The branding is copied and the templates are moved, as `loaded` is not
    // needed afterwards.
    setState([&] {
      branding_ = loaded->branding;
      primary_.setText(branding_.primaryColor);
      secondary_.setText(branding_.secondaryColor);
      tagline_.setText(branding_.footerTagline.value_or(""));
      templates_ = Loaded::data(std::move(loaded->templates));
    });
    // Has to follow the setState above, since it reads branding_ and the tagline controller, which
    // are filled there.
    refreshPreview();
  }

  // Sends the template and colours from branding_ but the tagline straight from its field. That is
  // why typing a tagline can call this directly, while a new template or colour must be written to
  // branding_ first. A tagline of nothing but spaces trims to empty and is sent as no tagline.
  void refreshPreview() {
    const std::string tagline = trim(tagline_.text());
    ref()
        .notifier(brandingPreviewProvider)
        .show({.templateId = branding_.templateId,
               .primaryColor = branding_.primaryColor,
               .secondaryColor = branding_.secondaryColor,
               .footerTagline = tagline.empty() ? std::nullopt : std::optional(tagline)});
  }

  // branding_ is changed before the preview is asked for; the other way round, the request would
  // carry the previous template.
  void chooseTemplate(const std::string& id) {
    setState([&] { branding_.templateId = id; });
    refreshPreview();
  }

  void applyColor(bool primary, const std::string& text) {
    // The conditional yields a reference to one of the two members, so the assignment writes into
    // branding_ itself.
    setState([&] { (primary ? branding_.primaryColor : branding_.secondaryColor) = text; });
    refreshPreview();
  }

  // Opens the hex dialog for one of the two colours and applies the answer. The dialog starts from
  // the field's text if that parses, otherwise from the default of that colour, so it never opens
  // on unreadable text.
  Task<void> pickColor(bool primary) {
    TextEditingController& field = primary ? primary_ : secondary_;
    const auto start = parseBrandColor(field.text()).value_or(primary ? kDefaultPrimaryArgb : kDefaultSecondaryArgb);
    const std::string title = primary ? "Primary color" : "Secondary color";
    const std::string initial = brandColorText(start);
    // The lambda copies the title and the initial text, so building the dialog does not depend on
    // this function's locals.
    auto asking = showDialog<std::string>(
        context(), [title, initial](BuildContext&) { return make<HexColorDialog>(title, initial); });
    auto picked = co_await asking;
    // An empty optional means the dialog closed without Apply. Otherwise the text must be seven
    // characters long and start with '#': "#FF7A00" passes, while "FF7A00" (six characters) and
    // "#F70" (four) are dropped without a message, leaving field and branding as they were.
    if (!picked || picked->size() != 7 || (*picked)[0] != '#') co_return;
    std::string upper = *picked;
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF, and a plain char may be negative. "#ff7a00" becomes "#FF7A00".
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The field and branding_ get the same text, so the swatch, the preview and a later save
    // agree.
    field.setText(upper);
    applyColor(primary, upper);
  }

  // Works on a copy of branding_ and overlays the trimmed text of the three fields, which brings
  // in colours typed but never submitted. If the write throws, branding_ and the fields stay as
  // they are and the user can save again.
  Task<void> save() {
    InvoiceBranding next = branding_;
    next.primaryColor = trim(primary_.text());
    next.secondaryColor = trim(secondary_.text());
    const std::string tagline = trim(tagline_.text());
    next.footerTagline = tagline.empty() ? std::nullopt : std::optional(tagline);
    std::optional<std::string> failure;
    try {
      auto writing = saveInvoiceBranding(ref().read(accounting::accountingServiceProvider), next);
      co_await writing;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = "Save failed: " + *failure});
      co_return;
    }
    // Reached after a successful write. From here branding_ equals what was sent, including
    // colours that had existed only in the fields.
    setState([&] { branding_ = std::move(next); });
    showFloatingMessage(context(), {.text = "Invoice branding saved", .duration = std::chrono::milliseconds(4000)});
  }

  // Finds the template that branding_ names. An id missing from the catalogue falls back to the
  // first entry, and an empty catalogue gives null, which the caller must check. The pointer
  // refers into the vector passed in, so it must not outlive it.
  const InvoiceTemplateMeta* selectedTemplate(const std::vector<InvoiceTemplateMeta>& templates) const {
    for (const auto& t : templates)
      if (t.templateId == branding_.templateId) return &t;
    return templates.empty() ? nullptr : &templates.front();
  }

  Node templateCard(BuildContext& context, const InvoiceTemplateMeta& meta) {
    const auto& t = theme::themeOf(context);
    const bool chosen = meta.templateId == branding_.templateId;
    std::vector<Node> row = {
        Icon(chosen ? "radio_button_checked" : "radio_button_unchecked",
             {.size = 22, .color = chosen ? kSelectedOrange : t.colorScheme.onSurfaceVariant}),
        Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 2},
                        {Text(meta.displayName, {.style = {.fontWeight = 600}}),
                         Text(meta.description, {.style = t.textTheme.bodySmall})}))};
    if (chosen) row.push_back(Icon("check_circle", {.size = 22, .color = kCheckGreen}));
    // The tap handler keeps its own copy of the id, not a reference to `meta`, because it runs
    // after this call has returned.
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Row({.crossAxis = CrossAxisAlignment::Center, .spacing = 12}, std::move(row)),
        .padding = EdgeInsets::all(12),
        .margin = EdgeInsets::ltrb(0, 0, 0, 8),
        .onTap = [this, id = meta.templateId] { chooseTemplate(id); }});
  }

  // One colour's row: swatch, text field and edit button. The swatch and the button both open the
  // picker; the field applies its text on submit.
  Node colorField(bool primary) {
    TextEditingController& field = primary ? primary_ : secondary_;
    const char* label = primary ? "Primary color" : "Secondary color";
    const Color fill = Color(parseBrandColor(field.text()).value_or(kNoColourGrey.argb));
    // The empty setState in onChanged stores nothing. It forces a rebuild, so that the swatch,
    // whose fill is parsed from the controller's text, follows the typing. The preview is left
    // alone until the text is submitted.
    return Row(
        {.crossAxis = CrossAxisAlignment::Center, .spacing = 12},
        {Gesture({.onTap = [this, primary] { detach(pickColor(primary)); },
                  .cursor = MouseCursor::Pointer,
                  .semantics = {.label = label}},
                 Box({.width = 40, .height = 40, .color = fill, .radius = BorderRadius::all(8)})),
         Expanded(TextField({.controller = &field,
                             .label = label,
                             .onChanged = [this](const std::string&) { setState([] {}); },
                             .onSubmitted = [this, primary](const std::string& text) { applyColor(primary, text); }})),
         IconButton({.onPressed = [this, primary] { detach(pickColor(primary)); },
                     .icon = "edit",
                     .tooltip = primary ? "Pick primary color" : "Pick secondary color"})});
  }

  using Preview = platform::AsyncValue<std::optional<std::string>>;

  // Shows a loading message, an "unavailable" text or the preview, in a box of a fixed height of
  // 420, so the page does not jump when the state changes.
  Node previewArea(const std::vector<InvoiceTemplateMeta>& templates, const Preview& preview) {
    Node inner;
    if (preview.isLoading()) {
      // value() is an optional around another optional. value_or(std::nullopt) flattens the two,
      // so "no answer yet" and "an answer without a preview" end in the same text.
      inner = make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{.message = "Updating preview…"});
    } else if (!preview.value().value_or(std::nullopt)) {
      inner = Center(Text("Preview unavailable"));
    } else {
      const auto* chosen = selectedTemplate(templates);
      inner = make<InvoiceBrandingPreviewView>(
          InvoiceBrandingPreviewViewProps{.templateName = chosen ? std::optional(chosen->displayName) : std::nullopt,
                                          .primaryColor = branding_.primaryColor,
                                          .secondaryColor = branding_.secondaryColor});
    }
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{.child = SizedBox(std::nullopt, 420, std::move(inner)),
                                                                .padding = EdgeInsets::all(12)});
  }

  Node form(BuildContext& context, const std::vector<InvoiceTemplateMeta>& templates, const Preview& preview) {
    std::vector<Node> children = {
        make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
            .title = "Default invoice look",
            .child = Text("Choose a template and brand colors for all invoices. You can override the template on "
                          "individual invoices in the editor.",
                          {.style = {.fontSize = 13}}),
            .icon = "palette",
            .accentColor = 0xFF5E35B1}),
        SizedBox(std::nullopt, 12),
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Templates"}),
    };
    // One card per template in catalogue order; with an empty catalogue the header simply has
    // nothing below it.
    for (const auto& meta : templates) children.push_back(templateCard(context, meta));
    children.push_back(SizedBox(std::nullopt, 4));
    children.push_back(make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Brand colors"}));
    children.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                        {colorField(true), colorField(false)}),
        .padding = EdgeInsets::all(12)}));
    children.push_back(SizedBox(std::nullopt, 12));
    children.push_back(make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Footer tagline"}));
    // Each change asks for a new preview without a setState here, as the text lives in the
    // controller and refreshPreview() reads it from there.
    children.push_back(make<widgets::QuorvelCard>(
        widgets::QuorvelCardProps{.child = TextField({.controller = &tagline_,
                                                      .label = "Optional tagline",
                                                      .hint = "Shown above the invoice link on PDFs",
                                                      .maxLength = 120,
                                                      .onChanged = [this](const std::string&) { refreshPreview(); },
                                                      .filled = false}),
                                  .padding = EdgeInsets::all(12)}));
    children.push_back(SizedBox(std::nullopt, 12));
    // The logo is not edited on this page; the tile leads to the farms page.
    children.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child =
            ListTile({.leading = Icon("image"),
                      .title = Text("Farm logo"),
                      .subtitle = Text("Upload a square logo on your farm profile — it appears on invoice headers."),
                      .trailing = Icon("chevron_right"),
                      .onTap = [this] { detach(platform::Router::of(this->context()).pushAny("/farms")); }}),
        .padding = EdgeInsets::all(4)}));
    children.push_back(SizedBox(std::nullopt, 12));
    children.push_back(make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Preview"}));
    children.push_back(previewArea(templates, preview));
    children.push_back(SizedBox(std::nullopt, 16));
    // Carries the same action key as the app bar's button, which ties the two to one save.
    children.push_back(make<widgets::QuorvelPrimaryButton>(widgets::QuorvelPrimaryButtonProps{
        .label = "Save branding", .action = [this] { return save(); }, .actionKey = kSaveBranding}));
    return ListView(std::move(children), EdgeInsets::ltrb(16, 16, 16, 32));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // Watched from the first frame, so that the preview asked for when the
    // branding arrives is kept.
    const Preview& preview = ref.watch(brandingPreviewProvider);
    std::vector<Node> actions;
    // Before a load has succeeded, the fields hold defaults, so the app bar offers no Save that
    // could send them.
    if (templates_.hasValue() && !templates_.hasError())
      actions.push_back(TextButton({.action = [this] { return save(); }, .label = "Save", .actionKey = kSaveBranding}));
    Node body = widgets::asyncValueView(
        templates_,
        {.loadingMessage = "Loading branding…",
         .onRetry =
             [this] {
               // The reloading state has to be set here because load() reports nothing until it
               // has finished. Without it a retry would leave the old error on screen while the
               // reads run.
               setState([this] { templates_ = templates_.asReloading(); });
               reload();
             },
         .errorText = [](std::exception_ptr e) { return "Could not load branding: " + formatApiError(e); }},
        [&](const std::vector<InvoiceTemplateMeta>& templates) { return form(context, templates, preview); });
    return Scaffold({.appBar = AppBar({.titleText = "Invoice branding",
                                       .leading = widgets::appBarBackButton(context, "/accounting"),
                                       .actions = std::move(actions)}),
                     .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> InvoiceBrandingPage::createState() const {
  return std::make_unique<InvoiceBrandingPageState>();
}

}  // namespace hub::invoicing
