/*
 * Collects a name, a purpose and a currency and saves them as a new collaboration. The text
 * controllers hold what is typed, and the form controller lets submit() run the field validators
 * before anything is sent. A failed save keeps the page and its text for another try, while a save
 * on the server or on the device shows a message and leaves the page.
 */
#include "features/collaboration/presentation/pages/create_collaboration_page.h"

#include "core/network/format_api_error.h"
#include "core/utils/text.h"
#include "features/collaboration/data/collaboration_service.h"
#include "features/collaboration/locations/collaboration_locations.h"
#include "features/collaboration/presentation/widgets/collaboration_card.h"
#include "features/collaboration/presentation/widgets/collaboration_tint_band.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::collaboration {
namespace {

using namespace engine;

// At least `count` characters once trimmed, else `message`.
std::function<std::optional<std::string>(const std::string&)> atLeast(int count, std::string message) {
  // The returned validator owns its copy of the message, as it outlives this call. Trimming comes
  // before counting: with a count of 2, " A " shrinks to one character and returns the message,
  // while "Al" returns nullopt, which means valid. Counting code points keeps an accented letter
  // from passing as two characters.
  return [count, message = std::move(message)](const std::string& value) -> std::optional<std::string> {
    if (codePointCount(trim(value)) < count) return message;
    return std::nullopt;
  };
}

class CreateCollaborationPageState final : public platform::ConsumerState<CreateCollaborationPage> {
 public:
  // Prefills the field before the first build, so the user sees the default and can change it.
  void initState() override { currency_.setText("MWK"); }

 private:
  // Runs in a fixed order: validate, save, report, leave. Each early return keeps the user on the
  // page with the fields untouched.
  Task<void> submit() {
    if (!form_.validate()) co_return;
    std::string currency = trim(currency_.text());
    // The currency field has no validator, so a cleared or blank one arrives here and falls back
    // to the prefilled value.
    if (currency.empty()) currency = "MWK";
    auto service = ref().read(collaborationServiceProvider);
    // Declared outside the try block because the success message below depends on it.
    offline::SavedWhere where;
    try {
      auto saving = service->createCollaboration(trim(name_.text()), trim(purpose_.text()), std::move(currency));
      where = co_await saving;
    } catch (const Cancelled&) {
      // Without this rethrow the catch-all below would show a cancelled save as an error.
      throw;
    } catch (...) {
      showFloatingMessage(context(), {.text = "Error: " + formatApiError(std::current_exception())});
      co_return;
    }
    // Both places count as success; the result only selects the wording. The message goes out
    // before the navigation, while this page's context is still in place.
    showFloatingMessage(context(), {.text = where == offline::SavedWhere::server
                                                ? "Collaboration saved. Syncing to cloud..."
                                                : "Collaboration saved locally. Will sync when online.",
                                    .background = kCollaborationGreen,
                                    .foreground = colors::white});
    // The list location is the fallback for when there is no page to return to. If the list page
    // pushed this one, closing it resumes that page's create(), which reloads the list.
    platform::Router::of(context()).popOrGo(kCollaborationsLocation);
  }

  // Name and purpose carry validators that submit() triggers through the form controller; the
  // currency does not. The button returns the submit task instead of detaching it, so it can show
  // its busy label while the save runs.
  Node form(BuildContext& context) {
    return ScrollView(
        {.padding = EdgeInsets::all(16)},
        Form({.controller = &form_,
              .child =
                  Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 16},
                         {CollaborationTintBand(context, "groups",
                                                "Create a group to combine resources and track profits transparently.",
                                                kCollaborationOrange),
                          TextField({.controller = &name_,
                                     .label = "Name *",
                                     .action = KeyboardAction::Next,
                                     .capitalization = TextCapitalization::Words,
                                     .validator = atLeast(2, "Enter a name")}),
                          TextField({.controller = &purpose_,
                                     .label = "Purpose *",
                                     .hint = "e.g. Hatch eggs together, sell in bulk, raise chicks",
                                     .multiline = true,
                                     .minLines = 3,
                                     .maxLines = 3,
                                     .validator = atLeast(3, "Enter a purpose")}),
                          TextField({.controller = &currency_, .label = "Currency"}),
                          FilledButton({.action = [this] { return submit(); },
                                        .label = "Create",
                                        .busyLabel = "Creating…",
                                        .icon = "check",
                                        .fullWidth = true})})}));
  }

  // The page padding is zero because the scroll view inside the form already adds 16 on every
  // side.
  Node build(BuildContext& context, platform::WidgetRef&) override {
    return Scaffold({.appBar = AppBar({.titleText = "Create Collaboration",
                                       .leading = widgets::appBarBackButton(context, kCollaborationsLocation)}),
                     .body = make<widgets::QuorvelPagePadding>(
                         widgets::QuorvelPagePaddingProps{.child = form(context), .padding = EdgeInsets::all(0)})});
  }

  // The form and its fields receive pointers to these members, so typed text survives a rebuild
  // and the controllers must live as long as the page state.
  FormController form_;
  TextEditingController name_, purpose_, currency_;
};

}  // namespace

std::unique_ptr<StateBase> CreateCollaborationPage::createState() const {
  return std::make_unique<CreateCollaborationPageState>();
}

}  // namespace hub::collaboration
