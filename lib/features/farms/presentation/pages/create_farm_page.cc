/*
 * Shows the new-farm form and saves what it holds. The text lives in the field controllers, while
 * the logo field reports its choice through two callbacks into this state. On submit the form is
 * validated, the numbers are parsed and the farm service is asked to save, in that order. A
 * failure leaves the page open with its input, and a success shows a message and closes it.
 */
#include "features/farms/presentation/pages/create_farm_page.h"

#include "core/theme/app_theme_scope.h"
#include "engine/async/uncaught.h"
#include "features/farms/data/farm_service.h"
#include "features/farms/presentation/widgets/farm_form_fields.h"
#include "features/farms/presentation/widgets/farm_logo_field.h"
#include "features/farms/presentation/widgets/form_save.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::farms {

using namespace engine;

namespace {

constexpr Color kSuccessGreen{0xFF2E7D32};

class CreateFarmPageState final : public platform::ConsumerState<CreateFarmPage> {
 public:
  Node build(BuildContext& context, platform::WidgetRef&) override {
    // The callbacks assign without setState because build reads neither value; they matter only
    // when submit runs.
    std::vector<Node> children = {make<FarmLogoField>(FarmLogoFieldProps{
        .initialUrl = std::nullopt,
        .onChanged = [this](std::optional<std::string> url) { logoUrl_ = std::move(url); },
        .onPendingFile = [this](std::optional<std::string> file) { pendingLogoFile_ = std::move(file); }})};
    // The fields work on controllers owned by this state, so typed text survives a rebuild and
    // submit can read it back.
    for (auto& field : farmFormFields(fields_)) children.push_back(std::move(field));
    children.push_back(formSaveButton("Create Farm", [this] { return submit(); }));
    return Scaffold(
        {.appBar = AppBar({.titleText = "Add Farm"}),
         .body = ScrollView(make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{
             .child = Form(
                 {.controller = &form_,
                  .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                                  std::move(children))})}))});
  }

 private:
  Task<void> submit() {
    if (!form_.validate()) co_return;
    const FarmFormText text = fields_.text();
    FarmNumbers numbers;
    // Numbers are parsed before the service is touched, so unreadable input sends nothing and its
    // message is shown.
    try {
      numbers = parseFarmNumbers(text);
    } catch (const std::exception& e) {
      showError(e.what());
      co_return;
    }
    std::optional<std::string> failure;
    // This starting value is never reported on its own: a failed save returns before it is read,
    // and a successful one replaces it.
    NewFarmSaved saved = NewFarmSaved::onServer;
    try {
      auto service = ref().read(farmServiceProvider);
      // Both logo values go along, and the result tells whether the farm reached the server or
      // only this device.
      auto saving = service->saveNewFarm(text, numbers, logoUrl_, pendingLogoFile_);
      saved = co_await saving;
    } catch (...) {
      failure = describeException(std::current_exception());
    }
    if (failure) {
      showError(*failure);
      co_return;
    }
    // Both outcomes count as success and close the page. The message comes first, while this
    // page's context is still in place.
    showFloatingMessage(
        context(), {.text = saved == NewFarmSaved::onDevice ? "Farm saved locally. Logo uploads when you are online."
                                                            : "Farm created successfully",
                    .background = kSuccessGreen,
                    .foreground = Color(0xFFFFFFFF)});
    platform::Router::of(context()).pop();
  }

  void showError(const std::string& text) {
    const auto& scheme = theme::themeOf(context()).colorScheme;
    showFloatingMessage(context(),
                        {.text = "Error: " + text, .background = scheme.error, .foreground = scheme.onError});
  }

  FormController form_;
  FarmFormControllers fields_;
  std::optional<std::string> logoUrl_, pendingLogoFile_;
};

}  // namespace

std::unique_ptr<StateBase> CreateFarmPage::createState() const { return std::make_unique<CreateFarmPageState>(); }

}  // namespace hub::farms
