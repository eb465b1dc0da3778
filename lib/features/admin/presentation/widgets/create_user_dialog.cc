/*
 * Collects a name, an email, a password and a role, and sends the new account from within the
 * dialog. build filters the role choices through mayCreate; create checks the input, asks
 * mayCreate again and then sends. A refusal or failure shows a message and returns without
 * popping, so the controllers keep their text. Success pops true and Cancel pops false.
 */
#include "features/admin/presentation/widgets/create_user_dialog.h"

#include "core/network/format_api_error.h"
#include "engine/ui/ui.h"
#include "features/admin/data/admin_users_service.h"
#include "features/admin/domain/account_roles.h"
#include "features/admin/domain/console_permissions.h"
#include "features/admin/presentation/providers/admin_analytics_provider.h"
#include "platform/state/ui/provider_scope.h"

namespace hub::admin {
namespace {

using namespace engine;

// The one permission question behind both the role list and the sending, so the two cannot follow
// different rules.
bool mayCreate(const ConsoleViewer& viewer, const std::string& role) {
  return ConsolePermissions::allows(ConsoleAction::CreateUser, viewer, ConsoleTarget{.role = role});
}

class CreateUserDialog final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

class CreateUserDialogState final : public State<CreateUserDialog> {
 public:
  void dispose() override { password_.setText(""); }

  Node build(BuildContext& context) override {
    auto& container = platform::ProviderScope::containerOf(context);
    // The list of roles reflects the viewer at the time of this build, which may be out of date by
    // the time the user presses Create.
    const ConsoleViewer viewer = container.read(consoleViewerProvider);
    std::vector<std::pair<std::string, std::string>> roles;
    for (const auto& choice : accountRoleChoices())
      if (mayCreate(viewer, choice.first)) roles.push_back(choice);
    // Create hands the button the task of create(), which lasts until the request has ended, while
    // Cancel is a plain callback with nothing to wait for.
    return Dialog(
        {.title = Text("Create user"),
         .content =
             Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                    {TextField({.controller = &name_, .label = "Full name", .autofocus = true}),
                     TextField({.controller = &email_, .label = "Email", .keyboard = KeyboardType::Email}),
                     TextField({.controller = &password_, .label = "Password (min 6)", .obscure = true}),
                     DropdownOf<std::string>({.items = roles,
                                              .value = role_,
                                              .onChanged = [this](std::string r) { setState([&] { role_ = r; }); },
                                              .label = "Role"})}),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(false); }, .label = "Cancel"}),
                     FilledButton({.action = [this] { return create(); }, .label = "Create"})},
         .maxWidth = 420});
  }

 private:
  Task<void> create() {
    // No account comes back when the input is refused. From here on the code reads the account and
    // not the fields, so the role that is checked is also the role that is sent.
    const auto account = NewConsoleAccount::fromInput(name_.text(), email_.text(), password_.text(), role_);
    if (!account) {
      showFloatingMessage(context(), {.text = kNewAccountRefused});
      co_return;
    }
    auto& container = platform::ProviderScope::containerOf(context());
    // Asked again at the moment of sending, with the user signed in now.
    if (!mayCreate(container.read(consoleViewerProvider), account->role)) {
      showFloatingMessage(context(), {.text = "Error: Not enough permissions"});
      co_return;
    }
    try {
      auto sending = container.read(adminUsersServiceProvider)->createUser(*account);
      co_await sending;
    } catch (const Cancelled&) {
      // Passed on, since the catch-all below would report a cancellation as an error.
      throw;
    } catch (...) {
      showFloatingMessage(context(), {.text = "Error: " + formatApiError(std::current_exception())});
      co_return;
    }
    // Reached only when the request ended without an exception.
    Navigator::of(context()).pop(true);
  }

  TextEditingController name_, email_, password_;
  std::string role_ = "customer";
};

std::unique_ptr<StateBase> CreateUserDialog::createState() const { return std::make_unique<CreateUserDialogState>(); }

}  // namespace

Task<bool> showCreateUserDialog(BuildContext& context) {
  auto asking = showDialog<bool>(context, [](BuildContext&) { return make<CreateUserDialog>(); });
  // Empty when the dialog closed without a result from either button; that counts as not created.
  const std::optional<bool> created = co_await asking;
  co_return created.value_or(false);
}

}  // namespace hub::admin
