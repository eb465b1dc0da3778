/*
 * Builds an editable egg count for each entry of a farm's quick-log template and posts the entries
 * as a single batch. load() runs from initState and again on retry, filling template_ and eggs_
 * together; build() picks the loading view, the error or the form from template_. save() pairs
 * entries and fields by index, so both must keep the same length and order. A failed post leaves
 * the page open with the typed counts, while a successful one closes it.
 */
#include "features/engagement/presentation/pages/quick_log_page.h"

#include "core/network/format_api_error.h"
#include "core/offline/may_already_be_saved.h"
#include "engine/ui/ui.h"
#include "features/daily_logs/data/daily_farm_log_offline_service.h"
#include "features/engagement/data/engagement_events.h"
#include "features/engagement/data/quick_log_template.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/responsive_container.h"

namespace hub::engagement {
namespace {

using namespace engine;

class QuickLogPageState final : public platform::ConsumerState<QuickLogPage> {
 public:
  // initState is no coroutine and can't await, so the load runs detached and reports through
  // template_.
  void initState() override { detach(load()); }

 private:
  Task<void> load() {
    // Going back to loading drops an earlier error, so a retry shows the loading view again.
    setState([this] { template_ = platform::AsyncValue<QuickLogTemplate>::loading(); });
    auto service = ref().read(engagementServiceProvider);
    try {
      auto loading = service->getQuickLogTemplate(widget().farmId);
      QuickLogTemplate loaded = QuickLogTemplate::fromJson(co_await loading);
      // Fields and template change in one setState, so no build sees eggs_[i] beside an entry of
      // another template. The move comes last because the loop still reads loaded.
      setState([&] {
        eggs_.clear();
        for (const auto& entry : loaded.entries)
          eggs_.push_back(std::make_unique<TextEditingController>(entry.eggsText()));
        template_ = platform::AsyncValue<QuickLogTemplate>::data(std::move(loaded));
      });
    } catch (...) {
      const auto failure = std::current_exception();
      setState([&] { template_ = platform::AsyncValue<QuickLogTemplate>::error(failure); });
    }
  }

  // The button is busy from the press until the batch's answer: a second
  // press sends nothing.
  Task<void> save() {
    // The button is on screen only with the form, but the value is checked before the dereference
    // below; a refused field stops the save before anything is sent.
    if (!template_.hasValue() || !form_.validate()) co_return;
    const QuickLogTemplate& loaded = *template_.value();
    daily_logs::DailyLogBatch batch{.logDate = loaded.logDate};
    for (std::size_t i = 0; i < loaded.entries.size(); ++i) {
      const auto& entry = loaded.entries[i];
      // Only the eggs come from the screen: feed and mortality go out as the template gave them.
      // The validator refuses each text that typedEggCount can't read, so 0 is just a fallback
      // after validation.
      batch.entries.push_back({.groupId = entry.groupId,
                               .eggsCollected = typedEggCount(eggs_[i]->text()).value_or(0),
                               .feedQuantity = entry.feedQuantity,
                               .mortalityCount = entry.mortalityCount});
    }
    // The try covers the post alone, so an error in the steps after it is never shown as a failed
    // save.
    std::optional<std::string> failure;
    try {
      auto service = ref().read(daily_logs::dailyFarmLogOfflineServiceProvider);
      auto posting = service->postBatch(widget().farmId, batch, whileAlive([this] {
                                          showFloatingMessage(context(), {.text = offline::kMayAlreadyBeSaved});
                                        }));
      co_await posting;
    } catch (...) {
      failure = "Error: " + formatApiError(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    // Reached only after the post succeeded. It is detached, so closing the page doesn't wait for
    // the tracking.
    engine::detach(trackLogCompleted(ref().read(engagementServiceProvider), widget().farmId));
    showFloatingMessage(context(), {.text = kQuickLogSaved});
    platform::Router::of(context()).pop();
  }

  Node eggsField(std::size_t i) {
    return TextField({.controller = eggs_[i].get(),
                      .label = "Eggs",
                      .keyboard = KeyboardType::Number,
                      .validator = [](const std::string& text) -> std::optional<std::string> {
                        // Uses the same parser as save(), so a text accepted here always has a
                        // count to send.
                        if (typedEggCount(text)) return std::nullopt;
                        return kEggCountRefused;
                      },
                      .autovalidate = AutovalidateMode::OnUserInteraction});
  }

  Node form() {
    std::vector<Node> children = {make<widgets::CommerceHighlightCard>(
        widgets::CommerceHighlightCardProps{.title = "Quick log",
                                            .child = Text("Pre-filled from yesterday. Adjust if needed, then save."),
                                            .icon = "bolt"})};
    // One card per controller; a template without entries leaves just the introduction and the
    // button.
    for (std::size_t i = 0; i < eggs_.size(); ++i)
      children.push_back(
          make<widgets::QuorvelCard>(widgets::QuorvelCardProps{.child = eggsField(i), .padding = EdgeInsets::all(16)}));
    // The task is returned to the button instead of being detached, which lets the button follow
    // the save to its end.
    children.push_back(
        FilledButton({.action = [this] { return save(); }, .label = "Save today's log", .fullWidth = true}));
    return ListView({make<widgets::ResponsiveContainer>(widgets::ResponsiveContainerProps{
        .child =
            Form({.controller = &form_,
                  .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 16}, std::move(children))}),
        .maxWidth = 720})});
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const widgets::AsyncViewOptions options{.loadingMessage = "Loading quick log…",
                                            .onRetry = [this] { detach(load()); }};
    // Until the template has come the whole screen is the loading view.
    if (!template_.hasValue() && !template_.hasError()) return widgets::asyncLoadingView(options);
    // The builder ignores its argument because form() reads eggs_, which load() filled from the
    // same template.
    Node body = widgets::asyncValueView(template_, options, [&](const QuickLogTemplate&) { return form(); });
    return Scaffold(
        {.appBar = AppBar({.titleText = "Log today (quick)", .leading = widgets::appBarBackButton(context, "/home")}),
         .body = std::move(body)});
  }

  platform::AsyncValue<QuickLogTemplate> template_ = platform::AsyncValue<QuickLogTemplate>::loading();
  // One controller per template entry, in entry order. The fields hold raw pointers to them, and
  // unique_ptr keeps each controller at its address when the vector grows.
  std::vector<std::unique_ptr<TextEditingController>> eggs_;
  FormController form_;
};

}  // namespace

std::unique_ptr<StateBase> QuickLogPage::createState() const { return std::make_unique<QuickLogPageState>(); }

}  // namespace hub::engagement
