/*
 * Sorts a failure into transient or lasting by rethrowing the stored exception and looking at its
 * type.
 */
#include "core/offline/sync_failure.h"

#include "core/network/api_request_error.h"
#include "engine/async/uncaught.h"

namespace hub::offline {

// The pointer must not be null, since rethrowing a null one is undefined.
bool isTransientFailure(std::exception_ptr error, bool signedIn) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiRequestError& e) {
    switch (e.kind()) {
      case ApiErrorKind::connectionTimeout:
      case ApiErrorKind::sendTimeout:
      case ApiErrorKind::receiveTimeout:
      case ApiErrorKind::connectionError:
      case ApiErrorKind::cancelled: return true;
      case ApiErrorKind::badResponse: {
        const int status = e.statusCode();
        if (status == 408 || status == 429 || status >= 500) return true;
        // A 401 is thus transient with signedIn false and lasting with it true.
        return (status == 401 || status == 403) && !signedIn;
      }
      default: return false;
    }
  } catch (...) {
    // Other exception types, UnexpectedAnswer among them, count as lasting.
    return false;
  }
}

std::string failureText(std::exception_ptr error) { return engine::describeException(error); }

}  // namespace hub::offline
