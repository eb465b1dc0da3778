/*
 * Shows the question form and carries its contents to the asking service. The page state holds the
 * typed text, the chosen category and farm, and the field errors, and each rebuild draws the form
 * from them. Submitting checks the input first, then awaits the outcome: a question that was
 * posted or kept on the device gives a message and leaves the page, while an error gives a message
 * and leaves the form open.
 */
#include "features/knowledge/presentation/pages/knowledge_ask_page.h"

#include <glib.h>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "features/knowledge/data/knowledge_vocabulary.h"
#include "features/knowledge/data/question_asking.h"
#include "features/knowledge/locations/knowledge_locations.h"
#include "features/knowledge/presentation/providers/ask_farms_provider.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::knowledge {
namespace {

using namespace engine;

// Counts characters, not bytes, with the outer blanks removed, so the minimum lengths are the same
// in any script: " œufs " counts as 4 although the trimmed word takes 5 bytes.
std::size_t characters(const std::string& text) {
  const std::string trimmed = trim(text);
  return static_cast<std::size_t>(g_utf8_strlen(trimmed.c_str(), static_cast<gssize>(trimmed.size())));
}

class KnowledgeAskPageState final : public platform::ConsumerState<KnowledgeAskPage> {
  // The key of the chosen category, empty until a chip is tapped; submitting requires it.
  std::optional<std::string> category_;
  TextEditingController title_, description_, tried_, symptoms_;
  // No value means no farm, and the payload then carries no farm id.
  std::optional<std::int64_t> farmId_;
  // Set only when submitting, so a shown error stays until the next attempt.
  std::optional<std::string> titleError_, descriptionError_;

  void leave() { platform::Router::of(context()).popOrGo(kKnowledgeLocation); }
  void message(std::string text) { showFloatingMessage(context(), {.text = std::move(text)}); }

  Task<void> submit() {
    // Both fields are checked in one state change, so their errors appear together. The limits are
    // inclusive: a title of 4 characters is refused and one of 5 passes.
    setState([&] {
      titleError_ = characters(title_.text()) < 5 ? std::optional<std::string>("Title must be at least 5 characters")
                                                  : std::nullopt;
      descriptionError_ = characters(description_.text()) < 10
                              ? std::optional<std::string>("Please describe the problem (min 10 chars)")
                              : std::nullopt;
    });
    // The chips have no error text of their own, so a missing category is told in a floating
    // message, alongside any field errors.
    if (!category_) message("Please select a category");
    if (!category_ || titleError_ || descriptionError_) co_return;
    // The texts go in as typed; the payload trims them, which agrees with the length checks having
    // counted trimmed text.
    QuestionDraft draft{.category = *category_,
                        .title = title_.text(),
                        .problemDescription = description_.text(),
                        .actionsTried = tried_.text(),
                        .observedSymptoms = symptoms_.text(),
                        .farmId = farmId_};
    AskOutcome outcome;
    try {
      auto asking = ref().read(questionAskingProvider)->ask(std::move(draft));
      outcome = co_await asking;
    } catch (const Cancelled&) {
      // Cancellation must pass through here, or it would be shown to the user as an error.
      throw;
    } catch (...) {
      // Reached when the server refuses the question, or when the connectivity check or the device
      // store fails. Returning here keeps the page and everything typed, so the user can try
      // again.
      message("Error: " + formatApiError(std::current_exception()));
      co_return;
    }
    // Each of the three outcomes means the question is held somewhere, on the server or on the
    // device, which is why they share the exit below.
    switch (outcome) {
      case AskOutcome::posted: message("Question posted successfully!"); break;
      case AskOutcome::savedOffline: message("Question saved offline — will post when you reconnect"); break;
      case AskOutcome::queued: message("Could not reach server — question queued for sync"); break;
    }
    leave();
  }

  Node categoryChips() {
    std::vector<Node> chips;
    // Each callback holds its own copy of the key and ignores the chip's new selected flag, so
    // tapping the chosen chip again leaves it chosen. The state change also redraws the form,
    // which brings in or removes the health notice.
    for (const auto& meta : categories())
      chips.push_back(Chip({.variant = ChipVariant::Choice,
                            .label = meta.label,
                            .selected = category_ == meta.key,
                            .onSelected = [this, key = meta.key](bool) { setState([&] { category_ = key; }); }}));
    return Wrap({.spacing = 8, .runSpacing = 8}, std::move(chips));
  }

  Node healthNotice(BuildContext& context) {
    return Box({.padding = EdgeInsets::all(12),
                .color = Color(kWarningRed).withOpacity(kChipTintAlpha),
                .border = BorderSide{.color = kWarningRed, .width = 1},
                .radius = BorderRadius::all(12),
                .child = Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 8},
                             {Icon("warning", {.size = 20, .color = kWarningRed}),
                              Expanded(Text("This category may involve animal health or biosecurity. Responses here "
                                            "are community experience only — always consult a qualified veterinarian "
                                            "for medical decisions.",
                                            {.style = theme::themeOf(context).textTheme.bodyMedium}))})});
  }

  Node farmPicker(BuildContext& context, const std::vector<AskFarm>& farms) {
    DropdownProps picker{.label = "Attach Farm Context (Optional)"};
    // The "No farm" entry takes index 0, which shifts each farm by one: farms[0] is entry 1 and
    // farms[2] is entry 3. The selection and the change handler below both depend on this shift.
    picker.items.push_back({"No farm"});
    picker.selected = 0;
    for (std::size_t i = 0; i < farms.size(); ++i) {
      picker.items.push_back({farms[i].name.empty() ? "Unnamed" : farms[i].name});
      if (farmId_ == farms[i].id) picker.selected = static_cast<int>(i + 1);
    }
    // The list is captured by value because the handler runs after this call has returned, and its
    // indexes must refer to the farms shown in this picker. Entry 3 stores the id of farms[2];
    // entry 0 or a negative index clears the choice.
    picker.onChanged = [this, farms](int i) {
      setState([&] {
        farmId_ = i <= 0 ? std::nullopt : std::optional<std::int64_t>(farms[static_cast<std::size_t>(i - 1)].id);
      });
    };
    TextStyle helper = theme::themeOf(context).textTheme.bodySmall;
    helper.color = theme::themeOf(context).colorScheme.onSurfaceVariant;
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 4},
                  {Dropdown(std::move(picker)),
                   Row({.spacing = 6},
                       {Icon("agriculture", {.size = 16, .color = helper.color}),
                        Expanded(Text("Farm details will be auto-attached to help responders", {.style = helper}))})});
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& t = theme::themeOf(context);
    // Watching the provider rebuilds the form when the farms arrive; what the user has entered
    // lives in the state, so it is kept.
    const auto& farms = ref.watch(askFarmsProvider);
    TextStyle heading = t.textTheme.titleSmall;
    heading.fontWeight = 700;
    std::vector<Node> form{
        make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
            .child = Row({.spacing = 8},
                         {Icon("info_outline", {.size = 20, .color = t.colorScheme.primary}),
                          Expanded(Text("Provide structured details so experienced farmers can give you actionable "
                                        "advice.",
                                        {.style = t.textTheme.bodyMedium}))}),
            .padding = EdgeInsets::all(16)}),
        Text("Category *", {.style = heading}), categoryChips()};
    // Added straight after the chips so that the warning stands next to the choice that caused it.
    if (category_ && isHealthCategory(*category_)) form.push_back(healthNotice(context));
    // The fields receive pointers to controllers owned by the state, so the text outlives each
    // rebuilt field.
    form.push_back(TextField({.controller = &title_,
                              .label = "Title *",
                              .hint = "Short summary of your question",
                              .errorText = titleError_,
                              .maxLength = 300}));
    form.push_back(TextField({.controller = &description_,
                              .label = "Problem Description *",
                              .hint = "Describe the problem in detail",
                              .errorText = descriptionError_,
                              .minLines = 5,
                              .maxLines = 5}));
    form.push_back(TextField({.controller = &tried_,
                              .label = "What have you tried?",
                              .hint = "Actions you've already taken",
                              .minLines = 3,
                              .maxLines = 3}));
    form.push_back(TextField({.controller = &symptoms_,
                              .label = "Observed Symptoms",
                              .hint = "What symptoms or signs did you notice?",
                              .minLines = 3,
                              .maxLines = 3}));
    // The picker is optional: while the farms are loading, have failed with no value, or are
    // empty, the form is complete without it and can still be submitted.
    if (farms.hasValue() && !farms.value()->empty()) form.push_back(farmPicker(context, *farms.value()));
    form.push_back(FilledButton({.action = [this] { return submit(); }, .label = "Post Question", .fullWidth = true}));
    return Scaffold(
        {.appBar =
             AppBar({.titleText = "Ask a Question", .leading = widgets::appBarBackButton(context, kKnowledgeLocation)}),
         .body = ListView({Center(Box({.maxWidth = 1200,
                                       .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 16},
                                                       std::move(form))}))},
                          EdgeInsets::all(16))});
  }
};

}  // namespace

std::unique_ptr<StateBase> KnowledgeAskPage::createState() const { return std::make_unique<KnowledgeAskPageState>(); }

}  // namespace hub::knowledge
