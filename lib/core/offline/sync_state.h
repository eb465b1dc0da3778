#pragma once
// The published state of the synchronisation, the scope of a pass, and what
// one syncAll call came to (so that a caller never reports a pass that did
// not happen as a completed one).

#include <stdexcept>

namespace hub::offline {

enum class SyncState { idle, syncing, error };

enum class SyncScope { full, pushOnly };

enum class SyncOutcome {
  completed,       // a pass ran to its end
  offline,         // no network at the start: nothing was sent
  alreadyRunning,  // another pass runs (or an abandoned one has not ended yet)
  signedOut,       // nobody is signed in: nothing was sent; or the account signed out mid-pass: the rest was not
  noClient,        // no ApiClient
};

// A pass that did not end within its limit. The abandoned pass stops at its
// next row; no new pass starts until it has.
struct SyncTimeoutError : std::runtime_error {
  SyncTimeoutError() : std::runtime_error("Sync timed out after 90 seconds") {}
};

// An operation that cannot run in the service's present state (no local
// store, no session, no network); the text says which.
struct SyncStateError : std::logic_error {
  using std::logic_error::logic_error;
};

}  // namespace hub::offline
