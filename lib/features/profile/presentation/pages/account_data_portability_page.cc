#include "features/profile/presentation/pages/account_data_portability_page.h"

#include <glib.h>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/export_saved_notice.h"
#include "core/utils/file_save_as.h"
#include "engine/embed/method_channel.h"
#include "engine/ui/ui.h"
#include "features/profile/data/account_data_service.h"
#include "platform/json/json_values.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/brand_progress_indicator.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::profile {
namespace {

using namespace engine;
using Json = nlohmann::json;
// The import summary lists the kinds of data in the order the back end sent them.
using OrderedJson = nlohmann::ordered_json;

constexpr const char* kFileSelector = "quorvel_hub/file_selector";

struct PickedPackage {
  std::string name;
  std::vector<std::uint8_t> bytes;
  bool readable = true;
};

std::string baseName(const std::string& path) {
  gchar* base = g_path_get_basename(path.c_str());
  std::string out = base;
  g_free(base);
  return out;
}

class AccountDataPortabilityPageState final : public platform::ConsumerState<AccountDataPortabilityPage> {
  bool exporting_ = false;
  bool importing_ = false;
  std::optional<OrderedJson> lastImport_;

  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }

  Task<void> exportPackage() {
    setState([this] {
      exporting_ = true;
      lastImport_.reset();
    });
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
      if (path) notifyExportSaved(context(), "account package", *path);
    } catch (...) {
      const std::string text = formatApiError(std::current_exception());
      message("Export failed: " + text);
    }
    setState([this] { exporting_ = false; });
  }

  Task<std::optional<PickedPackage>> pickPackage() {
    Json args = {{"title", "Choose an account package"},
                 {"multiple", false},
                 {"acceptedTypeGroups", {{{"label", "Quorvel package"}, {"extensions", {"quorvel", "zip"}}}}}};
    auto asking = MethodChannel(kFileSelector).invoke("open", std::move(args));
    Json answer = co_await asking;
    if (!answer.is_array() || answer.empty() || !answer[0].is_string()) co_return std::nullopt;
    const std::string path = answer[0].get<std::string>();
    PickedPackage picked;
    picked.name = baseName(path);
    gchar* contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(path.c_str(), &contents, &length, nullptr)) {
      picked.readable = false;
      co_return picked;
    }
    picked.bytes.assign(reinterpret_cast<std::uint8_t*>(contents), reinterpret_cast<std::uint8_t*>(contents) + length);
    g_free(contents);
    co_return picked;
  }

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
    if (!confirmed.value_or(false)) co_return;
    std::optional<PickedPackage> picked;
    try {
      auto picking = pickPackage();
      picked = co_await picking;
    } catch (...) {
      picked.reset();
    }
    if (!picked) co_return;
    if (!picked->readable) {
      message("Could not read the selected file");
      co_return;
    }
    setState([this] {
      importing_ = true;
      lastImport_.reset();
    });
    auto service = ref().read(accountDataServiceProvider);
    try {
      auto uploading =
          service->importPackage(picked->name.empty() ? "account.quorvel" : picked->name, std::move(picked->bytes));
      OrderedJson answer = co_await uploading;
      setState([&] { lastImport_ = std::move(answer); });
      message("Import completed");
    } catch (...) {
      const std::string text = formatApiError(std::current_exception());
      message("Import failed: " + text);
    }
    setState([this] { importing_ = false; });
  }

  static const OrderedJson& part(const OrderedJson& answer, const char* key, const OrderedJson& empty) {
    auto it = answer.find(key);
    return it != answer.end() && it->type() == empty.type() ? *it : empty;
  }

  static std::string textForm(const OrderedJson& v) {
    return v.is_string() ? v.get<std::string>() : v.is_null() ? "" : v.dump();
  }

  Node summary(BuildContext& context, const OrderedJson& answer) {
    static const OrderedJson emptyObject = OrderedJson::object(), emptyList = OrderedJson::array();
    const auto& t = theme::themeOf(context);
    TextStyle heading = t.textTheme.titleSmall;
    heading.fontWeight = 700;
    std::vector<Node> column;
    const OrderedJson& created = part(answer, "created", emptyObject);
    if (!created.empty()) {
      std::vector<Node> chips;
      for (auto it = created.begin(); it != created.end(); ++it)
        chips.push_back(Chip({.label = it.key() + ": " + textForm(it.value())}));
      column.push_back(Wrap({.spacing = 8, .runSpacing = 8}, std::move(chips)));
    }
    std::vector<Node> passwords;
    for (const auto& entry : part(answer, "team_temp_passwords", emptyList)) {
      if (!entry.is_object()) continue;
      auto text = [&](const char* key, const char* fallback) {
        auto v = entry.find(key);
        return v != entry.end() && !v->is_null() ? textForm(*v) : std::string(fallback);
      };
      passwords.push_back(
          Text(text("full_name", "Employee") + " · " + text("email", "") + "\nPassword: " + text("temp_password", ""),
               {.selectable = true}));
    }
    if (!passwords.empty()) {
      TextStyle orange = heading;
      orange.color = 0xFFFF7A00;
      column.push_back(Text("New team member temporary passwords", {.style = orange}));
      column.push_back(Text("Save these now — they are shown only once. Share securely with each employee.",
                            {.style = t.textTheme.bodySmall}));
      for (auto& p : passwords) column.push_back(std::move(p));
    }
    const OrderedJson& warnings = part(answer, "warnings", emptyList);
    if (!warnings.empty()) {
      column.push_back(Text("Warnings", {.style = heading}));
      for (const auto& w : warnings) column.push_back(Text("• " + textForm(w)));
    }
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 10},
                        std::move(column)),
        .padding = EdgeInsets::all(16)});
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    TextStyle heading = t.textTheme.titleMedium;
    heading.fontWeight = 700;
    const bool busy = exporting_ || importing_;
    Node exportButton =
        FilledButton({.onPressed = busy ? Callback() : Callback([this] { detach(exportPackage()); }),
                      .label = exporting_ ? "Exporting…" : "Export .quorvel",
                      .icon = exporting_ ? "" : "download",
                      .child = exporting_ ? Row({.mainAxis = MainAxisAlignment::Center, .spacing = 8},
                                                {make<widgets::BrandProgressIndicator>(18), Text("Exporting…")})
                                          : Node(),
                      .fullWidth = true});
    Node importButton =
        OutlinedButton({.onPressed = busy ? Callback() : Callback([this] { detach(importPackage()); }),
                        .label = importing_ ? "Importing…" : "Import .quorvel",
                        .icon = importing_ ? "" : "upload_file",
                        .child = importing_ ? Row({.mainAxis = MainAxisAlignment::Center, .spacing = 8},
                                                  {make<widgets::BrandProgressIndicator>(18), Text("Importing…")})
                                            : Node(),
                        .fullWidth = true});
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
        exportButton,
        importButton,
    };
    if (lastImport_ && importSummaryHasContent(*lastImport_)) {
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
  return "quorvel-account-" + now.toLocal().toIso8601().substr(0, 10) + ".quorvel";
}

bool importSummaryHasContent(const nlohmann::ordered_json& answer) {
  auto has = [&](const char* key, bool object) {
    auto it = answer.find(key);
    return it != answer.end() && (object ? it->is_object() : it->is_array()) && !it->empty();
  };
  return has("created", true) || has("warnings", false) || has("team_temp_passwords", false);
}

}  // namespace hub::profile
