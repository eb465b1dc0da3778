/*
 * Shows one farm log, fetched when the page opens and again after its edit page closes. A single
 * load routine serves the first fetch, the retry button and the reload, and leaves its result in
 * two fields that build reads. A log once shown stays on screen through later loads, even failed
 * ones; the loading and error views appear only while there is none.
 */
#include "features/farmer/presentation/pages/farm_log_detail_page.h"

#include "core/network/api_client_provider.h"
#include "core/theme/app_theme_scope.h"
#include "features/farmer/data/farm_log_values.h"
#include "platform/intl/date_format.h"
#include "platform/json/json_values.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/error_display_widget.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::farmer {

using namespace engine;
using nlohmann::json;

namespace {

// _SectionCard of the detail page.
class SectionCard final : public StatelessComponent {
 public:
  SectionCard(std::string title, std::string content, std::string icon)
      : title(std::move(title)), content(std::move(content)), icon(std::move(icon)) {}
  std::string title, content, icon;

  Node build(BuildContext& context) const override {
    const auto& t = theme::themeOf(context);
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 8},
                        {Row({.spacing = 8}, {Icon(icon, {.color = t.colorScheme.primary}),
                                              Text(title, {.style = t.textTheme.titleMedium})}),
                         Text(content)}),
        .padding = EdgeInsets::all(16)});
  }
};

class FarmLogDetailPageState final : public platform::ConsumerState<FarmLogDetailPage> {
 public:
  // Not awaited: the page builds its loading view while the request runs.
  void initState() override { detach(load()); }

  Node build(BuildContext&, platform::WidgetRef&) override {
    // failed_ counts only here, so a failed reload after an edit leaves the earlier log in view.
    if (!log_) {
      Node body = failed_ ? make<widgets::ErrorDisplayWidget>(widgets::ErrorDisplayWidgetProps{
                                .message = "Failed to load log", .onRetry = [this] { detach(load()); }, .icon = "error"})
                          : make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{.message = "Loading log..."});
      return Scaffold({.appBar = AppBar({.titleText = "Farm Log"}), .body = std::move(body)});
    }
    const auto date = farmLogDate(*log_);
    // The || binds before the ?:, so a readable date or a log_date that is merely present goes to
    // farmLogDateTitle; today's date is the title only when neither is there.
    const std::string title = date || platform::member(*log_, "log_date")
                                  ? farmLogDateTitle(*log_)
                                  : platform::formatDate(platform::DateTime::now(), "MMM dd, yyyy");
    std::vector<Node> sections;
    // Heading, icon and JSON key of each section, in the order they appear on the page.
    const std::tuple<const char*, const char*, const char*> parts[] = {
        {"Weather Conditions", "wb_sunny", "weather_conditions"},
        {"Activities", "work", "activities"},
        {"Observations", "visibility", "observations"},
        {"Notes", "note", "notes"}};
    for (const auto& [heading, icon, key] : parts) {
      const json* v = platform::member(*log_, key);
      // A missing or null field gets no card, while an empty string still does.
      if (v && !v->is_null()) sections.push_back(make<SectionCard>(heading, platform::textAsReceived(*v), icon));
    }
    return Scaffold(
        {.appBar = AppBar({.titleText = title,
                           .actions = {IconButton({.onPressed = [this] { detach(openEdit()); }, .icon = "edit",
                                                   .tooltip = "Edit"})}}),
         .body = ScrollView(make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{
             .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min,
                                         .spacing = 12},
                                        std::move(sections))}))});
  }

 private:
  Task<void> load() {
    // Cleared first, so a retry swaps the error view for the loading one.
    setState([this] { failed_ = false; });
    std::optional<json> log;
    try {
      auto request = ref().read(apiClientProvider)
                         ->get("/farmers/farms/" + std::to_string(widget().farmId) + "/logs/" +
                               std::to_string(widget().logId));
      ApiResponse answer = co_await request;
      // Thrown inside the try on purpose of control flow: an answer that is not an object ends up
      // as a failed load, like a network error.
      if (!answer.data.is_object()) throw std::runtime_error("Unexpected log answer");
      log = answer.data;
    } catch (...) {
    }
    // Runs after success and failure alike. log is still empty if anything above threw, and log_
    // is then left as it was.
    setState([&] {
      failed_ = !log;
      if (log) log_ = std::move(log);
    });
  }

  Task<void> openEdit() {
    auto pushing = platform::Router::of(context()).pushAny("/farms/" + std::to_string(widget().farmId) + "/logs/" +
                                                           std::to_string(widget().logId) + "/edit");
    // Resumes when the edit page is closed. Its result is not looked at, so the log is fetched
    // again whether or not it was changed.
    co_await pushing;
    auto reloading = load();
    co_await reloading;
  }

  // Empty until a first load succeeds; no later load empties it.
  std::optional<json> log_;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<StateBase> FarmLogDetailPage::createState() const { return std::make_unique<FarmLogDetailPageState>(); }

}  // namespace hub::farmer
