/*
 * Loads one farm's profile into an editable form and sends the form back to the farm service.
 * initState starts loadProfile, which copies the answer into the text controllers and records it
 * in profile_. From profile_, build picks the loading message, the error with its retry, or the
 * form. The save button runs saveProfile, which reads the same controllers, passes on whether
 * profile_ holds a stored profile, and then reloads without hiding the form. So profile_ must have
 * a value before a save can go out.
 */
#include "features/farms/presentation/pages/farm_profile_page.h"

#include "core/network/api_request_error.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/uncaught.h"
#include "features/farms/data/farm_profile.h"
#include "features/farms/data/farm_profile_values.h"
#include "features/farms/data/farm_service.h"
#include "features/farms/presentation/widgets/form_save.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::farms {

using namespace engine;

namespace {

// The first string of a pair is the code kept in farmType_, the second the label on screen. The
// position in this list doubles as the segment index in form, so both directions of that lookup
// depend on its order.
const std::vector<std::pair<std::string, std::string>> kFarmTypes = {
    {"small", "Small"}, {"medium", "Medium"}, {"large", "Large"}};
const std::vector<std::pair<std::string, std::string>> kFocuses = {
    {"eggs", "Eggs"}, {"meat", "Meat"}, {"breeding", "Breeding"}, {"mixed", "Mixed"}};

// An exception_ptr cannot be inspected directly, so the error is thrown again and caught by type.
// A status of 404 gives true; a 500, or an exception of another type, gives false. The pointer
// must not be null, because rethrowing a null one is undefined; loadProfile calls this inside its
// catch block, where an exception is current.
bool isNotFound(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiRequestError& e) {
    return e.statusCode() == 404;
  } catch (...) {
    return false;
  }
}

class FarmProfilePageState final : public platform::ConsumerState<FarmProfilePage> {
 public:
  // initState cannot wait for a coroutine, so the load runs detached, and profile_ already stands
  // at loading for the builds before the answer.
  void initState() override { detach(loadProfile()); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    Node body = widgets::asyncValueView(
        profile_,
        {.loadingMessage = "Loading profile...",
         .onRetry = [this] { detach(loadProfile()); },
         .retryLabel = "Retry",
         .errorText = [](std::exception_ptr e) { return "Failed to load profile: " + describeException(e); }},
        [&](const Profile& profile) {
          // Data with an empty optional means the load succeeded in finding that no profile
          // exists. That opens the form in its creating mode, which changes the button's label.
          return ScrollView(make<widgets::QuorvelPagePadding>(
              widgets::QuorvelPagePaddingProps{.child = form(context, !profile.has_value())}));
        });
    return Scaffold({.appBar = AppBar({.titleText = "Farm Profile"}), .body = std::move(body)});
  }

 private:
  Node card(BuildContext& context, const std::string& title, std::vector<Node> content) {
    content.insert(content.begin(), Text(title, {.style = theme::themeOf(context).textTheme.titleMedium}));
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                        std::move(content)),
        .padding = EdgeInsets::all(16)});
  }

  // Price fields carry no validator, so form_.validate() passes over them; the male and female
  // counts are the fields it checks.
  static Node priceField(TextEditingController& c, const char* label) {
    return TextField({.controller = &c, .label = label, .prefixText = "MWK ", .keyboard = KeyboardType::Decimal});
  }

  Node form(BuildContext& context, bool creating) {
    const auto& t = theme::themeOf(context);
    std::vector<Segment> segments;
    std::vector<int> selected;
    // Turns the stored code into a segment index: "medium" selects index 1. An empty farmType_, or
    // a code that is not in the list, matches nothing and leaves the control without a selection,
    // which emptyAllowed permits.
    for (size_t i = 0; i < kFarmTypes.size(); ++i) {
      segments.push_back({.label = kFarmTypes[i].second});
      if (farmType_ == kFarmTypes[i].first) selected.push_back(static_cast<int>(i));
    }
    auto countValidator = [](const std::string& v) { return countProblem(v); };
    return Form(
        {.controller = &form_,
         .child = Column(
             {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
             {card(context, "Farm Type *",
                   {Segmented({.segments = std::move(segments),
                               .selected = std::move(selected),
                               .emptyAllowed = true,
                               .onChanged =
                                   [this](std::vector<int> chosen) {
                                     // A choice cannot be cleared again.
                                     if (chosen.empty()) return;
                                     // The control reports indexes, and index 2 becomes "large"
                                     // here. The early return above also keeps front() from being
                                     // called on an empty vector.
                                     setState(
                                         [&] { farmType_ = kFarmTypes[static_cast<size_t>(chosen.front())].first; });
                                   }})}),
              card(context, "Production Focus *",
                   {DropdownOf<std::string>(
                       {.items = kFocuses,
                        .value = productionFocus_,
                        .onChanged = [this](std::string v) { setState([&] { productionFocus_ = v; }); },
                        .hint = "Select production focus"})}),
              card(context, "Initial Bird Count",
                   {Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 12},
                        {Expanded(TextField({.controller = &male_,
                                             .label = "Male Count",
                                             .keyboard = KeyboardType::Number,
                                             .validator = countValidator})),
                         Expanded(TextField({.controller = &female_,
                                             .label = "Female Count",
                                             .keyboard = KeyboardType::Number,
                                             .validator = countValidator}))})}),
              card(context, "Default egg selling prices (MWK per egg)",
                   {Text("Used to pre-fill egg production records; you can change them on each entry.",
                         {.style = t.textTheme.bodySmall.merged({.color = t.colorScheme.onSurfaceVariant})}),
                    Row({.spacing = 12},
                        {Expanded(priceField(priceS_, "Size S")), Expanded(priceField(priceM_, "Size M"))}),
                    Row({.spacing = 12},
                        {Expanded(priceField(priceL_, "Size L")), Expanded(priceField(priceXl_, "Size XL"))})}),
              card(context, "Location Details",
                   {TextField({.controller = &country_, .label = "Country"}),
                    TextField({.controller = &region_, .label = "Region"}),
                    TextField({.controller = &district_, .label = "District"})}),
              formSaveButton(creating ? "Create Profile" : "Update Profile", [this] { return saveProfile(); })})});
  }

  // `quiet`: a reload after a save keeps the form on screen.
  Task<void> loadProfile(bool quiet = false) {
    // The retry also comes through here, so an earlier error gives way to the loading message
    // while the new request runs.
    if (!quiet) setState([this] { profile_ = platform::AsyncValue<Profile>::loading(); });
    std::optional<FarmProfile> loaded;
    bool missing = false;
    std::exception_ptr failure;
    try {
      auto service = ref().read(farmServiceProvider);
      auto request = service->getProfile(widget().farmId);
      loaded = co_await request;
    } catch (...) {
      // A 404 is an expected answer and not a failure: loaded stays empty, and the code below
      // fills the form with the values of a default FarmProfile.
      if (isNotFound(std::current_exception()))
        missing = true;
      else
        failure = std::current_exception();
    }
    // After a failed quiet reload nothing is touched: the texts and profile_ stay as the save left
    // them.
    if (failure) {
      // Only a missing profile may lead to a create; after any other failure
      // the form would post a second profile or blank the stored one.
      if (!quiet) setState([&] { profile_ = platform::AsyncValue<Profile>::error(failure); });
      co_return;
    }
    const FarmProfile profile = loaded ? *loaded : FarmProfile{};
    // A farm without a profile starts with empty counts; a stored profile
    // without them has 0.
    const std::string noCount = missing ? "" : "0";
    // Three cases: a stored count of "12" shows "12", a stored profile without the count shows
    // "0", and a farm without a profile shows an empty field.
    male_.setText(profile.initialMaleCount.value_or(noCount));
    female_.setText(profile.initialFemaleCount.value_or(noCount));
    country_.setText(profile.country);
    region_.setText(profile.region);
    district_.setText(profile.district);
    priceS_.setText(profile.priceS);
    priceM_.setText(profile.priceM);
    priceL_.setText(profile.priceL);
    priceXl_.setText(profile.priceXl);
    // The answer and the two choices change in one setState, after the texts are in place, so the
    // form does not appear with a type or focus that belongs to an earlier state.
    setState([&] {
      profile_ = platform::AsyncValue<Profile>::data(loaded ? std::optional(profile) : std::nullopt);
      farmType_ = profile.farmType;
      productionFocus_ = profile.productionFocus;
    });
  }

  // Runs in a fixed order: check the input, build the profile that would be stored, send it, then
  // record and reload. Each check that fails ends the save before a request is made.
  Task<void> saveProfile() {
    // Before the profile is known, a save could post a second profile or blank the stored one.
    if (!profile_.hasValue() || !form_.validate()) co_return;
    // The segments and the dropdown have no validator in the form, so their two required choices
    // are checked here. The check also has to precede the dereferences below.
    if (!farmType_ || !productionFocus_) {
      showFloatingMessage(context(), {.text = "Please select farm type and production focus"});
      co_return;
    }
    // The values are matched by position, and they are texts throughout. Swapping two of them, say
    // region and district, would still compile and store them in the wrong place.
    const FarmProfileForm form{*farmType_,      *productionFocus_, male_.text(),     female_.text(),
                               country_.text(), region_.text(),    district_.text(), priceS_.text(),
                               priceM_.text(),  priceL_.text(),    priceXl_.text()};
    // Built before the request for two reasons: a value it rejects with an exception ends the save
    // with a message, and the result can stand in for the stored profile once a create has
    // succeeded.
    FarmProfile sent;
    try {
      sent = sentFarmProfile(form);
    } catch (const std::exception& e) {
      showFloatingMessage(context(), {.text = std::string("Error: ") + e.what()});
      co_return;
    }
    auto service = ref().read(farmServiceProvider);
    // The last argument is false after a 404 and true when a profile was loaded or has just been
    // created.
    auto saving = sendFormSave(*this, service->saveProfile(widget().farmId, form, profile_.value()->has_value()));
    if (!co_await saving) co_return;
    // Until the reload answers, the next save updates what was just created.
    if (!*profile_.value()) setState([&] { profile_ = platform::AsyncValue<Profile>::data(sent); });
    showFloatingMessage(context(), {.text = "Farm profile saved successfully"});
    // The reload writes the server's values over the texts in the fields, so what is shown
    // afterwards is what was stored.
    detach(loadProfile(true));
  }

  FormController form_;
  // The fields in form hold pointers to these controllers, so they live in the state and keep
  // their text across rebuilds.
  TextEditingController male_, female_, country_, region_, district_, priceS_, priceM_, priceL_, priceXl_;
  // Both hold codes such as "large" or "eggs", not labels, and may be empty until the user
  // chooses.
  std::optional<std::string> farmType_, productionFocus_;
  // The stored profile, or none when the farm has none yet (the form creates it).
  using Profile = std::optional<FarmProfile>;
  // Having no value (loading or error) differs from having an empty value (no profile yet): the
  // first blocks a save, the second allows a create.
  platform::AsyncValue<Profile> profile_ = platform::AsyncValue<Profile>::loading();
};

}  // namespace

std::unique_ptr<StateBase> FarmProfilePage::createState() const { return std::make_unique<FarmProfilePageState>(); }

}  // namespace hub::farms
