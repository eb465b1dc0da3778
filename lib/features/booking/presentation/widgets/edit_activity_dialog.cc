/*
 * Shows a modal form for one activity's summary and hands the edited text to a callback supplied
 * by the caller. The state seeds the text controller, and save() then trims, checks and submits
 * what it holds. An empty text stops at the field's error line, while a failed callback leaves the
 * dialog open with the text intact for another try. Only a callback that completes pops the route
 * with true.
 */
#include "features/booking/presentation/widgets/edit_activity_dialog.h"

#include "core/network/format_api_error.h"
#include "core/utils/text.h"

namespace hub::booking {
namespace {

using namespace engine;

class EditActivityDialog final : public StatefulComponent {
 public:
  EditActivityDialog(std::string summary, std::function<Task<void>(std::string)> save)
      : summary(std::move(summary)), save(std::move(save)) {}
  std::string summary;
  std::function<Task<void>(std::string)> save;
  std::unique_ptr<StateBase> createState() const override;
};

class EditActivityDialogState final : public State<EditActivityDialog> {
 public:
  // Seeded here and not in build(), so the rebuilds that setState() causes keep what the user has
  // typed.
  void initState() override { field_.setText(widget().summary); }

 private:
  Task<void> save() {
    std::string text = trim(field_.text());
    if (text.empty()) {
      setState([&] { error_ = "Enter a summary"; });
      co_return;
    }
    setState([&] { error_.reset(); });
    std::optional<std::string> failure;
    try {
      auto saving = widget().save(std::move(text));
      co_await saving;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = "Error: " + *failure});
      co_return;
    }
    Navigator::of(context()).pop(true);
  }

  Node build(BuildContext& context) override {
    return Dialog(
        {.title = Text("Edit activity"),
         .content = TextField({.controller = &field_,
                               .label = "Summary",
                               .errorText = error_,
                               .multiline = true,
                               .minLines = 3,
                               .maxLines = 3}),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
                     FilledButton({.action = [this] { return save(); }, .label = "Save"})}});
  }

  TextEditingController field_;
  std::optional<std::string> error_;
};

std::unique_ptr<StateBase> EditActivityDialog::createState() const {
  return std::make_unique<EditActivityDialogState>();
}

}  // namespace

Task<std::optional<bool>> showEditActivityDialog(BuildContext& context, std::string summary,
                                                 std::function<Task<void>(std::string)> save) {
  // The builder owns both values and passes copies to the widget, so running it again still finds
  // them filled.
  return showDialog<bool>(context, [summary = std::move(summary), save = std::move(save)](BuildContext&) {
    return make<EditActivityDialog>(summary, save);
  });
}

}  // namespace hub::booking
