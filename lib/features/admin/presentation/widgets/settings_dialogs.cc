/*
 * Asks for new values of platform items and custom settings, and confirms deletions. A platform
 * item's dialog only answers a string and leaves the saving to its caller, whereas the setting
 * form sends its own draft and closes once the request has succeeded. Create and edit share that
 * form: whether `editing` is present decides the title, the key field, the starting values and the
 * button's label. Dismissing the form without an answer counts as false.
 */
#include "features/admin/presentation/widgets/settings_dialogs.h"

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "features/admin/presentation/widgets/admin_dialogs.h"

namespace hub::admin {
namespace {

using namespace engine;

// Each pair holds the value kept in `type_` and sent in the draft, then the label shown. The
// form's default "string" has to stay among the first halves, or a new setting would start with an
// unlisted type.
const std::vector<std::pair<std::string, std::string>>& valueTypes() {
  static const std::vector<std::pair<std::string, std::string>> types{
      {"string", "String"}, {"number", "Number"}, {"boolean", "Boolean"}, {"json", "JSON"}};
  return types;
}

std::string dialogTitle(const PlatformConfigItem& item) { return item.key ? *item.key : std::string("Setting"); }

class PlatformTextDialog final : public StatefulComponent {
 public:
  explicit PlatformTextDialog(PlatformConfigItem item) : item(std::move(item)) {}
  PlatformConfigItem item;
  std::unique_ptr<StateBase> createState() const override;
};

class PlatformTextDialogState final : public State<PlatformTextDialog> {
 public:
  void initState() override { value_.setText(widget().item.startText); }
  // Covers the ways of closing that skip "Save", such as "Cancel", so that a typed secret does not
  // stay in the controller.
  void dispose() override { value_.setText(""); }

  // `isSecret` changes the label, hides the input and turns autocorrect off. Saving a blank secret
  // still answers an empty string, not none, so keeping the old value is up to the caller.
  Node build(BuildContext& context) override {
    const PlatformConfigItem& item = widget().item;
    return Dialog(
        {.title = Text(dialogTitle(item)),
         .content = TextField({.controller = &value_,
                               .label = item.isSecret ? "New value (leave blank to keep)" : "Value",
                               .helper = item.description,
                               .obscure = item.isSecret,
                               .autofocus = true,
                               .autocorrect = !item.isSecret}),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
                     FilledButton({.onPressed =
                                       [this, &context] {
                                         // The text has to be copied out before the field is
                                         // emptied; the other way round, every save would answer
                                         // an empty string.
                                         std::string text = value_.text();
                                         value_.setText("");
                                         Navigator::of(context).pop(std::move(text));
                                       },
                                   .label = "Save"})},
         .maxWidth = 460});
  }

 private:
  TextEditingController value_;
};

std::unique_ptr<StateBase> PlatformTextDialog::createState() const {
  return std::make_unique<PlatformTextDialogState>();
}

struct SettingFormProps {
  std::optional<SystemSettingModel> editing;  // none: a create
  SettingSend send;
};

class SettingFormDialog final : public StatefulComponent {
 public:
  explicit SettingFormDialog(SettingFormProps props) : props(std::move(props)) {}
  SettingFormProps props;
  std::unique_ptr<StateBase> createState() const override;
};

class SettingFormDialogState final : public State<SettingFormDialog> {
 public:
  void initState() override {
    // An edit starts from the stored setting, with a missing value or description shown as empty
    // text. A create skips this and keeps the member defaults: type "string" and not public.
    if (const auto& s = widget().props.editing) {
      value_.setText(s->value.value_or(""));
      description_.setText(s->description.value_or(""));
      type_ = s->valueType;
      public_ = s->isPublic;
    }
  }

  Node build(BuildContext& context) override {
    const auto& editing = widget().props.editing;
    std::vector<Node> fields;
    // The key can be entered only on a create. On an edit it appears in the title, and `key_`
    // stays empty.
    if (!editing) fields.push_back(TextField({.controller = &key_, .label = "Key", .autofocus = true}));
    fields.push_back(TextField({.controller = &value_, .label = "Value"}));
    fields.push_back(
        TextField({.controller = &description_, .label = "Description", .multiline = true, .maxLines = 3}));
    fields.push_back(DropdownOf<std::string>({.items = valueTypes(),
                                              .value = type_,
                                              .onChanged = [this](std::string t) { setState([&] { type_ = t; }); },
                                              .label = "Value Type"}));
    // Two ways to change one flag: the checkbox sets the state it reports, while a tap on the row
    // flips the current one.
    fields.push_back(ListTile(
        {.leading = Checkbox(
             {.value = public_, .onChanged = [this](bool on) { setState([&] { public_ = on; }); }, .label = "Public"}),
         .title = Text("Public"),
         .subtitle = Text("Can be accessed without authentication"),
         .onTap = [this] { setState([&] { public_ = !public_; }); },
         .padding = EdgeInsets::all(0)}));
    return Dialog(
        {.title = Text(editing ? "Edit Setting: " + editing->key : std::string("Create System Setting")),
         .content = ScrollView(Column(
             {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12}, std::move(fields))),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(false); }, .label = "Cancel"}),
                     FilledButton({.action = [this] { return submit(); }, .label = editing ? "Update" : "Create"})},
         .maxWidth = 480});
  }

 private:
  // Checks the key, builds the draft, awaits the request and closes the dialog with true. Each
  // failure returns before the pop, which keeps the dialog open with its input.
  Task<void> submit() {
    const bool creating = !widget().props.editing;
    // Only a create needs a key, and only an empty one is refused; the text is not trimmed.
    if (creating && key_.text().empty()) {
      showFloatingMessage(context(), {.text = "Key is required"});
      co_return;
    }
    // On an edit `key` is empty here, so `send` must know by itself which setting it updates. The
    // value is sent as text whatever type is selected; nothing here checks that "abc" fits
    // "number".
    SystemSettingDraft draft{.key = key_.text(),
                             .value = value_.text(),
                             .valueType = type_,
                             .description = description_.text(),
                             .isPublic = public_};
    try {
      auto sending = widget().props.send(std::move(draft));
      co_await sending;
    } catch (const Cancelled&) {
      // Passed on before the general handler, which would otherwise show a cancelled task as an
      // error.
      throw;
    } catch (...) {
      // `current_exception()` has to be read inside the handler, while the exception is still
      // being handled.
      showFloatingMessage(context(), {.text = "Error: " + formatApiError(std::current_exception())});
      co_return;
    }
    Navigator::of(context()).pop(true);
  }

  TextEditingController key_, value_, description_;
  std::string type_ = "string";
  bool public_ = false;
};

std::unique_ptr<StateBase> SettingFormDialog::createState() const { return std::make_unique<SettingFormDialogState>(); }

// Turns the dialog's optional answer into a plain bool: true comes only from a successful submit,
// while "Cancel" (false) and a dismissal (none) both give false.
Task<bool> showSettingForm(BuildContext& context, SettingFormProps props) {
  auto asking =
      showDialog<bool>(context, [props = std::move(props)](BuildContext&) { return make<SettingFormDialog>(props); });
  const std::optional<bool> done = co_await asking;
  co_return done.value_or(false);
}

}  // namespace

Task<std::optional<std::string>> showPlatformItemDialog(BuildContext& context, PlatformConfigItem item) {
  // Text items get a dialog with its own state for the field. Boolean items need none, because the
  // first flip is already the answer.
  if (!item.isBoolean)
    return showDialog<std::string>(context,
                                   [item = std::move(item)](BuildContext&) { return make<PlatformTextDialog>(item); });
  return showDialog<std::string>(context, [item = std::move(item)](BuildContext& c) {
    // There is no "Save" here: with `item.on` true, flipping the switch pops "false" at once.
    // Leaving the switch alone and dismissing the dialog answers none, so nothing is to be saved.
    return Dialog({.title = Text(dialogTitle(item)),
                   .content = ListTile(
                       {.title = Text("Enabled"),
                        .trailing = Switch(
                            {.value = item.on,
                             .onChanged = [&c](bool on) { Navigator::of(c).pop(std::string(on ? "true" : "false")); },
                             .label = "Enabled"})}),
                   .maxWidth = 420});
  });
}

Task<bool> showCreateSettingDialog(BuildContext& context, SettingSend send) {
  // `editing` stays unset, and that is what makes the form a create.
  return showSettingForm(context, {.send = std::move(send)});
}

Task<bool> showEditSettingDialog(BuildContext& context, SystemSettingModel setting, SettingSend send) {
  return showSettingForm(context, {.editing = std::move(setting), .send = std::move(send)});
}

Task<bool> showDeleteSettingDialog(BuildContext& context) {
  return showAdminDeleteDialog(context, "Delete Setting", "Are you sure you want to delete this setting?");
}

}  // namespace hub::admin
