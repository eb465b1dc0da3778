/*
 * Loads the signed-in user's record into text controllers, lets the user change the fields and the
 * photo, and sends the result back. The form is built only once profile_ holds data; until then
 * the page shows loading or an error with a retry. Picking a photo only stores it locally for
 * preview, and the upload waits for the save. saveProfile validates, copies the fields and hands
 * them to the free function sendProfile, which uploads the photo, sends the profile and refreshes
 * the session's user, in that order. Its outcome decides between a message and leaving the page.
 */
#include "features/profile/presentation/pages/edit_profile_page.h"

#include <regex>

#include "core/config/app_config.h"
#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/image_picker_util.h"
#include "engine/ui/ui.h"
#include "features/profile/data/user_profile_service.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/brand_progress_indicator.h"
#include "shared/widgets/responsive_container.h"
#include "shared/widgets/section_header.h"

namespace hub::profile {
namespace {

using namespace engine;

// Both fields empty means success. At most one is set, because a reported upload failure returns
// before the profile is sent.
struct ProfileSave {
  std::optional<std::string> uploadFailure;  // the save stopped before the profile was sent
  std::optional<std::string> failure;
};

// The save itself, bound to the session rather than to the page: once
// started it goes on even if the page is left. An upload that fails while
// the page is shown stops it there; a save nobody watches goes on with the
// previous photo.
Task<ProfileSave> sendProfile(AuthNotifier* auth, std::shared_ptr<UserProfileService> service, LifeToken page,
                              EditableProfile profile, std::optional<std::string> pickedPath,
                              std::optional<std::string> previousAddress) {
  // The parameters taken by value live in the coroutine itself, so nothing here reaches back into
  // the page. `auth` is a plain pointer used after the last wait, so the notifier has to outlive
  // the save.
  ProfileSave outcome;
  std::optional<std::string> address = previousAddress;
  if (pickedPath) {
    try {
      auto uploading = service->uploadProfileImage(*pickedPath);
      address = co_await uploading;
    } catch (...) {
      // Asked at the moment of failure and not at the start, since the user may have left during
      // the upload. With the page alive, stopping lets them try again; without it, nobody could,
      // and the text changes would be lost.
      if (page.alive()) {
        outcome.uploadFailure = formatApiError(std::current_exception());
        co_return outcome;
      }
      address = previousAddress;
    }
  }
  // Set in every case, with or without a new photo: the record built by saveProfile carries no
  // address, so skipping this would send the profile without the existing one.
  profile.profileImageUrl = address;
  try {
    auto putting = service->updateMe(std::move(profile));
    co_await putting;
  } catch (...) {
    outcome.failure = formatApiError(std::current_exception());
  }
  // The session's copy of the user is reloaded only after the update went through; after a failure
  // there is nothing new to fetch.
  if (!outcome.failure) {
    auto reloading = auth->refreshUser();
    co_await reloading;
  }
  co_return outcome;
}

// The photo has two sources: picked_ with its preview bytes, and imageAddress_ from the server. A
// picked photo wins, both on screen and in the save.
class EditProfilePageState final : public platform::ConsumerState<EditProfilePage> {
  FormController form_;
  TextEditingController fullName_, email_, phone_, bio_;
  // The save uses only its path; the bytes below serve the preview alone.
  std::optional<PickedImage> picked_;
  // Null while a freshly picked photo is still being read. The bytes are constant and shared, so
  // the image widget can hold them without a copy.
  std::shared_ptr<const std::vector<std::uint8_t>> pickedBytes_;
  // The address that came with the record. It goes out again unchanged when no new photo was
  // picked.
  std::optional<std::string> imageAddress_;
  // The loaded record. A form opened after a failed load would send empty
  // e-mail, phone and bio as null and wipe them on the server, so it is
  // shown only once this has data.
  platform::AsyncValue<EditableProfile> profile_ = platform::AsyncValue<EditableProfile>::loading();

  void initState() override { detach(loadProfile()); }

  // Used for the first load and for the error view's retry. Going back to loading first replaces
  // the old error with the progress view.
  Task<void> loadProfile() {
    setState([this] { profile_ = platform::AsyncValue<EditableProfile>::loading(); });
    auto service = ref().read(userProfileServiceProvider);
    std::optional<EditableProfile> record;
    std::exception_ptr failure;
    try {
      auto request = service->getMe();
      record = co_await request;
    } catch (...) {
      failure = std::current_exception();
    }
    // getMe either returns a record or throws, so a missing record here means that `failure` holds
    // the exception.
    if (!record) {
      setState([&] { profile_ = platform::AsyncValue<EditableProfile>::error(failure); });
      showFloatingMessage(context(), {.text = "Error loading profile: " + formatApiError(failure)});
      co_return;
    }
    // The controllers are filled before profile_ turns to data, so the first build of the form
    // already shows the loaded texts.
    fullName_.setText(record->fullName);
    email_.setText(record->email);
    phone_.setText(record->phoneNumber);
    bio_.setText(record->bio);
    setState([&] {
      // Must stay ahead of the next statement, which moves the record away together with its
      // address.
      imageAddress_ = record->profileImageUrl;
      profile_ = platform::AsyncValue<EditableProfile>::data(std::move(*record));
    });
  }

  // Stores the choice at once and reads its bytes afterwards, so a save started during the read
  // already includes the new photo.
  Task<void> pickProfileImage() {
    std::optional<PickedImage> image;
    try {
      auto picking = ImagePickerUtil::showImageSourceDialog(context());
      image = co_await picking;
    } catch (const std::exception& e) {
      showFloatingMessage(context(), {.text = std::string("Error picking image: ") + e.what()});
      co_return;
    }
    // Cancelling keeps whatever was picked before.
    if (!image) co_return;
    setState([&] {
      picked_ = image;
      // Dropped in the same update that sets the new photo; otherwise the previous picture would
      // stand for the new one until the read ends.
      pickedBytes_.reset();
    });
    // The circle shows a spinner until the bytes are read.
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    try {
      auto reading = image->readBytes();
      bytes = std::make_shared<const std::vector<std::uint8_t>>(co_await reading);
    } catch (...) {
      bytes = std::make_shared<const std::vector<std::uint8_t>>();
    }
    // Another photo may have been picked during the read. If A is still being read when B is
    // chosen, A's bytes arrive while picked_ names B, the paths differ, and they are dropped.
    if (!picked_ || picked_->path != image->path) co_return;
    setState([&] { pickedBytes_ = bytes; });
  }

  Task<void> saveProfile() {
    // The first test keeps a save from running before the record is loaded; the second runs the
    // fields' validators.
    if (!profile_.hasValue() || !form_.validate()) co_return;
    // The texts are copied here, before the first wait, so typing during the save does not change
    // what is sent.
    EditableProfile edited{
        .fullName = fullName_.text(), .email = email_.text(), .phoneNumber = phone_.text(), .bio = bio_.text()};
    const std::optional<std::string> pickedPath = picked_ ? std::optional<std::string>(picked_->path) : std::nullopt;
    auto sending = sendProfile(&ref().container().notifier(authProvider), ref().read(userProfileServiceProvider),
                               lifeToken(), std::move(edited), pickedPath, imageAddress_);
    const ProfileSave outcome = co_await sending;
    // Either failure leaves the page open with the fields and the picked photo untouched, so
    // pressing save again repeats the attempt.
    if (outcome.uploadFailure) {
      showFloatingMessage(context(), {.text = "Error uploading image: " + *outcome.uploadFailure});
      co_return;
    }
    if (outcome.failure) {
      showFloatingMessage(context(), {.text = "Error updating profile: " + *outcome.failure});
      co_return;
    }
    showFloatingMessage(context(), {.text = "Profile updated successfully"});
    platform::Router::of(context()).pop();
  }

  Node photo(BuildContext& context) {
    const auto& s = theme::themeOf(context).colorScheme;
    Node content;
    if (picked_) {
      // Radius 56 is half of the 112 side, which rounds the square picture into a circle; the
      // numbers have to change together.
      content = pickedBytes_ && !pickedBytes_->empty()
                    ? Image(ImageSource::fromBytes(pickedBytes_),
                            {.width = 112, .height = 112, .fit = BoxFit::Cover, .radius = BorderRadius::all(56)})
                    : Center(CircularProgress(std::nullopt, 24));
    } else if (auto url = AppConfig::resolveImageUrl(imageAddress_)) {
      // The person icon stands in when the address cannot be loaded, just as it does when there is
      // none.
      content = Image(ImageSource::url(*url), {.width = 112,
                                               .height = 112,
                                               .fit = BoxFit::Cover,
                                               .radius = BorderRadius::all(56),
                                               .error = Icon("person", {.size = 48, .color = s.primary})});
    } else {
      content = Icon("person", {.size = 48, .color = s.primary});
    }
    // One handler for both the camera badge and the text button below the circle.
    auto pick = [this] { detach(pickProfileImage()); };
    return Column(
        {.size = MainAxisSize::Min, .spacing = 8},
        {SizedBox(112, 112,
                  Stack({}, {Box({.width = 112,
                                  .height = 112,
                                  .alignment = Alignment::center(),
                                  .color = s.primary.withOpacity(0.12),
                                  .shape = BoxShape::Circle,
                                  .clip = true},
                                 content),
                             Positioned({.right = 0, .bottom = 0},
                                        Box({.width = 36, .height = 36, .color = s.primary, .shape = BoxShape::Circle},
                                            IconButton({.onPressed = pick,
                                                        .icon = "camera_alt",
                                                        .tooltip = "Change Photo",
                                                        .style = {.foreground = s.onPrimary}})))})),
         TextButton({.onPressed = pick, .label = "Change Photo"})});
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    // The data builder returns an empty node because this branch is taken only while there is no
    // value; the real form is built further down.
    if (!profile_.hasValue())
      return Scaffold(
          {.appBar = AppBar({.titleText = "Edit Profile"}),
           .body = widgets::asyncValueView(
               profile_,
               {.loadingMessage = "Loading profile...",
                .onRetry = [this] { detach(loadProfile()); },
                .errorText = [](std::exception_ptr e) { return "Error loading profile: " + formatApiError(e); }},
               [](const EditableProfile&) { return Node(); })});
    // The bar's "Save" and the form's "Save Changes" are one save: both
    // are busy while it runs.
    auto save = [this] { return saveProfile(); };
    const std::string saveKey = "profile/save";
    Node saveAction = Padding(EdgeInsets::symmetric(8, 0),
                              FilledButton({.action = save, .label = "Save", .icon = "check", .actionKey = saveKey}));
    Node saveButton = FilledButton(
        {.action = save, .label = "Save Changes", .icon = "check", .actionKey = saveKey, .fullWidth = true});
    // The controller ties the fields to saveProfile's validate() call. Name and e-mail have
    // validators; phone and bio are sent as typed.
    Node form = Form(
        {.controller = &form_,
         .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                         {Center(photo(context)),
                          make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Personal Information"}),
                          TextField({.controller = &fullName_,
                                     .label = "Full Name",
                                     .prefixIcon = "person",
                                     .capitalization = TextCapitalization::Words,
                                     .validator = [](const std::string& v) -> std::optional<std::string> {
                                       if (v.empty()) return "Full name is required";
                                       return std::nullopt;
                                     }}),
                          TextField({.controller = &email_,
                                     .label = "Email",
                                     .prefixIcon = "email",
                                     .keyboard = KeyboardType::Email,
                                     .validator = [](const std::string& v) -> std::optional<std::string> {
                                       if (!isValidProfileEmail(v)) return "Please enter a valid email";
                                       return std::nullopt;
                                     }}),
                          TextField({.controller = &phone_,
                                     .label = "Phone Number",
                                     .prefixIcon = "phone",
                                     .keyboard = KeyboardType::Phone}),
                          make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "About You"}),
                          TextField({.controller = &bio_,
                                     .label = "Bio",
                                     .hint = "Tell us a little about yourself...",
                                     .multiline = true,
                                     .maxLines = 4,
                                     .maxLength = 500,
                                     .capitalization = TextCapitalization::Sentences}),
                          saveButton})});
    return Scaffold({.appBar = AppBar({.titleText = "Edit Profile", .actions = {saveAction}}),
                     .body = ScrollView({}, make<widgets::ResponsiveContainer>(widgets::ResponsiveContainerProps{
                                                .child = form, .maxWidth = 680, .padding = EdgeInsets::all(16)}))});
  }
};

}  // namespace

std::unique_ptr<StateBase> EditProfilePage::createState() const { return std::make_unique<EditProfilePageState>(); }

// Accepts an empty text, since the e-mail is optional, and otherwise requires the whole text to
// fit the pattern.
bool isValidProfileEmail(const std::string& email) {
  if (email.empty()) return true;
  // Static, so the expression is compiled once, on the first non-empty check. After the "@" come
  // one or more parts ending in a dot, then a last part of 2 to 4 characters: "farm.co.uk" splits
  // into "farm.", "co." and "uk" and passes, while "farm" alone has no dot and fails.
  static const std::regex pattern(R"(^[\w\-\.]+@([\w-]+\.)+[\w-]{2,4}$)");
  return std::regex_match(email, pattern);
}

}  // namespace hub::profile
