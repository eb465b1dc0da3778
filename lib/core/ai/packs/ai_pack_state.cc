/*
 * Translates pack states and failures into the forms other code needs: status names and back, the
 * installed and verified checks, a progress share and a sentence for the user. The checks build on
 * each other, isVerified and progress both relying on isInstalled. Failures are sorted by
 * exception type, and the two kinds that carry an HTTP status share statusSentence.
 */
#include "core/ai/packs/ai_pack_state.h"

#include <algorithm>

#include "core/network/api_request_error.h"
#include "platform/http/http_error.h"

namespace hub::ai {

// These names must match the ones aiPackStatusFromName compares with, or a status would read back
// as pending.
const char* aiPackStatusName(AIPackStatus status) {
  switch (status) {
    case AIPackStatus::pending: return "pending";
    case AIPackStatus::downloading: return "downloading";
    case AIPackStatus::installed: return "installed";
    case AIPackStatus::error: return "error";
  }
  return "pending";
}

AIPackStatus aiPackStatusFromName(const std::string& name) {
  if (name == "installed") return AIPackStatus::installed;
  if (name == "downloading") return AIPackStatus::downloading;
  if (name == "error") return AIPackStatus::error;
  return AIPackStatus::pending;
}

bool AIPackState::isInstalled() const { return status == AIPackStatus::installed && localPath.has_value(); }

// An empty checksum counts as none, so such a pack is installed but not verified.
bool AIPackState::isVerified() const { return isInstalled() && checksum.has_value() && !checksum->empty(); }

double AIPackState::progress() const {
  // With 50 of 200 bytes this is 0.25. The clamp holds the share at 1 when more bytes arrive than
  // the total announced, and the test for a positive total avoids dividing by zero.
  if (totalBytes && *totalBytes > 0) return std::clamp(double(bytesDownloaded) / double(*totalBytes), 0.0, 1.0);
  return isInstalled() ? 1.0 : 0.0;
}

namespace {

std::string statusSentence(int status, const std::string& name, const std::string& message) {
  if (status == 401 || status == 403) return name + " could not be downloaded. Check your connection and try again.";
  if (status == 404) return name + " is not available yet. Try again later or contact support.";
  return name + ": " + (message.empty() ? "download failed" : message);
}

}  // namespace

std::string formatPackDownloadError(std::exception_ptr failure, const std::string& displayName) {
  if (!failure) return displayName + ": download failed";
  try {
    // Rethrowing is the way to get at the type behind an exception_ptr. AIPackError has to be
    // caught before std::exception, its base, which would put the pack name in front of a finished
    // sentence.
    std::rethrow_exception(failure);
  } catch (const AIPackError& e) {
    return e.what();
  } catch (const platform::http::HttpError& e) {
    return statusSentence(e.status(), displayName, e.what());
  } catch (const ApiRequestError& e) {
    return statusSentence(e.statusCode(), displayName, e.message().value_or(""));
  } catch (const std::exception& e) {
    return displayName + ": " + e.what();
  } catch (...) {
    return displayName + ": download failed";
  }
}

}  // namespace hub::ai
