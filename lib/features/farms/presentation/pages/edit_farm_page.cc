/*
 * Loads one farm into a form and sends the edited version back. loadFarmData runs at start and
 * again on retry, moving the page between loading, error and data. On success it fills the text
 * controllers and the separately held status and logo address. submit gathers all of these again,
 * and closes the page only after the save has succeeded.
 */
#include "features/farms/presentation/pages/edit_farm_page.h"

#include "engine/async/uncaught.h"
#include "features/farms/data/editable_farm.h"
#include "features/farms/data/farm_service.h"
#include "features/farms/presentation/widgets/farm_form_fields.h"
#include "features/farms/presentation/widgets/farm_logo_field.h"
#include "features/farms/presentation/widgets/form_save.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::farms {

using namespace engine;

namespace {

// The first of each pair is the value held in the state and sent to the server, the second is the
// label shown.
const std::vector<std::pair<std::string, std::string>> kStatuses = {
    {"active", "Active"}, {"inactive", "Inactive"}, {"pending", "Pending"}};

class EditFarmPageState final : public platform::ConsumerState<EditFarmPage> {
 public:
  // initState cannot wait, so the load runs detached; it catches its own request failures and
  // turns them into the error view.
  void initState() override { detach(loadFarmData()); }

  Node build(BuildContext&, platform::WidgetRef&) override {
    Node body = widgets::asyncValueView(
        farm_,
        {.loadingMessage = "Loading farm data...",
         .onRetry = [this] { detach(loadFarmData()); },
         .retryLabel = "Retry",
         .errorText = [](std::exception_ptr e) { return "Failed to load farm: " + describeException(e); }},
        [this](const EditableFarm&) {
          return ScrollView(make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{.child = form()}));
        });
    return Scaffold({.appBar = AppBar({.titleText = "Edit Farm"}), .body = std::move(body)});
  }

 private:
  // Called only from the data branch of build. The logo and status callbacks use setState because
  // both values are read here and have to be passed back to their widgets.
  Node form() {
    std::vector<Node> children = {make<FarmLogoField>(FarmLogoFieldProps{
        .initialUrl = logoUrl_,
        .onChanged = [this](std::optional<std::string> url) { setState([&] { logoUrl_ = std::move(url); }); }})};
    for (auto& field : farmFormFields(fields_)) children.push_back(std::move(field));
    children.push_back(DropdownOf<std::string>({.items = kStatuses,
                                                .value = status_,
                                                .onChanged = [this](std::string s) { setState([&] { status_ = s; }); },
                                                .label = "Status"}));
    children.push_back(formSaveButton("Update Farm", [this] { return submit(); }));
    return Form({.controller = &form_,
                 .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                                 std::move(children))});
  }

  Task<void> loadFarmData() {
    // Returning to loading replaces the error view during a retry and also makes submit refuse
    // until the answer is in.
    setState([this] { farm_ = platform::AsyncValue<EditableFarm>::loading(); });
    // Either the farm or the failure is set by the end of the try block, and the code below
    // handles both outcomes.
    std::optional<EditableFarm> farm;
    std::exception_ptr failure;
    try {
      auto service = ref().read(farmServiceProvider);
      auto request = service->getFarm(widget().farmId);
      farm = EditableFarm::fromJson(co_await request);
    } catch (...) {
      failure = std::current_exception();
    }
    // The controllers are filled before the state changes to data, so the form is first built with
    // the farm's text. After a failure they are left untouched.
    if (farm) {
      fields_.name.setText(farm->text.name);
      fields_.description.setText(farm->text.description);
      fields_.location.setText(farm->text.location);
      fields_.latitude.setText(farm->text.latitude);
      fields_.longitude.setText(farm->text.longitude);
      fields_.totalArea.setText(farm->text.totalArea);
    }
    // Status and logo change in the same update as the farm, so no build shows the loaded form
    // with the old values of these two.
    setState([&] {
      farm_ =
          farm ? platform::AsyncValue<EditableFarm>::data(*farm) : platform::AsyncValue<EditableFarm>::error(failure);
      if (farm) {
        status_ = farm->status;
        logoUrl_ = farm->logoUrl;
      }
    });
  }

  Task<void> submit() {
    // A form whose farm has not loaded would overwrite the farm with blanks.
    if (!farm_.hasValue() || farm_.isLoading() || !form_.validate()) co_return;
    // The text is taken once, so the numbers and the request body come from the same snapshot even
    // if the user keeps typing.
    const FarmFormText text = fields_.text();
    FarmNumbers numbers;
    try {
      numbers = parseFarmNumbers(text);
    } catch (const std::exception& e) {
      showFloatingMessage(context(), {.text = std::string("Error: ") + e.what()});
      co_return;
    }
    auto service = ref().read(farmServiceProvider);
    // The body also carries the status and logo address, which are not among the text fields.
    // Leaving them out here would lose a change made in the dropdown or the logo field.
    auto saving =
        sendFormSave(*this, service->updateFarm(widget().farmId, editFarmBody(text, numbers, status_, logoUrl_)));
    // A false result ends here with the page still open and the edits intact.
    if (!co_await saving) co_return;
    showFloatingMessage(context(), {.text = "Farm updated successfully"});
    platform::Router::of(context()).pop();
  }

  FormController form_;
  FarmFormControllers fields_;
  // These two have no text controller, so they are held here, set by the load and then by their
  // widgets.
  std::optional<std::string> status_, logoUrl_;
  platform::AsyncValue<EditableFarm> farm_ = platform::AsyncValue<EditableFarm>::loading();
};

}  // namespace

std::unique_ptr<StateBase> EditFarmPage::createState() const { return std::make_unique<EditFarmPageState>(); }

}  // namespace hub::farms
