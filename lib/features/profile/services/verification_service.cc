/*
 * Loads, uploads and replaces the signed-in user's verification document and publishes progress
 * through one VerificationState. Loading and sending both first publish a busy flag with the old
 * error cleared, then await the API, then publish the outcome on top of the state as it is by
 * then. First upload and replacement share one routine that differs only in the endpoint and in
 * how connection failures are worded. The document download leaves the state alone and answers
 * with bytes or nothing.
 */
#include "features/profile/services/verification_service.h"

#include <glib.h>

#include "core/network/api_client_provider.h"
#include "core/session/session_hooks.h"
#include "core/utils/upload_file_check.h"
#include "platform/json/json_values.h"

namespace hub::profile {
namespace {

using Json = nlohmann::json;

// Shown in place of the raw transport message when a first upload cannot connect.
constexpr const char* kCannotReach =
    "Cannot reach server. Ensure the API is running and CORS allows requests from this origin.";

// ASCII letters only and independent of the locale, so the bytes of UTF-8 characters pass through
// unchanged.
std::string lower(std::string text) {
  for (char& c : text) c = g_ascii_tolower(c);
  return text;
}

// Judges by the leading bytes, not by the file name. Each size check comes before the bytes are
// read, so a short or empty file falls through to the generic type; the two bytes FF D8 alone are
// not yet a JPEG here.
std::string contentTypeOf(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() >= 5 && std::string(bytes.begin(), bytes.begin() + 5) == "%PDF-") return "application/pdf";
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8) return "image/jpeg";
  if (bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P') return "image/png";
  return "application/octet-stream";
}

// Rethrows the stored exception to sort it by type. For an API error the first match wins: the
// connection text if asked for, the server's `detail`, the error's own message, then what(). The
// ApiRequestError handler has to stay ahead of the std::exception one, which would otherwise take
// it.
std::string failureText(std::exception_ptr error, bool connectionText) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiRequestError& e) {
    const auto kind = e.kind();
    const std::string message = e.message().value_or("");
    // The text search also catches failures that mention XMLHttpRequest but carry another kind.
    if (connectionText && (kind == ApiErrorKind::connectionError || kind == ApiErrorKind::connectionTimeout ||
                           lower(message).find("xmlhttprequest") != std::string::npos))
      return kCannotReach;
    if (e.response() && e.response()->data.is_object()) {
      auto it = e.response()->data.find("detail");
      if (it != e.response()->data.end() && !it->is_null()) return platform::textAsReceived(*it);
    }
    if (!message.empty()) return message;
    return e.what();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Upload failed";
  }
}

// The next user of this window must not see the last one's document state.
const SessionHookRegistration verificationHook{{
    .name = "verification",
    .signedOut =
        [](platform::ProviderContainer& c) {
          // Resets the state only if the provider already exists, so signing out does not create a
          // notifier just to clear it.
          if (c.exists(verificationProvider)) c.notifier(verificationProvider).setState(VerificationState{});
        },
}};

}  // namespace

VerificationState VerificationNotifier::build() { return VerificationState{}; }

void VerificationNotifier::clearError() {
  // Without an error there is nothing to publish.
  if (!state().error) return;
  VerificationState next = state();
  next.error.reset();
  setState(next);
}

engine::Task<void> VerificationNotifier::loadLatestVerification() {
  {
    VerificationState next = state();
    next.isLoading = true;
    next.error.reset();
    setState(std::move(next));
  }
  auto api = ref().read(apiClientProvider);
  std::optional<ApiResponse> response;
  // Has three readings: none when the request did not throw, an empty text for a 404, and any
  // other text for a failure to show.
  std::optional<std::string> failure;
  try {
    auto request = api->get("/verifications/me/latest");
    response = co_await request;
  } catch (const std::exception& e) {
    const std::string text = e.what();
    const auto* api_error = dynamic_cast<const ApiRequestError*>(&e);
    // A 404 is taken as "nothing submitted yet" rather than as an error, whether it shows in the
    // text or in the status code.
    const bool notFound = text.find("404") != std::string::npos || (api_error && api_error->statusCode() == 404);
    failure = notFound ? std::string() : text;
  }
  // Copied afresh after the await: an upload may have started meanwhile, and publishing the
  // earlier copy would undo its isUploading.
  VerificationState next = state();
  next.isLoading = false;
  next.error.reset();
  if (response && response->statusCode == 200 && response->data.is_object()) {
    next.latestVerification = response->data;
    next.isVerified = platform::stringAt(response->data, "status") == "approved";
  } else {
    next.isVerified = false;
    if (failure && !failure->empty()) next.error = *failure;
  }
  setState(std::move(next));
}

// Returns true only after a 200 answer. Reading the file happens inside the same try as the
// request, so an exception from either ends as error text and the busy flag is still cleared.
engine::Task<bool> VerificationNotifier::submit(bool replacing, std::string type, PickedFile file) {
  {
    VerificationState next = state();
    next.isUploading = true;
    next.error.reset();
    setState(std::move(next));
  }
  auto api = ref().read(apiClientProvider);
  std::optional<ApiResponse> response;
  std::optional<std::string> failure;
  try {
    auto reading = checkUploadFile(file.path, UploadKinds::imagesAndPdf);
    std::vector<std::uint8_t> bytes = co_await reading;
    platform::http::MultipartForm form;
    // Worked out before the bytes are moved into the form.
    const std::string contentType = contentTypeOf(bytes);
    form.files.push_back(
        {.field = "file", .fileName = file.name, .contentType = contentType, .bytes = std::move(bytes)});
    QueryParameters query = {{"verification_type", type}};
    if (replacing) {
      auto putting = api->put("/verifications/me/document", std::move(form), std::move(query));
      response = co_await putting;
    } else {
      auto posting = api->post("/verifications/upload", std::move(form), std::move(query));
      response = co_await posting;
    }
  } catch (...) {
    // Only a first upload gets the connection wording; a replacement reports the server's detail
    // or the error's message.
    failure = failureText(std::current_exception(), !replacing);
  }
  VerificationState next = state();
  next.isUploading = false;
  next.error.reset();
  bool ok = false;
  if (failure) {
    next.error = *failure;
  } else if (response && response->statusCode == 200) {
    // isVerified stays as it was; loadLatestVerification is what derives it from `status`.
    next.latestVerification = response->data;
    ok = true;
  }
  setState(std::move(next));
  co_return ok;
}

engine::Task<bool> VerificationNotifier::uploadVerification(std::string type, PickedFile file) {
  return submit(false, std::move(type), std::move(file));
}

engine::Task<bool> VerificationNotifier::replaceDocument(std::string type, PickedFile file) {
  return submit(true, std::move(type), std::move(file));
}

engine::Task<std::optional<std::vector<std::uint8_t>>> VerificationNotifier::fetchDocumentBytes() {
  auto api = ref().read(apiClientProvider);
  try {
    auto request = api->downloadBytes("/verifications/me/document");
    ApiResponse response = co_await request;
    if (response.statusCode != 200) co_return std::nullopt;
    co_return std::vector<std::uint8_t>(response.bytes.begin(), response.bytes.end());
  } catch (...) {
    co_return std::nullopt;
  }
}

}  // namespace hub::profile
