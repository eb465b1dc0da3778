/*
 * Collects a structured response in a bottom sheet, checks it and posts it through the caller's
 * callback. showResponseSheet() stores the callback in the widget, and submit() runs it once both
 * required fields pass responseFieldError(). A returned failure text is shown as a floating
 * message and the sheet stays open, so the controllers keep what was typed.
 */
#include "features/knowledge/presentation/sheets/response_sheet.h"

#include <glib.h>

#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"

namespace hub::knowledge {
namespace {

using namespace engine;

class ResponseSheet final : public StatefulComponent {
 public:
  PostResponse post;
  std::unique_ptr<StateBase> createState() const override;
};

class ResponseSheetState final : public State<ResponseSheet> {
  TextEditingController action_, duration_, outcome_;
  // Set only by submit(), so a message stays under its field while the user types and goes at the
  // next submit that passes.
  std::optional<std::string> actionError_, outcomeError_;

  Task<void> submit() {
    // Both fields are checked before either can stop the submit, so two short fields show their
    // messages together.
    setState([&] {
      actionError_ = responseFieldError(action_.text());
      outcomeError_ = responseFieldError(outcome_.text());
    });
    if (actionError_ || outcomeError_) co_return;
    // The texts go out as typed; trimming serves the length check only. The duration is unchecked
    // and may be empty.
    auto posting = widget().post({action_.text(), duration_.text(), outcome_.text()});
    const std::optional<std::string> failure = co_await posting;
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    Navigator::of(context()).pop(true);
  }

  Node build(BuildContext& context) override {
    const auto& t = theme::themeOf(context);
    TextStyle heading = t.textTheme.titleLarge;
    heading.fontWeight = 700;
    TextStyle line = t.textTheme.bodyMedium;
    line.color = t.colorScheme.onSurfaceVariant;
    return ScrollView(
        {}, Padding(EdgeInsets::ltrb(20, 12, 20, 20),
                    Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                           {Text("Share Your Experience", {.style = heading}),
                            Text("Provide structured, experience-based advice.", {.style = line}),
                            TextField({.controller = &action_,
                                       .label = "Action Taken *",
                                       .hint = "What did you do to address this?",
                                       .errorText = actionError_,
                                       .minLines = 3,
                                       .maxLines = 3}),
                            TextField({.controller = &duration_, .label = "Duration", .hint = "e.g. 3 days, 2 weeks"}),
                            TextField({.controller = &outcome_,
                                       .label = "Observed Outcome *",
                                       .hint = "What was the result?",
                                       .errorText = outcomeError_,
                                       .minLines = 3,
                                       .maxLines = 3}),
                            FilledButton({.action = [this] { return submit(); }, .label = "Submit Response"})})));
  }
};

std::unique_ptr<StateBase> ResponseSheet::createState() const { return std::make_unique<ResponseSheetState>(); }

}  // namespace

// Counts characters, not bytes: ten two-byte letters pass as 10. Trimming comes first, so "  too
// short  " counts as 9 and fails.
std::optional<std::string> responseFieldError(const std::string& text) {
  const std::string trimmed = trim(text);
  if (g_utf8_strlen(trimmed.c_str(), static_cast<gssize>(trimmed.size())) < 10) return "Min 10 characters";
  return std::nullopt;
}

Task<std::optional<bool>> showResponseSheet(BuildContext& context, PostResponse post) {
  ResponseSheet sheet;
  sheet.post = std::move(post);
  Node node(std::move(sheet));
  auto shown = showModalBottomSheet<bool>(
      context, [node](BuildContext&) { return node; }, SheetOptions{.scrollControlled = true});
  // The result is true or none; nothing in the sheet pops false.
  co_return co_await shown;
}

}  // namespace hub::knowledge
