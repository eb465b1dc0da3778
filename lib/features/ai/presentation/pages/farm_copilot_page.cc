/*
 * Shows a chat for one farm in which each accepted question is answered at once with a fixed text.
 * At init the state reads the service, then starts loading the farm's context and the memory hint
 * and warming up the copilot; dispose releases the copilot again. Sending is held back until the
 * context has arrived, and the messages live in this state, so they are gone when the page is. The
 * hint sits above the chat until it is dismissed.
 */
#include "features/ai/presentation/pages/farm_copilot_page.h"

#include "core/theme/app_theme_scope.h"
#include "features/ai/data/offline_ai_tools_service.h"
#include "features/ai/presentation/widgets/ai_page_ui.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::ai {
namespace {

using namespace engine;

// The title it names, Ask my farm, is the label of a tile on the AI tools hub; keep the two alike.
constexpr const char* kDesktopReply =
    "Farm copilot chat runs on Android and iPhone. On this device, open AI Tools → Ask my farm for offline answers.";

// One bubble of the chat; user tells the typed questions from the replies.
struct ChatMessage {
  std::string text;
  bool user = false;
};

class FarmCopilotPageState final : public platform::ConsumerState<FarmCopilotPage> {
 public:
  // The context, the memory hint and the warm-up run side by side; each
  // shows what it brings when it completes.
  void initState() override {
    // Read before the three tasks, which all use it, and kept so that dispose can release the
    // copilot through the same service.
    service_ = ref().read(offlineAiToolsServiceProvider);
    detach(loadContext());
    detach(loadMemoryHint());
    detach(service_->warmUpCopilot());
  }

  // The counterpart of the warm-up in initState. It is detached since dispose can't wait for the
  // release to finish.
  void dispose() override { detach(service_->releaseCopilot()); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    auto* ctx = &context;
    std::vector<Node> column;
    // Dismiss empties memoryHint_. The hint is loaded once, from initState, so a dismissed card
    // doesn't return while this page lives.
    if (memoryHint_) {
      column.push_back(Padding(
          EdgeInsets::ltrb(16, 12, 16, 0),
          make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
              .child = Row(
                  {.spacing = 12},
                  {Icon("memory"), Expanded(Text(*memoryHint_)),
                   TextButton({.onPressed = [ctx] { detach(platform::Router::of(*ctx).pushAny("/ai-tools/packs")); },
                               .label = "AI packs"}),
                   TextButton(
                       {.onPressed = [this] { setState([this] { memoryHint_.reset(); }); }, .label = "Dismiss"})}),
              .padding = EdgeInsets::all(12),
              .color = theme::themeOf(context).colorScheme.surfaceContainerLow})));
    }
    // Both the empty state and the list are wrapped in Expanded, which keeps the input row at the
    // bottom of the page.
    if (messages_.empty()) {
      column.push_back(Expanded(make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "psychology",
          .title = "Ask about your farm",
          .message = "Farm copilot chat needs Android or iPhone. Use Ask my farm from AI Tools on this device."})));
    } else {
      std::vector<Node> bubbles;
      for (const auto& message : messages_) bubbles.push_back(make<AiChatBubble>(message.text, message.user));
      column.push_back(
          Expanded(ListView({Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 8}, std::move(bubbles))},
                            EdgeInsets::all(16))));
    }
    // Submitting from the keyboard and pressing the button both end in send(), which reads the
    // text from the controller; that is why the submitted string is ignored.
    column.push_back(
        Padding(EdgeInsets::all(12),
                Row({.spacing = 8}, {Expanded(TextField({.controller = &input_,
                                                         .hint = "Ask about your farm…",
                                                         .multiline = true,
                                                         .minLines = 1,
                                                         .maxLines = 3,
                                                         .keyboard = KeyboardType::Multiline,
                                                         .onSubmitted = [this](const std::string&) { send(); },
                                                         .semantics = {.label = "Ask about your farm…"}})),
                                     FilledButton({.onPressed = [this] { send(); },
                                                   .icon = "send",
                                                   .tooltip = "Send",
                                                   .semantics = {.label = "Send"}})})));
    return Scaffold(
        {.appBar = AppBar({.titleText = "Farm copilot", .leading = widgets::appBarBackButton(context, "/ai-tools")}),
         .body = Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(column))});
  }

 private:
  Task<void> loadContext() {
    auto building = service_->copilotContext(widget().farmId);
    LocalDataContext context = co_await building;
    // Filling farmContext_ is what lets send() accept questions.
    setState([&] { farmContext_ = std::move(context); });
  }

  Task<void> loadMemoryHint() {
    auto asking = service_->copilotMemoryHint();
    std::optional<std::string> hint = co_await asking;
    setState([&] { memoryHint_ = std::move(hint); });
  }

  // Nothing before the farm's context is there; no model runs on this
  // desktop, so every question gets the same reply.
  void send() {
    std::string text = input_.text();
    const auto first = text.find_first_not_of(" \t\r\n");
    // Returns before the field is cleared, so a question typed too early stays there and can be
    // sent again once the context is loaded. Text of blanks alone is dropped the same way.
    if (first == std::string::npos || !farmContext_) return;
    // Cuts the blanks at both ends: for "  hi " first is 2 and the last non-blank is 3, so 3 - 2 +
    // 1 = 2 characters remain, "hi". The second search can't fail, as the first one found a
    // character.
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    input_.clear();
    setState([&] {
      // Question and reply go in together within one setState, so the list never shows a question
      // without its reply. The text is moved here and must not be used afterwards.
      messages_.push_back({std::move(text), true});
      messages_.push_back({kDesktopReply, false});
    });
  }

  std::shared_ptr<OfflineAiToolsService> service_;
  TextEditingController input_;
  std::vector<ChatMessage> messages_;
  std::optional<LocalDataContext> farmContext_;
  std::optional<std::string> memoryHint_;
};

}  // namespace

std::unique_ptr<StateBase> FarmCopilotPage::createState() const { return std::make_unique<FarmCopilotPageState>(); }

}  // namespace hub::ai
