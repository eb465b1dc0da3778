/*
 * Loads a single farm log into the page's own state, not into a shared list, and shows its filled
 * fields as cards. load serves the first opening, the retry and the return from editing, and build
 * chooses its view from log_ alone. Once a log has been loaded, a later failure does not replace
 * it, so the error view can appear only before the first success.
 */
#include "features/farm_detail/presentation/pages/farm_log_detail_page.h"

#include "core/theme/app_theme_scope.h"
#include "features/farm_detail/data/farm_log_values.h"
#include "features/farm_detail/data/farm_logs_service.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "platform/intl/date_format.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::farm_detail {

using namespace engine;

namespace {

// _SectionCard of the detail page.
class SectionCard final : public StatelessComponent {
 public:
  // Arguments are taken by value and moved into the members, so the card owns its text and does
  // not depend on the log it came from.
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
  // Detached, since initState cannot wait; log_ already starts as loading, so the first build has
  // something to show.
  void initState() override { detach(load()); }

  Node build(BuildContext&, platform::WidgetRef&) override {
    // Only a held value leads past this block; without one, an error gets the error view with its
    // retry and anything else the loading view.
    if (!log_.hasValue()) {
      const widgets::AsyncViewOptions options{
          .loadingMessage = "Loading log...",
          .onRetry = [this] { detach(load()); },
          .errorText = [](std::exception_ptr) { return std::string("Failed to load log"); },
          .errorIcon = "error"};
      return Scaffold({.appBar = AppBar({.titleText = "Farm Log"}),
                       .body = log_.hasError() ? widgets::asyncErrorView(log_.error(), options)
                                               : widgets::asyncLoadingView(options)});
    }
    // A reference into log_, good for this build only, as a later load replaces the value.
    const FarmLog& log = *log_.value();
    // A log without a date key is titled with today's date, in a form such as "Mar 05, 2025".
    const std::string title =
        log.hasLogDateKey ? log.dateTitle() : platform::formatDate(platform::DateTime::now(), "MMM dd, yyyy");
    std::vector<Node> sections;
    // The last element of each tuple is a reference to the log's optional, so the texts are not
    // copied until a card is made. The order here is the order on screen.
    const std::tuple<const char*, const char*, const std::optional<std::string>&> parts[] = {
        {"Weather Conditions", "wb_sunny", log.weatherConditions},
        {"Activities", "work", log.activities},
        {"Observations", "visibility", log.observations},
        {"Notes", "note", log.notes}};
    // Presence decides, not length: an unset field gets no card, an empty but set text does. A log
    // with only activities and notes gives two cards, in that order.
    for (const auto& [heading, icon, text] : parts)
      if (text) sections.push_back(make<SectionCard>(heading, *text, icon));
    return Scaffold(
        {.appBar = AppBar({.titleText = title,
                           .actions = {IconButton(
                               {.onPressed = [this] { detach(openEdit()); }, .icon = "edit", .tooltip = "Edit"})}}),
         .body = ScrollView(make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{
             .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                             std::move(sections))}))});
  }

 private:
  Task<void> load() {
    // A retry shows the loading view; a reload keeps the log on screen.
    if (!log_.hasValue()) setState([this] { log_ = platform::AsyncValue<FarmLog>::loading(); });
    // The outcome is kept outside the try block, so that one place below handles success and
    // failure alike.
    std::optional<FarmLog> log;
    std::exception_ptr failure;
    try {
      auto request = ref().read(farmLogsServiceProvider)->getLog(widget().farmId, widget().logId);
      log = co_await request;
    } catch (...) {
      failure = std::current_exception();
    }
    // A failed reload ends here and leaves the old log on screen without a message.
    if (!log && log_.hasValue()) co_return;
    // The lambda captures locals by reference and moves the log out, so `log` must not be used
    // after this. The error branch is reached only when no log was held.
    setState([&] {
      log_ = log ? platform::AsyncValue<FarmLog>::data(std::move(*log)) : platform::AsyncValue<FarmLog>::error(failure);
    });
  }

  // Waits until the pushed edit page is done, then loads again whether or not anything was saved,
  // since the push's result is not looked at.
  Task<void> openEdit() {
    auto pushing = platform::Router::of(context()).pushAny(farmLogEditLocation(widget().farmId, widget().logId));
    co_await pushing;
    auto reloading = load();
    co_await reloading;
  }

  // Starts as loading rather than empty, so build has a defined view before the first answer.
  platform::AsyncValue<FarmLog> log_ = platform::AsyncValue<FarmLog>::loading();
};

}  // namespace

std::unique_ptr<StateBase> FarmLogDetailPage::createState() const { return std::make_unique<FarmLogDetailPageState>(); }

}  // namespace hub::farm_detail
