/*
 * Takes a typed question, passes it to the offline tools' service with the farm's id and shows
 * either the answer with its disclaimer or an error with a retry. The button and the retry both
 * run ask(), which stores its outcome in result_ or error_, and build chooses what to show from
 * those two.
 */
#include "features/ai/presentation/pages/offline_ask_farm_page.h"

#include "core/theme/app_theme_scope.h"
#include "engine/ui/component_tree.h"
#include "features/ai/data/offline_ai_tools_service.h"
#include "features/ai/presentation/widgets/ai_page_ui.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::ai {
namespace {

using namespace engine;

// The ask's busy key: the button and the error's retry ask once between them.
constexpr const char* kAskKey = "ai/ask-farm";

// Holds the question, the last answer and the last error; an error hides an older answer without
// deleting it.
class OfflineAskFarmPageState final : public platform::ConsumerState<OfflineAskFarmPage> {
 public:
  Node build(BuildContext& context, platform::WidgetRef&) override {
    std::vector<Node> children{
        TextField({.controller = &question_,
                   .label = "Your question",
                   .hint = "e.g. How many eggs last week?",
                   .multiline = true,
                   .maxLines = 3,
                   .keyboard = KeyboardType::Multiline}),
        FilledButton(
            {.action = [this] { return ask(); }, .label = "Ask (offline)", .icon = "send", .actionKey = kAskKey})};
    // The error is tested first, because result_ may still hold the answer to an earlier question.
    if (error_) {
      children.push_back(widgets::asyncErrorView(
          error_, {.onRetry = [this] { this->context().tree().startKeyedAction(kAskKey, [this] { return ask(); }); }}));
    } else if (result_) {
      children.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
          .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
                          {Text(result_->answer),
                           Text(result_->disclaimer, {.style = {.fontSize = 12, .color = mutedColour(context)}})}),
          .padding = EdgeInsets::all(16)}));
    }
    return Scaffold(
        {.appBar = AppBar({.titleText = "Ask my farm", .leading = widgets::appBarBackButton(context, "/ai-tools")}),
         .body = aiPageBody(std::move(children))});
  }

 private:
  static Color mutedColour(BuildContext& context) { return theme::themeOf(context).colorScheme.onSurfaceVariant; }

  // The question goes as typed; the engine answers an empty one itself. A
  // failing local read gives the button back with the error and a retry.
  Task<void> ask() {
    // Takes an old error off the screen while the new ask runs; an earlier answer, if there is
    // one, shows again meanwhile.
    setState([this] { error_ = nullptr; });
    auto service = ref().read(offlineAiToolsServiceProvider);
    // The outcome is gathered in locals first, so that success and failure share the one setState
    // below.
    std::optional<AskFarmResult> answer;
    std::exception_ptr failure;
    try {
      auto asking = service->ask(widget().farmId, question_.text());
      answer = co_await asking;
    } catch (...) {
      failure = std::current_exception();
    }
    setState([&] {
      // On success failure is null and error_ stays clear. On failure answer is empty, so result_
      // keeps its earlier value.
      error_ = failure;
      if (answer) result_ = std::move(*answer);
    });
  }

  TextEditingController question_;
  std::optional<AskFarmResult> result_;
  std::exception_ptr error_;
};

}  // namespace

std::unique_ptr<StateBase> OfflineAskFarmPage::createState() const {
  return std::make_unique<OfflineAskFarmPageState>();
}

}  // namespace hub::ai
